#pragma once
#include <QList>
#include <QString>

#include "core/Spreadsheet.h"
#include "data/queries/ListQueries.h"

namespace fb {
class Transaction;
}

// The columns of the in-house, departure and guest lists, shared by their pages and by the
// export without a display.
namespace GuestLists {

enum class List { InHouse, Departures, Guests };
enum class Band { Left, Middle, Right };

struct Column {
    QString name;    // KIMLIK column
    QString caption; // empty for the state column
    Band band = Band::Middle;
    ListQueries::Kind kind = ListQueries::Kind::Text;
    bool state = false; // DURUMU: an icon in the grid; "GİRİŞ" / "ÇIKIŞ" on the guest list
};

QList<Column> columns(List list);
// DURUMU as the guest list shows it.
QString stateText(int durumu);

// Writes every row the query selects (not limited to what a grid has fetched) with the list's
// column captions, each value in its own type. The in-house and departure lists' icon column
// carries nothing and is left out; the guest list's state is written as its text.
Spreadsheet::Result exportList(fb::Transaction &tr, const ListQueries::Query &query, List list, const QString &path,
                               const Spreadsheet::Progress &progress = {});

} // namespace GuestLists
