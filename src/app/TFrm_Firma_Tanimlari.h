#pragma once
#include <QDialog>
#include <QVariant>
#include <memory>

#include "ui/EditPanel.h"

class DataGrid;
class DatasetModel;
class PropertyGrid;
namespace Ui {
class TFrm_Firma_Tanimlari;
}

// "Tesis Bilgileri": the companies of the installation. A new company gets its own copy of the
// empty guest database, made when the company is saved.
class TFrm_Firma_Tanimlari : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Firma_Tanimlari(QWidget *parent = nullptr);
    ~TFrm_Firma_Tanimlari() override;

    static void open(QWidget *parent);

    DataGrid *grid() const;
    PropertyGrid *editor() const;

    void tesisEkle();
    void tesisDegistir();
    bool tamam(); // false when nothing was saved
    void iptal();
    void kapat();

protected:
    void reject() override; // Esc: as "Kapat"

private:
    void showEditing(bool on);
    void setEditingEnabled(bool on);
    void showCurrent();
    void reload();

    std::unique_ptr<Ui::TFrm_Firma_Tanimlari> ui;
    DatasetModel *m_model;
    EditPanel m_panel; // the company being added or changed
};
