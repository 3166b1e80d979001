#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class TFrm_DataModule;
class TimeField;
namespace Ui {
class TFrm_Genel_Tanimlar;
}

// "Genel Tanımlar": the facility's settings row - facility code, folder of the notification
// files, the police terminal program, the reminder time and its switch.
class TFrm_Genel_Tanimlar : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Genel_Tanimlar(QWidget *parent, TFrm_DataModule *dm = nullptr);
    ~TFrm_Genel_Tanimlar() override;
    // Opens the dialog modally and frees it when it closes.
    static void open(QWidget *parent);

    void pickFolder();
    void pickProgram();
    void tamam();
    void iptal();

protected:
    void reject() override; // Esc and the close button: as "İ&ptal"
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();

    std::unique_ptr<Ui::TFrm_Genel_Tanimlar> m_ui;
    TFrm_DataModule *m_dm;
    QLineEdit *m_tesisAdi = nullptr;
    QLineEdit *m_xmlDizin = nullptr;
    QLineEdit *m_programDizin = nullptr;
    TimeField *m_saat = nullptr;
    QCheckBox *m_aktif = nullptr;
    bool m_aktifShown = false;
};
