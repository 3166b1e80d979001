/*
 * Drives the send reminder from the window's tick. arm() reads the settings and sets the next
 * moment. tick() shows the dialog once that moment has passed, then schedules the next moment from
 * the snooze the dialog returns. The last reminder constructed is kept so the settings screen can
 * arm it again.
 */
#include "notify/SendReminder.h"

#include "core/Clock.h"
#include "data/DataModules.h"
#include "notify/FacilitySettings.h"
#include "notify/TFrm_Hatirlatici.h"
#include "ui/Messages.h"

namespace {
// A QPointer becomes null when its object is destroyed, so instance() then returns null.
QPointer<SendReminder> g_reminder;

QDateTime wholeSeconds(const QDateTime &t)
{
    const QTime time = t.time();
    // Drops the milliseconds, so 14:03:27.815 becomes 14:03:27 and a snoozed moment falls on a
    // whole second.
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
}
} // namespace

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
    if (!s.reminderOn() || m_state == State::Showing) return;
    m_time = s.gonderimSaat.isValid() ? s.gonderimSaat : QTime(0, 0);
    const QDate today = Clock::today();
    // When today's reminder was already closed without a snooze (m_doneDay today or later), arming
    // starts on the day after m_doneDay.
    m_day = m_doneDay.isValid() && m_doneDay >= today ? m_doneDay.addDays(1) : today;
    m_snoozed = false;
    m_moment = QDateTime(m_day, m_time);
    m_state = State::Armed;
}

void SendReminder::tick()
{
    if (m_state != State::Armed) return;
    const QDateTime now = Clock::now();
    if (now < m_moment) return;
    // A reminder that was due while the program could not tick (a sleeping computer) is shown
    // once, for the latest day whose set time has passed.
    if (!m_snoozed) m_day = now.time() >= m_time ? now.date() : now.date().addDays(-1);
    // The dialog runs modally, and while the state is Showing any tick that arrives meanwhile
    // returns at once, so the reminder is not shown twice.
    m_state = State::Showing;
    const int snooze = present(m_moment.time());
    if (snooze > 0) {
        m_moment = wholeSeconds(Clock::now()).addSecs(qint64(snooze) * 60);
        m_snoozed = true;
    } else {
        m_doneDay = m_day;
        m_moment = QDateTime(m_day.addDays(1), m_time);
        m_snoozed = false;
    }
    m_state = State::Armed;
}

int SendReminder::present(const QTime &reminderTime)
{
    if (m_presenter) return m_presenter(reminderTime);
    TFrm_Hatirlatici dialog(m_owner, reminderTime, m_dm);
    dialog.exec();
    return dialog.snoozeMinutes();
}
