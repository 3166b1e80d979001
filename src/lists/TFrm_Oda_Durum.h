#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFrm_Oda_Durum;
}

// "Oda Durum": the note that goes with a room state just written into the current row of
// Tbl_Oda_Tanim. "Kaydet" commits the state with the note; "İptal" rolls both back.
class TFrm_Oda_Durum : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Oda_Durum(QWidget *parent = nullptr);
    ~TFrm_Oda_Durum() override;

    void setNote(const QString &text);
    QString note() const;
    void kaydet();
    void iptal();

    void reject() override; // Esc: as "İptal"
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFrm_Oda_Durum> ui;
};
