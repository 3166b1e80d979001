#pragma once
#include <QDialog>
#include <QTime>
#include <memory>

class QPushButton;
class QSpinBox;
class TFrm_DataModule;
namespace Ui {
class TFrm_Hatirlatici;
}

// "Xml Dosyası": the reminder to prepare and send the notification file.
class TFrm_Hatirlatici : public QDialog {
    Q_OBJECT
public:
    TFrm_Hatirlatici(QWidget *parent, const QTime &reminderTime, TFrm_DataModule *dm = nullptr);
    ~TFrm_Hatirlatici() override;
    // "Tekrar Hatırlat N dakika sonra." as it stands.
    int snoozeMinutes() const;

    void prepareFile();
    void startProgram();

private:
    std::unique_ptr<Ui::TFrm_Hatirlatici> m_ui;
    TFrm_DataModule *m_dm;
    QPushButton *m_hazirla = nullptr;
    QPushButton *m_calistir = nullptr;
    QSpinBox *m_tekrar = nullptr;
};
