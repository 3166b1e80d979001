#pragma once
#include <QDialog>
#include <memory>

class QCalendarWidget;
namespace Ui {
class TFrm_Takvim;
}

// "Yıllık Takvim": a month calendar with week numbers, opened on today's date. Stores nothing.
class TFrm_Takvim : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Takvim(QWidget *parent = nullptr);
    ~TFrm_Takvim() override;
    QCalendarWidget *calendar() const;

private:
    std::unique_ptr<Ui::TFrm_Takvim> ui;
};
