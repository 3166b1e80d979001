#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// A list written as a spreadsheet file: a caption row, then one row per record with the values
// in their own types, so that numbers stay numbers and dates stay dates in the file. Rows are
// pulled one at a time from a source, so a caller can stream a list of any length without
// holding it. A .xls sheet holds 65,536 rows (the captions and 65,535 records); a longer list
// continues on further sheets, each starting with the captions again.
namespace Spreadsheet {

enum class Format { Xls, Xlsx };

// One value per caption: null (an empty cell), QString, bool, int, qint64 (and the other
// integer types), double, Decimal (written with its scale), QDate, QTime or QDateTime. Missing
// values at the end count as null; values beyond the captions are not written.
using Row = QVariantList;

// Fills row with the next record and returns true, or returns false after the last one.
using RowSource = std::function<bool(Row &row)>;

// Told how many records have been written, now and then; returning false cancels the export.
using Progress = std::function<bool(qint64 written)>;

struct Table {
    QStringList captions;
    RowSource rows;
    // The number of records when the caller knows it, else -1. A .xlsx list known to be longer
    // than xlsxHeldRows is written with each text in its cell instead of in the shared string
    // table, so that its rows need not be held in memory until the end.
    qint64 expectedRows = -1;
};

struct Result {
    bool ok = false;
    bool cancelled = false;
    QString path;  // the file's full path, native separators
    QString error; // Turkish text for the user that names the file; empty when ok or cancelled
    qint64 rows = 0;
    int sheets = 0;
};

constexpr int xlsSheetRows = 65536;    // rows of a .xls sheet, the caption row included
constexpr int xlsxSheetRows = 1048576; // rows of a .xlsx sheet, the caption row included
constexpr int progressStep = 1000;     // records between two calls of the progress function
constexpr qint64 xlsxHeldRows = 100000;

// The format a file name asks for by its extension (.xls or .xlsx, any letter case).
std::optional<Format> formatOf(const QString &path);

// Writes the table to path. The file is written under a temporary name in the same folder and
// renamed when complete, so a cancelled or failed export leaves no file under the chosen name
// and an existing file there is replaced only by a complete new one.
Result write(const QString &path, const Table &table, Format format, const Progress &progress = {});

// As above, the format chosen by the extension; another extension is refused.
Result write(const QString &path, const Table &table, const Progress &progress = {});

// The spreadsheet serial number of a date (days since 30.12.1899, in the 1900 date system with
// its fictitious 29.02.1900) and of a moment; nullopt before 01.01.1900, which a sheet cannot
// hold as a date.
std::optional<double> serialOf(const QDate &date);
std::optional<double> serialOf(const QDateTime &moment);
double serialOf(const QTime &time); // the fraction of a day

// A synthetic list of the width of the widest grid (15 columns of every value type), for
// timing: writes rows records to path and returns the time taken in milliseconds, or -1 when
// the file could not be written.
qint64 timeSyntheticExport(const QString &path, Format format, qint64 rows);

} // namespace Spreadsheet
