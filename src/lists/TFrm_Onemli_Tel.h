#pragma once
#include <QDialog>
#include <memory>

#include "ui/EditPanel.h"

class DataGrid;
class DatasetModel;
namespace Ui {
class TFrm_Onemli_Tel;
}

// "Önemli Telefon Numaraları": the facility's phone book on the desk tools' transaction. What
// is saved is committed, a deletion at once, and what was not saved is undone when the window
// closes, so that nothing of it waits for another tool's commit or rollback.
class TFrm_Onemli_Tel : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Onemli_Tel(QWidget *parent = nullptr);
    ~TFrm_Onemli_Tel() override;

    DataGrid *grid() const;
    bool isEditing() const { return m_panel.isEditing(); }
    void setFields(const QString &number, const QString &text);

    void kayitEkle();
    void duzenle();
    void kayitSil();
    bool kaydet();
    void iptal();

    void reject() override; // "Kapat", Esc and the close box

private:
    void showPanel(bool on);

    std::unique_ptr<Ui::TFrm_Onemli_Tel> ui;
    DatasetModel *m_model;
    EditPanel m_panel;
};
