#include "stays/GuestSearch.h"

#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

#include "core/NotificationWriter.h"
#include "data/Dataset.h"
#include "data/NameTrigrams.h"
#include "data/fb/Statement.h"
#include "data/queries/GuestQueries.h"

namespace {

struct Criterion {
    const QString *text;
    const char *raised; // the column upper-cased, as the computed-by index of the guest table writes it
    const char *prefix; // an indexed expression whose prefix match implies the raised one's
    int length;         // the longest text the criterion field takes
};

// The stays that hold one trigram of a name criterion, walked in first-name order.
struct Narrowing {
    int field = 0; // NameTrigrams::Field, 0 for none
    QString trigram;
};

GuestSearchQuery compose(const GuestSearchCriteria &criteria, const Narrowing &narrowing);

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
//      first names are sorted, then the rows are read by key in that order (with a trigram of a
//      name, see below, the trigram's entries are read in first-name order instead).
// Together they are exactly the rows where every criterion is contained in its column; each
// part is in first-name order.
GuestSearchQuery buildGuestSearch(const GuestSearchCriteria &criteria) { return compose(criteria, {}); }

namespace {

GuestSearchQuery compose(const GuestSearchCriteria &criteria, const Narrowing &narrowing)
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
    if (narrowing.field != 0) {
        // The second part walks the trigram's entries in first-name order (the plan is given, so
        // that no sort of all of them comes first) and confirms each stay with the conditions.
        q.params.append({QStringLiteral("p5"), narrowing.trigram});
        q.sql = QStringLiteral("SELECT * FROM (SELECT * from KIMLIK \n WHERE %1%3 \n order by adi)\n"
                               "UNION ALL\n"
                               "SELECT * FROM (SELECT K.* FROM AD_UCLU U JOIN KIMLIK K ON K.ID = U.KIMLIK_ID \n"
                               " WHERE U.ALAN = %4 AND U.UCLU = :p5 AND %2 AND NOT %1%3 \n"
                               " PLAN JOIN (U ORDER IX_AD_UCLU_SIRA INDEX (IX_AD_UCLU_SIRA), K INDEX (PK_KIMLIK)) \n"
                               " ORDER BY U.ALAN, U.UCLU, U.SIRA_ADI)")
                    .arg(prefix, contains, rest)
                    .arg(narrowing.field);
        return q;
    }
    q.sql =
        QStringLiteral("SELECT * FROM (SELECT * from KIMLIK \n WHERE %1%3 \n order by adi)\n"
                       "UNION ALL\n"
                       "SELECT K.* FROM (SELECT ID, ADI from KIMLIK \n WHERE %2 AND NOT %1%3 \n order by adi collate "
                       "pxw_turk) S\n"
                       "JOIN KIMLIK K ON K.ID = S.ID")
            .arg(prefix, contains, rest);
    return q;
}

} // namespace

// The trigram with the fewest entries among those of the name criteria of three or more
// letters, as the engine upper-cases them; entries are counted only up to a bound, so that
// common trigrams cost little to judge, and not at all when there is one trigram.
GuestSearchQuery buildGuestSearch(const GuestSearchCriteria &criteria, fb::Transaction &tr)
{
    if (criteria.adi.size() < 3 && criteria.soyadi.size() < 3) return compose(criteria, {});
    const QVector<QVariant> raised = fb::queryRow(tr, Queries::raisedSearchTexts(), {criteria.adi, criteria.soyadi});
    QList<Narrowing> candidates;
    for (const int field : {NameTrigrams::FirstName, NameTrigrams::Surname})
        for (const QString &trigram : NameTrigrams::trigramsOf(raised.value(field - 1).toString()))
            candidates.append({field, trigram});
    if (candidates.size() <= 1) return compose(criteria, candidates.value(0));
    Narrowing best;
    int fewest = 0;
    fb::Statement count(tr, Queries::nameTrigramEntries());
    QVector<QVariant> row;
    for (const Narrowing &candidate : candidates) {
        count.setParam(0, candidate.field);
        count.setParam(1, candidate.trigram);
        count.open();
        const int n = count.fetch(row) ? row.value(0).toInt() : 0;
        count.closeCursor();
        if (best.field == 0 || n < fewest) {
            best = candidate;
            fewest = n;
        }
        if (fewest == 0) break;
    }
    return compose(criteria, best);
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
