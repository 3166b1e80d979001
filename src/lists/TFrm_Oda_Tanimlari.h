#pragma once
#include <QDialog>
#include <memory>

class DatasetModel;
class DataGrid;
namespace Ui {
class TFrm_Oda_Tanimlari;
}

// "Oda Tanımları": the rooms, edited in place. Every change is written into the main
// transaction at once; "Tamam" commits them together and "İptal" undoes them together.
class TFrm_Oda_Tanimlari : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Oda_Tanimlari(QWidget *parent = nullptr);
    ~TFrm_Oda_Tanimlari() override;

    DataGrid *grid() const;
    void odaEkle();
    void odaSil();
    void tamam();
    void iptal();

    void reject() override; // Esc: as "İptal"

private:
    std::unique_ptr<Ui::TFrm_Oda_Tanimlari> ui;
    DatasetModel *m_model;
};
