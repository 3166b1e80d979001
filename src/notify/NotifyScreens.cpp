/*
 * Hooks the notification screens into the main window: two menu commands open the file wizard and
 * the facility settings, and a send reminder owned by the window follows its tick signal. The
 * reminder is armed when the window is first shown.
 */
#include "notify/NotifyScreens.h"

#include <QAction>

#include "app/TFRMANAFORM.h"
#include "notify/SendReminder.h"
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Gonderim.h"
#include "ui/Messages.h"

void wireNotify(TFRMANAFORM *window)
{
    if (QAction *a = window->command(QStringLiteral("Emniyet Dosyası Oluştur (XML)")))
        QObject::connect(a, &QAction::triggered, window, [window] { TFrm_Gonderim::open(window); });
    if (QAction *a = window->command(QStringLiteral("Genel Tanımlar")))
        QObject::connect(a, &QAction::triggered, window, [window] { TFrm_Genel_Tanimlar::open(window); });

    auto *reminder = new SendReminder(window);
    QObject::connect(window, &TFRMANAFORM::tick, reminder, &SendReminder::tick);
    window->addFirstShowHook([window, reminder] { Messages::guard(window, [reminder] { reminder->arm(); }); });
}
