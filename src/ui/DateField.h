#pragma once
#include <QDate>
#include <QLineEdit>
#include <QTime>

// A date entry that may stay empty: DD.MM.YYYY typed over a mask, or picked from a calendar.
// editingFinished follows a typed date and a calendar pick alike. The mask shows only while
// the field has the focus, so an empty field looks empty.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);
    // The date shown; null when the field is empty. While the text is not a date, the last
    // good one (the text goes back to it when editing ends).
    QDate date() const;
    void setDate(const QDate &date); // a null date empties the field
    void showCalendar();
    // A filter's date: a date left half typed counts as empty (and is emptied when editing
    // ends) instead of going back to the last good one.
    void setIncompleteMeansEmpty(bool on) { m_incompleteMeansEmpty = on; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void normalize();
    QDate m_date;
    bool m_incompleteMeansEmpty = false;
};

// Hours and minutes over a mask; may stay empty. Seconds of a time that was set are kept as
// long as the hours and minutes are not changed.
class TimeField : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeField(QWidget *parent = nullptr);
    QTime time() const; // null when empty
    void setTime(const QTime &time);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void normalize();
    QTime m_time;
};
