/*
 * Picks a day's guests from KIMLIK with one shared WHERE clause and uses it three ways. It copies
 * them into TEMP inside the engine, reads the TEMP rows back as the file's persons, and runs the
 * guest check over the same rows. Every statement runs in the transaction given to the class, with
 * the day bound as p1. persons() returns the day's guests only after select() has filled TEMP.
 */
#include "notify/NotificationSelection.h"

#include "core/Clock.h"
#include "core/GuestCheck.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/queries/GuestQueries.h"

namespace {
// Double quotes make the engine take the name as a delimited identifier, so its case stays as the
// column list gave it.
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
} // namespace

QString NotificationSelection::guestCondition()
{
    // Both uses of p1 take the same day: a guest with durumu '0' who arrived on or before it, or
    // any guest whose departure date is that day.
    return QStringLiteral("( GELISTARIHI <=:p1 and durumu='0') or (ayrilistarihi=:p1)");
}

QString NotificationSelection::guestSql() { return QStringLiteral("select * from kimlik where\n") + guestCondition(); }

int NotificationSelection::select(const QDate &day)
{
    fb::Attachment &att = m_tr.attachment();
    const QStringList guest = att.tableColumns(m_tr, QStringLiteral("KIMLIK"));
    const QStringList temp = att.tableColumns(m_tr, QStringLiteral("TEMP"));
    // Columns are paired by position up to the shorter list; with 40 KIMLIK and 38 TEMP columns,
    // for example, only the first 38 positions are paired.
    const qsizetype n = std::min(guest.size(), temp.size());

    // The rows go from the guest statement straight into TEMP inside the engine: the same
    // rows in the same order as reading them one by one, without a round trip per row (a
    // long text note would otherwise be read and written again through the client).
    QStringList into{quoted(temp.first())}, from{QStringLiteral("next value for gen_temp_id")};
    // Position 0 is skipped here because TEMP's first column takes the generator value, and the
    // guest's first column is not copied.
    for (qsizetype i = 1; i < n; ++i) {
        into << quoted(temp[i]);
        from << QStringLiteral("k.") + quoted(guest[i]);
    }
    const QString insert = QStringLiteral("insert into temp (%1)\nselect %2 from kimlik k where\n%3")
                               .arg(into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), guestCondition());

    // TEMP is emptied first, so the returned count and a later persons() cover only this day's
    // rows.
    fb::exec(m_tr, Queries::clearNotificationRows());
    fb::Statement s(m_tr, insert);
    s.setParam(QStringLiteral("p1"), day);
    s.execute();
    return s.affectedRows();
}

QList<NotificationPerson> NotificationSelection::persons()
{
    // Only the writer's columns are read, in its order, so row[i] belongs to columns[i] when each
    // person's map is filled.
    const QStringList columns = NotificationWriter::columns();
    fb::Statement s(m_tr, QStringLiteral("select %1 from temp order by id").arg(columns.join(QStringLiteral(", "))));
    s.open();
    QList<NotificationPerson> out;
    QVector<QVariant> row;
    while (s.fetch(row)) {
        NotificationPerson p;
        p.values.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) p.values.insert(columns[i], row[i]);
        out << std::move(p);
    }
    s.closeCursor();
    return out;
}

QList<GuestProblem> NotificationSelection::problems(const QDate &day)
{
    // ID comes first and the check's columns are added without duplicates, so each name has one
    // position for indexOf.
    QStringList columns{QStringLiteral("ID")};
    for (const QString &c : GuestCheck::columns())
        if (!columns.contains(c)) columns << c;
    fb::Statement s(m_tr, QStringLiteral("select %1 from kimlik where\n%2\norder by id")
                              .arg(columns.join(QStringLiteral(", ")), guestCondition()));
    s.setParam(QStringLiteral("p1"), day);
    s.open();
    // Today is taken once, so every row is checked against the same date.
    const QDate today = Clock::today();
    QList<GuestProblem> out;
    QVector<QVariant> row;
    while (s.fetch(row)) {
        // A name not in the list gives index -1, and QVector::value then returns an empty QVariant
        // instead of reading out of range.
        const auto value = [&](const QString &column) { return row.value(columns.indexOf(column)); };
        QStringList problems = GuestCheck::problems(value, day, today);
        if (problems.isEmpty()) continue;
        out << GuestProblem{value(QStringLiteral("ID")).toLongLong(), value(QStringLiteral("ADI")).toString(),
                            value(QStringLiteral("SOYADI")).toString(), std::move(problems)};
    }
    s.closeCursor();
    return out;
}
