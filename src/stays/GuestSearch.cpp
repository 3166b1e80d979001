#include "stays/GuestSearch.h"

#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

#include "core/NotificationWriter.h"
#include "data/Dataset.h"
#include "data/fb/Statement.h"

namespace {

struct Criterion {
    const QString *text;
    const char *raised; // the column upper-cased, as the computed-by index of the guest table writes it
    const char *prefix; // an indexed expression whose prefix match implies the raised one's
    int length;         // the longest text the criterion field takes
};

} // namespace

bool GuestSearchCriteria::isEmpty() const
{
    return tcNo.isEmpty() && seriNo.isEmpty() && adi.isEmpty() && soyadi.isEmpty();
}

void GuestSearchQuery::bind(Dataset &dataset) const
{
    for (const auto &[name, value] : params) dataset.setParam(name, value);
}

void GuestSearchQuery::bind(fb::Statement &statement) const
{
    for (const auto &[name, value] : params) statement.setParam(name, value);
}

// With criteria the statement is two parts, run one after the other as the grid fetches:
//   1. rows where the first given criterion's column starts with it, through that column's index
//      and in the first-name index order, so they stream at once;
//   2. the other rows where it only occurs further on, found by one scan; only their keys and
//      first names are sorted, then the rows are read by key in that order.
// Together they are exactly the rows where every criterion is contained in its column; each
// part is in first-name order.
GuestSearchQuery buildGuestSearch(const GuestSearchCriteria &criteria)
{
    const Criterion all[] = {{&criteria.tcNo, "UPPER(TCKIMLIKNO)", "TCKIMLIKNO", 30},
                             {&criteria.seriNo, "UPPER(SERINO)", "UPPER(SERINO)", 30},
                             {&criteria.adi, "UPPER(ADI)", "UPPER(ADI)", 200},
                             {&criteria.soyadi, "UPPER(SOYADI)", "UPPER(SOYADI)", 200}};
    GuestSearchQuery q;
    QStringList others; // the conditions of the criteria after the first
    QString prefix, contains;
    int n = 0;
    for (const Criterion &c : all) {
        ++n;
        if (c.text->isEmpty()) continue;
        const QString name = QStringLiteral("p%1").arg(n);
        // The database raises the criterion in the Turkish collation as it does the column
        // (i -> İ, ı -> I). CONTAINING takes it literally: '%' and '_' are ordinary characters.
        const QString raised = QStringLiteral("UPPER(CAST(:%1 AS VARCHAR(%2) CHARACTER SET WIN1254) COLLATE PXW_TURK)")
                                   .arg(name)
                                   .arg(c.length);
        const QString condition = QStringLiteral("%1 CONTAINING %2").arg(QLatin1String(c.raised), raised);
        if (prefix.isEmpty()) {
            prefix = QStringLiteral("%1 STARTING WITH %2").arg(QLatin1String(c.prefix), raised);
            contains = condition;
        } else {
            others << condition;
        }
        q.params.append({name, *c.text});
    }

    if (prefix.isEmpty()) {
        // ADI is a PXW_TURK column, so this is the Turkish order; without a COLLATE clause the
        // order walks the index on ADI and the first rows come before the archive is read.
        q.sql = QStringLiteral("SELECT * from KIMLIK \n WHERE 1=1 \n order by adi");
        return q;
    }
    QString rest;
    for (const QString &c : others) rest += QStringLiteral("\n   AND ") + c;
    q.sql =
        QStringLiteral("SELECT * FROM (SELECT * from KIMLIK \n WHERE %1%3 \n order by adi)\n"
                       "UNION ALL\n"
                       "SELECT K.* FROM (SELECT ID, ADI from KIMLIK \n WHERE %2 AND NOT %1%3 \n order by adi collate "
                       "pxw_turk) S\n"
                       "JOIN KIMLIK K ON K.ID = S.ID")
            .arg(prefix, contains, rest);
    return q;
}

bool GuestTextValidator::fits(const QString &text)
{
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return NotificationWriter::forbiddenInXml(c.unicode()); }))
        return false;
    QStringEncoder encoder("windows-1254");
    if (text.isEmpty() || !encoder.isValid()) return true; // without a converter the database has the last word
    const QByteArray bytes = encoder.encode(text);         // the conversion runs only when it is taken
    return !encoder.hasError();
}

QValidator::State GuestTextValidator::validate(QString &input, int &pos) const
{
    // A document scanner puts control characters between the fields it types; they are dropped.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        if (!NotificationWriter::forbiddenInXml(input.at(i).unicode())) continue;
        input.remove(i, 1);
        if (i < pos) --pos;
    }
    return fits(input) ? Acceptable : Invalid;
}
