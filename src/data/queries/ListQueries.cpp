/*
 * Builds the list screens' statements as Query values: a base select that already has a WHERE
 * clause, its named parameters, and an optional ORDER BY kept apart. The preset helpers append AND
 * conditions with their parameters. filtered() then appends one condition for each filter cell
 * that has text, and count() wraps the result for a row count. Because the order is held outside
 * sql, conditions can be added after a preset and count() can drop the order; text() joins the two
 * at the end.
 */
#include "data/queries/ListQueries.h"

#include "data/Dataset.h"
#include "data/fb/Statement.h"

namespace ListQueries {

// The two overloads give a dataset and a raw statement the same name/value pairs, so a list and
// its count bind alike.
void Query::bind(Dataset &dataset) const
{
    for (const auto &[name, value] : params) dataset.setParam(name, value);
}

void Query::bind(fb::Statement &statement) const
{
    for (const auto &[name, value] : params) statement.setParam(name, value);
}

namespace {

// In-house stays have DURUMU '0'; the departure texts bind 1 to :durum.
const QString kInHouse = QStringLiteral("Select * from Kimlik where durumu='0'");
const QString kDepartures = QStringLiteral("Select * From Kimlik where durumu=:durum");
// WHERE 1=1 lets every preset and filter condition begin with AND.
const QString kGuests = QStringLiteral("SELECT * from KIMLIK  WHERE 1=1   ");
// The guest list runs newest rooms first, compared as the text shown; a descending index on
// ODANO lets the engine stream it.
const QString kGuestOrder = QStringLiteral(" ORDER BY ODANO DESC");

// The order defaults to empty; only guestList and endOfDay pass kGuestOrder.
Query make(const QString &sql, QList<QPair<QString, QVariant>> params = {}, const QString &order = {})
{
    Query q;
    q.sql = sql;
    q.params = std::move(params);
    q.order = order;
    return q;
}

// The column as the grid shows it, as text.
QString shown(const ColumnFilter &f)
{
    // Renders the column the way the grid displays it, so the filter compares against what the
    // clerk sees. For example, day 5 and month 3 give '05.03.' followed by the year. A time keeps
    // its first 8 characters, and a number becomes its plain text.
    const QString c = f.column;
    switch (f.kind) {
    case Kind::Text:
        return QStringLiteral("UPPER(%1)").arg(c);
    case Kind::Date:
        return QStringLiteral("LPAD(CAST(EXTRACT(DAY FROM %1) AS VARCHAR(2)), 2, '0') || '.' || "
                              "LPAD(CAST(EXTRACT(MONTH FROM %1) AS VARCHAR(2)), 2, '0') || "
                              "'.' || EXTRACT(YEAR FROM %1)")
            .arg(c);
    case Kind::Time:
        return QStringLiteral("SUBSTRING(CAST(%1 AS VARCHAR(20)) FROM 1 FOR 8)").arg(c);
    case Kind::Number:
        return QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(c);
    }
    // Reached only for a kind value outside the enum; the raw column is compared then.
    return c;
}

// Turns the clerk's text into a LIKE pattern with backslash as the escape, matching ESCAPE '\' in
// filtered(). '*' becomes '%'; a literal '%', '_' or '\' is escaped; a final '%' keeps the
// starts-with meaning. For example, 'A*_1' gives 'A%\_1%'.
QString likePattern(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            out += QLatin1Char('\\') + ch;
        else
            out += ch;
    }
    return out + QLatin1Char('%');
}

} // namespace

Query inHouseAll() { return make(kInHouse); }

Query inHouseByArrival(const QDate &from, const QDate &to)
{
    // Both bounds are included.
    return make(kInHouse + QStringLiteral(" AND GELISTARIHI >=:P1 AND GELISTARIHI<=:P2"), {{"P1", from}, {"P2", to}});
}

Query departuresByDate(const QDate &from, const QDate &to)
{
    return make(kDepartures + QStringLiteral(" AND AYRILISTARIHI >=:P1 AND AYRILISTARIHI<=:P2"),
                {{"durum", 1}, {"P1", from}, {"P2", to}});
}

Query departuresOn(const QDate &day)
{
    return make(kDepartures + QStringLiteral(" and ayrilistarihi=:ayrilis"), {{"durum", 1}, {"ayrilis", day}});
}

Query departuresAll() { return make(kDepartures, {{"durum", 1}}); }

QString guestListPresetCaption(int preset)
{
    // The array size is guestListPresets, and each index is the preset number that guestList
    // handles.
    static const char *const captions[guestListPresets] = {"Tüm Liste",
                                                           "Bu Gün Gitmeyenler",
                                                           "Bu Gün Gelenler",
                                                           "Yarın Gidecekler",
                                                           "Tarihinde Gelenler",
                                                           "Tarinde Gidecekler",
                                                           "Tarihinden Sonra Gelenler",
                                                           "Tarihinden Sonra Gidecekler",
                                                           "Tarihinden Sonra Konaklayanlar",
                                                           "Tarihinden Önce Konaklayanlar"};
    // Out-of-range presets get an empty caption instead of a read past the array.
    return preset >= 0 && preset < guestListPresets ? QString::fromUtf8(captions[preset]) : QString();
}

Query guestList(int preset, const QDate &date, const QDate &today)
{
    Query q = make(kGuests, {}, kGuestOrder);
    // Every condition binds the one parameter :gun. The switch handles presets 1 to 3 and the
    // table below handles 4 to 9, so at most one add runs. Preset 0 adds nothing.
    auto add = [&q](const char *condition, const QDate &day) {
        q.sql += QString::fromLatin1(condition);
        q.params.append({QStringLiteral("gun"), day});
    };
    switch (preset) {
    case 1:
        add(" AND AYRILISTARIHI=:gun AND durumu='0' ", today);
        break;
    case 2:
        add(" AND GELISTARIHI=:gun AND durumu='0' ", today);
        break;
    case 3:
        // Preset 3 is tomorrow's departures: today plus one day.
        add(" AND AYRILISTARIHI=:gun AND durumu='0' ", today.addDays(1));
        break;
    default:
        break;
    }
    // Presets 4 to 9 index the table from 0; for example, preset 6 takes entry 2, arrivals after
    // the date. With an invalid date the unconditioned list is returned. The last two entries have
    // no durumu test, so departed stays are included.
    if (preset >= 4 && preset <= 9 && date.isValid()) {
        static const char *const conditions[] = {" AND GELISTARIHI=:gun AND durumu='0' ",
                                                 " AND AYRILISTARIHI=:gun AND durumu='0' ",
                                                 " AND GELISTARIHI>:gun AND durumu='0' ",
                                                 " AND AYRILISTARIHI>:gun AND durumu='0' ",
                                                 " AND GELISTARIHI>:gun ",
                                                 " AND GELISTARIHI<:gun "};
        add(conditions[preset - 4], date);
    }
    return q;
}

Query endOfDay(const QDate &today)
{
    // Also picks up stays whose departure date has passed without a check-out.
    return make(kGuests + QStringLiteral(" AND durumu='0' AND AYRILISTARIHI<=:gun "), {{"gun", today}}, kGuestOrder);
}

Query filtered(const Query &query, const QList<ColumnFilter> &filters)
{
    Query q = query;
    // Parameters are named f1, f2 and so on, counting only cells that have text, so they do not
    // clash with P1, P2, gun, durum or ayrilis.
    int n = 0;
    for (const ColumnFilter &f : filters) {
        if (f.text.isEmpty()) continue;
        const QString name = QStringLiteral("f%1").arg(++n);
        // The engine raises both sides in the Turkish collation (i -> İ, ı -> I).
        const QString value =
            QStringLiteral("UPPER(CAST(:%1 AS VARCHAR(400) CHARACTER SET WIN1254) COLLATE PXW_TURK)").arg(name);
        QString text = f.text;
        // Commas are removed from number filters because the cast column has none: '1,250' matches
        // 1250.
        if (f.kind == Kind::Number) text.remove(QLatin1Char(','));
        // A '*' switches the condition to LIKE; otherwise STARTING WITH is used, where '%' and '_'
        // are ordinary characters.
        if (text.contains(QLatin1Char('*'))) {
            q.sql += QStringLiteral(" AND %1 LIKE %2 ESCAPE '\\'").arg(shown(f), value);
            q.params.append({name, likePattern(text)});
        } else {
            q.sql += QStringLiteral(" AND %1 STARTING WITH %2").arg(shown(f), value);
            q.params.append({name, text});
        }
    }
    return q;
}

Query count(const Query &query)
{
    Query q = query;
    // Counting over the query as a derived table counts exactly the rows it selects. The order is
    // cleared because a count does not need it.
    q.sql = QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(query.sql);
    q.order.clear();
    return q;
}

QString oneGuest() { return QStringLiteral("select * from kimlik where id=:p1"); }

} // namespace ListQueries
