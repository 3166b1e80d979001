#pragma once
#include <QHash>
#include <QString>
#include <memory>

// The first sheet of a spreadsheet file (.xls, .xlsx, .ods) read without a spreadsheet
// application, each cell as the text the guest import takes: a text cell unchanged, a number in
// decimal notation without a trailing ".0", a date cell as DD.MM.YYYY, an empty cell (or one
// beyond the last used row or column) as the empty text. A cell whose formula ended in an
// error (#DIV/0!, #N/A, ...) is marked, so that the import can refuse it.
class SheetCells {
public:
    struct Cell {
        QString text;
        bool error = false;
    };

    int rowCount() const { return m_rows; }       // the last used row, counted from 1
    int columnCount() const { return m_columns; } // the last used column, counted from 1
    // Row and column count from 1; outside the used range the cell is empty.
    Cell cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }

    void set(int row, int column, const Cell &cell); // from 1
private:
    QHash<quint64, Cell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
};

struct SheetReadResult {
    bool ok = false;
    QString error; // Turkish text for the user when ok is false
    std::shared_ptr<SheetCells> sheet;
};

namespace SheetReader {
// Reads the first sheet; the format is taken from the extension (.xls, .xlsx, .ods).
SheetReadResult readFirstSheet(const QString &path);
// A cell's number as text: decimal notation, "." as the decimal point, no trailing ".0".
QString numberText(double value);
// A date cell of .xlsx, held as days since 30.12.1899, as DD.MM.YYYY; a number outside the days up
// to 31.12.9999 as numberText() gives it.
QString serialDateText(double serial);
// A date cell of .xls, which FreeXL gives as "YYYY-MM-DD" (a time may follow), as DD.MM.YYYY.
QString isoDateText(const QString &text);
} // namespace SheetReader
