#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Dataset;
namespace fb {
class Statement;
}

// The statements of the in-house, departure and guest lists, and the conditions that the
// lists' filter rows add to them.
namespace ListQueries {

// A statement with its named parameters. The text always has a WHERE clause, so conditions
// are appended with AND; the order comes last.
struct Query {
    QString sql;
    QList<QPair<QString, QVariant>> params;
    QString order; // " ORDER BY ..." or empty

    QString text() const { return sql + order; }
    void bind(Dataset &dataset) const;
    void bind(fb::Statement &statement) const;
};

// How a column's value is shown, so that a filter compares what the clerk sees.
enum class Kind { Text, Date, Time, Number };

// A value typed into a filter cell: the rows whose column, as shown, starts with it (Turkish
// letter case ignored, "*" stands for any characters, "%" and "_" are ordinary characters).
struct ColumnFilter {
    QString column;
    Kind kind = Kind::Text;
    QString text;
};

// In-house list
Query inHouseAll();
Query inHouseByArrival(const QDate &from, const QDate &to);
// Departure list
Query departuresByDate(const QDate &from, const QDate &to);
Query departuresOn(const QDate &day);
Query departuresAll();

// Guest list presets: 0 "Tüm Liste", 1..9 as the drop-down lists them. The date of presets 4 to
// 9 is ignored when it is null; today is the program's date.
constexpr int guestListPresets = 10;
QString guestListPresetCaption(int preset);
Query guestList(int preset, const QDate &date, const QDate &today);
// The end-of-day list: guests still in house whose departure date is today or earlier.
Query endOfDay(const QDate &today);

// The query narrowed by the filter values (empty texts are ignored).
Query filtered(const Query &query, const QList<ColumnFilter> &filters);
// The number of rows the query selects.
Query count(const Query &query);

// One guest record by its ID, parameter p1.
QString oneGuest();

} // namespace ListQueries
