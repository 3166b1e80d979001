/*
 * Implements date and time entry fields on QLineEdit. Each field keeps a last good value (m_date,
 * m_time) beside the typed text. It reads the text back through the Formats parsers and rewrites
 * the text from the parsed value when editing ends. Masks are set on focus in and dropped on focus
 * out while the value is empty, so an empty field shows no mask characters. A calendar popup feeds
 * setDate and emits editingFinished just as typing does.
 */
#include "ui/DateField.h"

#include "core/Formats.h"
#include "ui/Icons.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString dateMask = QStringLiteral("00.00.0000;_");
const QString timeMask = QStringLiteral("00:00;_");

// A text with no digit counts as empty: with the mask on, an untouched field holds only separators
// and blank characters.
bool blank(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit()) return false;
    return true;
}

} // namespace

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    QAction *pick = addAction(uiIcon(QStringLiteral("takvim")), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Takvim"));
    connect(pick, &QAction::triggered, this, &DateField::showCalendar);
    // On editingFinished the text is rewritten from date(), so a half-typed date falls back to the
    // last good one or to empty.
    connect(this, &QLineEdit::editingFinished, this, &DateField::normalize);
}

QDate DateField::date() const
{
    const QString t = text();
    if (blank(t)) return {};
    const QDate d = Formats::parseDate(t);
    if (d.isValid()) return d;
    // Text that does not parse yields null for a filter field, otherwise the last good date.
    return m_incompleteMeansEmpty ? QDate() : m_date;
}

void DateField::setDate(const QDate &date)
{
    // An invalid date is stored as null, so m_date is always either valid or null.
    m_date = date.isValid() ? date : QDate();
    setText(Formats::date(m_date));
}

void DateField::normalize() { setDate(date()); }

void DateField::focusInEvent(QFocusEvent *event)
{
    setInputMask(dateMask);
    QLineEdit::focusInEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A focus loss to the calendar popup is skipped, so opening it neither empties nor unmasks the
    // field; the pick returns through setDate.
    if (m_incompleteMeansEmpty && event->reason() != Qt::PopupFocusReason && !date().isValid()) setDate(QDate());
    if (!date().isValid() && event->reason() != Qt::PopupFocusReason) setInputMask(QString());
}

void DateField::showCalendar()
{
    if (isReadOnly() || !isEnabled()) return;
    // A new popup is built on each call and deleted when it closes.
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *calendar = new QCalendarWidget(popup);
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    if (date().isValid()) calendar->setSelectedDate(date());
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::activated, this, [this, popup](const QDate &d) {
        setDate(d);
        popup->close();
        // Focus goes back to the field, and editingFinished tells listeners of the pick as it
        // would after a typed date.
        setFocus(Qt::PopupFocusReason);
        emit editingFinished();
    });
    // A single click also picks a date, not only the double click or Enter that emits activated.
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}

TimeField::TimeField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &TimeField::normalize);
}

QTime TimeField::time() const
{
    const QString t = text();
    if (blank(t)) return {};
    const QTime typed = Formats::parseTime(t);
    if (!typed.isValid()) return m_time;
    // Keeps the seconds of a set time while hours and minutes are unchanged: with m_time 10:15:42,
    // the text "10:15" gives 10:15:42.
    if (m_time.isValid() && m_time.hour() == typed.hour() && m_time.minute() == typed.minute()) return m_time;
    return typed;
}

void TimeField::setTime(const QTime &time)
{
    m_time = time.isValid() ? time : QTime();
    // Shows only hours and minutes; the seconds stay in m_time.
    setText(m_time.isValid() ? m_time.toString(QStringLiteral("HH:mm")) : QString());
}

void TimeField::normalize() { setTime(time()); }

void TimeField::focusInEvent(QFocusEvent *event)
{
    setInputMask(timeMask);
    QLineEdit::focusInEvent(event);
}

void TimeField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!time().isValid()) setInputMask(QString());
}
