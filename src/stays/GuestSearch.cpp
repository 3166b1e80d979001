#include "stays/GuestSearch.h"

#include "data/Dataset.h"
#include "data/fb/Statement.h"

namespace {

struct Criterion {
    const QString *text;
    const char *column; // as the computed-by indexes of the guest table write it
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

GuestSearchQuery buildGuestSearch(const GuestSearchCriteria &criteria)
{
    const Criterion all[] = {{&criteria.tcNo, "UPPER(TCKIMLIKNO)", 30},
                             {&criteria.seriNo, "UPPER(SERINO)", 30},
                             {&criteria.adi, "UPPER(ADI)", 200},
                             {&criteria.soyadi, "UPPER(SOYADI)", 200}};
    GuestSearchQuery q;
    QStringList lines{QStringLiteral("SELECT * from KIMLIK "), QStringLiteral(" WHERE 1=1 ")};
    int n = 0;
    for (const Criterion &c : all) {
        ++n;
        if (c.text->isEmpty()) continue;
        const QString name = QStringLiteral("p%1").arg(n);
        // The database raises both sides in the Turkish collation (i -> İ, ı -> I); CONTAINING
        // takes the criterion literally, so '%' and '_' are ordinary characters.
        lines << QStringLiteral(" AND %1 CONTAINING UPPER(CAST(:%2 AS VARCHAR(%3) CHARACTER SET WIN1254) COLLATE "
                                "PXW_TURK)")
                     .arg(QLatin1String(c.column), name)
                     .arg(c.length);
        q.params.append({name, *c.text});
    }
    lines << QStringLiteral(" order by adi collate pxw_turk");
    q.sql = lines.join(QLatin1Char('\n'));
    return q;
}
