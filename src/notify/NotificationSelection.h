#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/NotificationWriter.h"

namespace fb {
class Transaction;
}

// A guest of the day whose data would not pass the check before the file.
struct GuestProblem {
    qint64 id = 0; // KIMLIK.ID
    QString adi, soyadi;
    QStringList problems; // Turkish sentences
};

// The persons of a day's notification file, gathered in the working table TEMP (each desk's
// own rows) and read back from it. Works in the transaction it is given; nothing is committed.
class NotificationSelection {
public:
    explicit NotificationSelection(fb::Transaction &tr) : m_tr(tr) {}

    // The guests to report for the day: in house and arrived on or before it, or with their
    // departure date on it, departed or not.
    static QString guestSql();
    static QString guestCondition(); // its WHERE clause, the day as the parameter p1

    // Empties TEMP and copies the day's guests into it, each with a fresh ID, every other
    // column by position, in the order the guest statement returns them. Returns the count.
    int select(const QDate &day);

    // The day's guests (the rows select() would copy) whose data fails GuestCheck, in ID order.
    QList<GuestProblem> problems(const QDate &day);

    // The TEMP rows in ID order, as the file reads them.
    QList<NotificationPerson> persons();

private:
    fb::Transaction &m_tr;
};
