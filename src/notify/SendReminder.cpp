#include "notify/SendReminder.h"

#include "core/Clock.h"
#include "data/DataModules.h"
#include "notify/FacilitySettings.h"
#include "notify/TFrm_Hatirlatici.h"
#include "ui/Messages.h"

namespace {
QPointer<SendReminder> g_reminder;
}

SendReminder::SendReminder(QWidget *owner, TFrm_DataModule *dm)
    : QObject(owner), m_owner(owner), m_dm(dm ? dm : DataModules::guest())
{
    setObjectName(QStringLiteral("SendReminder"));
    g_reminder = this;
}

SendReminder *SendReminder::instance() { return g_reminder; }

void SendReminder::arm()
{
    const FacilitySettings s = FacilitySettings::read(m_dm->Tr2);
    if (!s.reminderOn()) return;
    m_moment = QDateTime(Clock::today(), s.gonderimSaat.isValid() ? s.gonderimSaat : QTime(0, 0));
    m_state = State::Armed;
}

void SendReminder::tick()
{
    if (m_state != State::Armed) return;
    if (Clock::time() < m_moment.time()) return;
    // Only the time of day counts from here on, so a program left running is not reminded
    // again the next day.
    m_moment = m_moment.addDays(5);
    m_state = State::Showing;
    const int snooze = present(m_moment.time());
    if (snooze > 0) {
        // Counted from the reminder time, in whole seconds, wrapping past midnight.
        const QTime t = m_moment.time().addSecs(qint64(snooze) * 60);
        m_moment.setTime(QTime(t.hour(), t.minute(), t.second()));
        m_state = State::Armed;
    } else {
        m_state = State::Off;
    }
}

int SendReminder::present(const QTime &reminderTime)
{
    if (m_presenter) return m_presenter(reminderTime);
    TFrm_Hatirlatici dialog(m_owner, reminderTime, m_dm);
    dialog.exec();
    return dialog.snoozeMinutes();
}
