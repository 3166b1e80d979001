#pragma once
#include "core/Spreadsheet.h"

#include <QString>
#include <QStringList>

class QFileDevice;

// A value as a cell: what kind it is, the number a numeric kind stores (dates and times as
// serial numbers), and about how many characters wide it shows.
struct SheetCell {
    enum Kind { Empty, Text, Bool, Integer, Number, Amount, Date, Time, DateTime };
    Kind kind = Empty;
    double number = 0; // also 0/1 for Bool
    int scale = 0;     // Amount: digits after the point
    QString text;      // Text
    int width = 0;
};
SheetCell sheetCell(const QVariant &value);

// The Turkish reason of a failed write on a file.
QString writeFailure(const QFileDevice &device);

// A workbook being written sheet by sheet, row by row, under a temporary name: the part that
// knows a file format. Every function returns false on a failure, which reason() then explains
// in Turkish.
class SpreadsheetSink {
public:
    virtual ~SpreadsheetSink() = default;
    virtual int sheetRows() const = 0;  // rows a sheet holds, the caption row included
    virtual int maxColumns() const = 0; // columns a sheet holds
    virtual bool beginSheet(const QString &name, const QStringList &captions) = 0; // captions on row 0
    virtual bool writeRow(int row, const Spreadsheet::Row &values) = 0;            // row >= 1
    virtual bool endSheet() = 0;
    virtual bool finish() = 0;  // completes the file
    virtual void abandon() = 0; // gives up; the temporary file is removed by its owner
    QString reason() const { return reason_; }

protected:
    QString reason_;
};
