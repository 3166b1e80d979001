#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class TFrm_DataModule;

// The send reminder of the main window: armed from the settings row, it is checked on every
// tick of the window's one-second clock and, at or past its moment, shows the reminder dialog.
// It reminds once on each day at the set time for as long as the program runs; a snooze in the
// dialog arms it again that many minutes after the dialog was closed.
//
//   Off     -> Armed    arm() with the switch "True": the set time today (tomorrow when today's
//                       reminder was already dismissed)
//   Armed   -> Showing  a tick at or past the reminder moment
//   Showing -> Armed    the dialog closed with a snooze of N > 0 minutes: the closing moment + N
//                       (whole seconds, on the next day when it passes midnight)
//   Showing -> Armed    the dialog closed without one: the set time on the day after the day
//                       whose reminder was shown
class SendReminder : public QObject {
    Q_OBJECT
public:
    enum class State { Off, Armed, Showing };
    // Shows the reminder dialog for the reminder time and returns the snooze in minutes.
    using Presenter = std::function<int(const QTime &reminderTime)>;

    explicit SendReminder(QWidget *owner, TFrm_DataModule *dm = nullptr);

    // The reminder of the main window, when there is one.
    static SendReminder *instance();

    // Reads the settings row; with the switch exactly "True" the reminder takes the stored time
    // (midnight when none) and is armed. Otherwise nothing changes.
    void arm();
    // The check of one clock tick.
    void tick();

    State state() const { return m_state; }
    // The next moment at which the reminder shows (or the one it is showing).
    QDateTime moment() const { return m_moment; }
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

private:
    int present(const QTime &reminderTime);

    QPointer<QWidget> m_owner;
    TFrm_DataModule *m_dm;
    State m_state = State::Off;
    QTime m_time;    // the set time of day
    QDate m_day;     // the day whose reminder is due or showing
    QDate m_doneDay; // the last day whose reminder was closed without a snooze
    bool m_snoozed = false;
    QDateTime m_moment;
    Presenter m_presenter;
};
