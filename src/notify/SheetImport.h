#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/SheetReader.h"

namespace fb {
class Transaction;
}

// Where the guest fields stand in a sheet: a column number from 1 for each field, -1 for a
// field that is not taken; and the first and last rows to take, from 1.
struct SheetImportColumns {
    // The guest table's columns, in the order of the screen's fields.
    static const QStringList &targets();
    QList<int> columns = QList<int>(13, -1); // one per target
    int firstRow = 1;
    int lastRow = 1;
};

struct SheetImportResult {
    bool ok = false;
    bool cancelled = false;
    QString error; // names the row (and column) and the reason when ok is false
    int imported = 0;
};

// Adds one departed guest per sheet row of the range, the mapped cells' text stored as read (a
// birth date in the DD.MM.YYYY form). A row that cannot be stored (a formula error, a date that
// is not one, a character the guest database cannot hold) takes back every row of the import
// and is named. Works under a savepoint in the transaction it is given; nothing is committed.
class SheetImport {
public:
    explicit SheetImport(fb::Transaction &tr) : m_tr(tr) {}
    using Progress = std::function<bool(int done, int total)>;
    SheetImportResult run(const SheetCells &sheet, const SheetImportColumns &columns, const Progress &progress = {});

private:
    fb::Transaction &m_tr;
};
