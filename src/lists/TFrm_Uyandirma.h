#pragma once
#include <QDialog>
#include <memory>

#include "ui/EditPanel.h"

class DataGrid;
class DatasetModel;
namespace Ui {
class TFrm_Uyandirma;
}

// "Uyandırma": the wake-up calls of the room focused on the board, on the desk tools'
// transaction. A call is committed by "Kaydet" (a deletion at once); one added or changed and
// not saved is undone when the window closes.
class TFrm_Uyandirma : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Uyandirma(QWidget *parent = nullptr);
    ~TFrm_Uyandirma() override;

    DataGrid *grid() const;
    bool isEditing() const { return m_panel.isEditing(); }
    void setFields(const QDate &date, const QTime &time);

    void ekle();
    void duzenle();
    void kayitSil();
    bool kaydet();
    void iptal();

    void reject() override; // "Kapat", Esc and the close box

private:
    void showPanel(bool on);

    std::unique_ptr<Ui::TFrm_Uyandirma> ui;
    DatasetModel *m_model;
    EditPanel m_panel;
};
