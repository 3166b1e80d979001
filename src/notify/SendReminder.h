#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class TFrm_DataModule;

// The send reminder of the main window: armed from the settings row, it is checked on every
// tick of the window's one-second clock and, at or past its time of day, shows the reminder
// dialog once; a snooze in that dialog arms it again that many minutes after the reminder time.
//
//   Off     -> Armed    arm() with the switch "True"
//   Armed   -> Showing  a tick at or past the reminder time (the moment moves five days ahead)
//   Showing -> Armed    the dialog closed with a snooze of N > 0 minutes (time + N, wrapping)
//   Showing -> Off      the dialog closed without one
class SendReminder : public QObject {
    Q_OBJECT
public:
    enum class State { Off, Armed, Showing };
    // Shows the reminder dialog for the reminder time and returns the snooze in minutes.
    using Presenter = std::function<int(const QTime &reminderTime)>;

    explicit SendReminder(QWidget *owner, TFrm_DataModule *dm = nullptr);

    // The reminder of the main window, when there is one.
    static SendReminder *instance();

    // Reads the settings row; with the switch exactly "True" the reminder moment takes the
    // stored time (midnight when none) and the reminder is armed. Otherwise nothing changes.
    void arm();
    // The check of one clock tick.
    void tick();

    State state() const { return m_state; }
    QDateTime moment() const { return m_moment; }
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

private:
    int present(const QTime &reminderTime);

    QPointer<QWidget> m_owner;
    TFrm_DataModule *m_dm;
    State m_state = State::Off;
    QDateTime m_moment;
    Presenter m_presenter;
};
