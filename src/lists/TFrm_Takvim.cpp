/*
 * Shows a read-only calendar in the Turkish locale with today's date from Clock selected. Kapat
 * accepts the dialog, and calendar exposes the widget.
 */
#include "lists/TFrm_Takvim.h"

#include <QCalendarWidget>

#include "core/Clock.h"
#include "ui_TFrm_Takvim.h"

TFrm_Takvim::TFrm_Takvim(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Takvim>())
{
    ui->setupUi(this);
    // The Turkish locale sets the calendar's month and day names and its first day of the week.
    ui->mcTakvim->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ui->mcTakvim->setSelectedDate(Clock::today());
    ui->mcTakvim->setFocus();
    connect(ui->btnKapat, &QPushButton::clicked, this, &QDialog::accept);
}

TFrm_Takvim::~TFrm_Takvim() = default;

QCalendarWidget *TFrm_Takvim::calendar() const { return ui->mcTakvim; }
