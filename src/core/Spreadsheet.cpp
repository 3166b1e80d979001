/*
 * Turns a table pulled row by row into a .xls or .xlsx file. sheetCell maps each QVariant to a
 * cell kind with a serial number or text and an estimated display width. writeBook drives a
 * SpreadsheetSink (the xls or xlsx book) sheet by sheet; when a sheet's row count is reached, a
 * new sheet named Sayfa2, Sayfa3 and so on starts with the captions again. Replacement lets the
 * result appear under the chosen name only once it is complete. Failures become Turkish messages
 * that name the file, and a free-space check decides when a full disk is blamed.
 */
#include "core/Spreadsheet.h"

#include "core/Decimal.h"
#include "core/FaultText.h"
#include "core/Formats.h"
#include "core/Memory.h"
#include "core/SpreadsheetSink.h"
#include "core/XlsBook.h"
#include "core/XlsxBook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <cerrno>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// Both a text value and the text fallback for other types are cut to their first 32767 characters
// in sheetCell.
constexpr qsizetype maxCellChars = 32767; // what a spreadsheet cell holds

// Counts the characters of the whole part, a minus sign included, capped at 20 for huge values.
// For -123.4, n starts at 2, then 123.4 and 12.34 each add one, giving 4 for "-123"; 0.5 gives 1.
int digitsOf(double value)
{
    int n = value < 0 ? 2 : 1;
    for (double v = std::fabs(value); v >= 10 && n < 20; v /= 10) ++n;
    return n;
}

QString sheetName(int number) { return QStringLiteral("Sayfa%1").arg(number); }

// The full path goes on the first line and the reason on the second, so every message names the
// file.
QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 dosyası yazılamadı.\n%2").arg(path, reason);
}

// A file that takes the place of target only when it is complete: written under a temporary
// name in the target's folder, renamed over the target, and removed if it is never finished.
class Replacement {
public:
    // The temporary name is "." plus the target's file name plus six random characters, in the
    // target's own folder, so the final rename never leaves that folder.
    explicit Replacement(const QString &target)
        : target_(target), temp_(QDir(QFileInfo(target).absolutePath())
                                     .filePath(QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())))
    {}

    bool open() { return temp_.open(); }
    QTemporaryFile &file() { return temp_; }
    QString tempPath() const { return temp_.fileName(); }

    // Renames the finished file over the target; the target keeps its permissions if it existed.
    bool commit(QString *reason)
    {
        // Closing first flushes everything written before permissions are set and the name
        // changes.
        temp_.close();
        const QFileInfo old(target_);
        // A new file gets read and write for the owner and read for group and others.
        temp_.setPermissions(old.exists() ? old.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther);
        std::error_code ec;
        // The error_code overload reports failure in ec instead of throwing; an existing target is
        // replaced.
        std::filesystem::rename(QFile::encodeName(temp_.fileName()).toStdString(),
                                QFile::encodeName(target_).toStdString(), ec);
        if (ec) {
            *reason = QStringLiteral("Dosya yerine konamadı; başka bir programda açık olabilir (%1).")
                          .arg(QString::fromLocal8Bit(ec.message()));
            return false;
        }
        // After the rename the temporary name no longer exists, so the destructor must not remove
        // by it. On a failed commit autoRemove stays on and the unfinished file is removed when
        // Replacement is destroyed.
        temp_.setAutoRemove(false);
        return true;
    }

private:
    QString target_;
    QTemporaryFile temp_;
};

const QString folderFailure = QStringLiteral("Klasöre yazılamıyor: klasör yok ya da yazma izni yok.");
const QString diskFull = QStringLiteral("Diskte yeterli boş yer yok.");
// 1 MiB.
constexpr qint64 fullDisk = 1 << 20; // free bytes below which a failed write is put down to a full disk

} // namespace

SheetCell sheetCell(const QVariant &value)
{
    SheetCell cell;
    // A null value stays Empty with width 0, so no record is written for it.
    if (value.isNull()) return cell;
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::QString:
        cell.kind = SheetCell::Text;
        cell.text = value.toString().left(maxCellChars);
        cell.width = int(cell.text.size());
        return cell;
    case QMetaType::Bool:
        cell.kind = SheetCell::Bool;
        cell.number = value.toBool() ? 1 : 0;
        // The width of the longer shown value, "FALSE".
        cell.width = 5;
        return cell;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        cell.kind = SheetCell::Integer;
        cell.number = value.toDouble();
        cell.width = digitsOf(cell.number);
        return cell;
    case QMetaType::Double:
    case QMetaType::Float:
        cell.number = value.toDouble();
        // NaN and infinity keep the Empty kind, so the cell is left blank even though number was
        // set.
        if (!std::isfinite(cell.number)) return cell;
        cell.kind = SheetCell::Number;
        // The extra 4 allows for the point and some decimals.
        cell.width = digitsOf(cell.number) + 4;
        return cell;
    case QMetaType::QDate:
        // A date before 01.01.1900 or after 9999 gets no serial and falls through to the text
        // fallback below.
        if (const auto serial = Spreadsheet::serialOf(value.toDate())) {
            cell.kind = SheetCell::Date;
            cell.number = *serial;
            cell.width = 10;
            return cell;
        }
        break;
    case QMetaType::QTime:
        if (value.toTime().isValid()) {
            cell.kind = SheetCell::Time;
            cell.number = Spreadsheet::serialOf(value.toTime());
            cell.width = 8;
            return cell;
        }
        // An invalid time becomes an empty cell, not text.
        return cell;
    case QMetaType::QDateTime:
        if (const auto serial = Spreadsheet::serialOf(value.toDateTime())) {
            cell.kind = SheetCell::DateTime;
            cell.number = *serial;
            cell.width = 19;
            return cell;
        }
        break;
    default:
        // Decimal is a user type with no fixed id, so it is recognised here by comparing meta
        // types.
        if (value.metaType() == QMetaType::fromType<Decimal>()) {
            const Decimal d = value.value<Decimal>();
            cell.kind = SheetCell::Amount;
            cell.number = d.toDouble();
            cell.scale = d.scale;
            const int whole = digitsOf(cell.number);
            // Adds digits, group separators and decimals: 1250.50 with scale 2 gives whole 4, one
            // separator and 3 for ".50", so 8, the length of "1,250.50".
            cell.width = whole + (whole - 1) / 3 + (d.scale ? d.scale + 1 : 0);
            return cell;
        }
        break;
    }
    // Anything else, and a date a sheet cannot hold, is written as its text.
    cell.text = Formats::text(value).left(maxCellChars);
    // A value whose text is empty stays an Empty cell.
    if (!cell.text.isEmpty()) cell.kind = SheetCell::Text;
    cell.width = int(cell.text.size());
    return cell;
}

QString writeFailure(const QFileDevice &device)
{
    // errno is read before anything else, since the calls below may change it.
    const int osError = errno; // as the failing write left it
    switch (device.error()) {
    // A resource error is always taken for a full disk; open and permission errors for a missing
    // or read-only folder.
    case QFileDevice::ResourceError:
        return diskFull;
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return folderFailure;
    default:
        // Other errors are explained from the device, its folder and the saved errno.
        return FaultText::reason(device, QFileInfo(device.fileName()).absolutePath(), osError);
    }
}

namespace Spreadsheet {

std::optional<Format> formatOf(const QString &path)
{
    // Compared lower-cased: "Liste.XLSX" gives Xlsx, while ".ods" or no extension gives nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls")) return Format::Xls;
    if (suffix == QLatin1String("xlsx")) return Format::Xlsx;
    return std::nullopt;
}

std::optional<double> serialOf(const QDate &date)
{
    static const QDate first(1900, 1, 1), leapBug(1900, 3, 1), epoch(1899, 12, 30);
    if (!date.isValid() || date < first || date.year() > 9999) return std::nullopt;
    // Spreadsheets count a 29.02.1900 that never was: before March the count is one less.
    const qint64 days = epoch.daysTo(date) - (date < leapBug ? 1 : 0);
    return double(days);
}

// 12:00 gives 43,200,000 / 86,400,000 = 0.5; an invalid time gives 0.
double serialOf(const QTime &time) { return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0; }

std::optional<double> serialOf(const QDateTime &moment)
{
    if (!moment.isValid()) return std::nullopt;
    const auto day = serialOf(moment.date());
    if (!day) return std::nullopt;
    // The time fraction is added to the day's serial: 01.01.1900 18:00 gives 1.75. A date a sheet
    // cannot hold makes the whole moment nullopt.
    return *day + serialOf(moment.time());
}

Result write(const QString &path, const Table &table, const Progress &progress)
{
    if (const auto format = formatOf(path)) return write(path, table, *format, progress);
    // Refused without touching the disk: ok and cancelled stay false, rows and sheets 0, and the
    // error names the full path.
    Result result;
    result.path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    result.error = failure(result.path, QStringLiteral("Dosya uzantısı .xls ya da .xlsx olmalı."));
    return result;
}

namespace {

// Order of work: open the temporary target, create the book, check the column count, begin the
// first sheet, then pull and write rows, starting a new sheet when one is full. After the last row
// it ends the sheet, finishes the book and commits. Every early return leaves the Replacement
// uncommitted, so its destructor removes the temporary file.
Result writeBook(const QString &path, const Table &table, Format format, const Progress &progress)
{
    Result result;
    result.path = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const auto fail = [&](const QString &reason) {
        result.error = failure(result.path, reason);
        return result;
    };

    Replacement target(path);
    if (!target.open()) return fail(folderFailure);
    std::unique_ptr<QTemporaryFile> spill;
    std::unique_ptr<SpreadsheetSink> book;
    if (format == Format::Xls) {
        // The .xls book keeps finished sheets in a second temporary file beside the first. It is
        // opened before any row so that an unwritable folder fails at once.
        spill = std::make_unique<QTemporaryFile>(target.tempPath() + QStringLiteral(".XXXXXX"));
        if (!spill->open()) return fail(folderFailure);
        book = makeXlsBook(target.file(), *spill);
    } else {
        // The QTemporaryFile still owns the name and removes it on failure, although the xlsx
        // library writes the file.
        target.file().close(); // the library writes the file itself, under the name kept here
        // The last flag is true only for lists known to exceed 100,000 records; an unknown count
        // (-1) never qualifies.
        book = makeXlsxBook(target.tempPath(), QFileInfo(path).absolutePath(), table.expectedRows > xlsxHeldRows);
    }
    // Checked before any row is written: for example 300 captions are too many for a .xls sheet of
    // 256 columns.
    if (table.captions.size() > book->maxColumns())
        return fail(QStringLiteral("Liste bu dosya türünün alabileceğinden çok sütun içeriyor (en çok %1).")
                        .arg(book->maxColumns()));

    const auto stop = [&] {
        book->abandon();
        // A full disk shows in many ways (a short write, a zip error); the free space tells.
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        // Below 1 MiB free the disk is blamed whatever the book reports; otherwise the book's own
        // reason is used.
        return fail(disk.isValid() && disk.bytesAvailable() < fullDisk ? diskFull : book->reason());
    };
    int row = 1;
    // result.sheets is raised before each sheet is begun, so the first is Sayfa1 and the count
    // equals the sheets started.
    if (!book->beginSheet(sheetName(++result.sheets), table.captions)) return stop();
    Row values;
    while (table.rows && table.rows(values)) {
        // row is the next row of the current sheet, and row 0 holds the captions. Reaching
        // sheetRows means rows 1 to sheetRows - 1 are full: on .xls the 65,536th record opens
        // Sayfa2 and lands on its row 1.
        if (row == book->sheetRows()) {
            if (!book->endSheet() || !book->beginSheet(sheetName(++result.sheets), table.captions)) return stop();
            row = 1;
        }
        if (!book->writeRow(row++, values)) return stop();
        // The source fills the same Row each time, so it is emptied before the next call.
        values.clear();
        // Progress is asked after records 1000, 2000 and so on; with no progress function the
        // export never cancels. On cancel nothing is committed, and the temporary files are
        // removed as the locals are destroyed.
        if (++result.rows % progressStep == 0 && progress && !progress(result.rows)) {
            book->abandon();
            result.cancelled = true;
            return result;
        }
    }
    if (!book->endSheet() || !book->finish()) return stop();
    // The spill file is removed before the commit; it is no longer needed once finish has copied
    // it.
    spill.reset();
    QString reason;
    if (!target.commit(&reason)) return fail(reason);
    result.ok = true;
    return result;
}

} // namespace

Result write(const QString &path, const Table &table, Format format, const Progress &progress)
{
    Result result = writeBook(path, table, format, progress);
    // Runs after writeBook has returned, when the book and its buffers have already been
    // destroyed.
    Memory::releaseFreed();
    return result;
}

qint64 timeSyntheticExport(const QString &path, Format format, qint64 rows)
{
    // Registered before any Decimal is placed in a QVariant below.
    Decimal::registerType();
    const QStringList captions = {
        QStringLiteral("Oda No"),       QStringLiteral("Adı"),         QStringLiteral("Soyadı"),
        QStringLiteral("Baba Adı"),     QStringLiteral("Ana Adı"),     QStringLiteral("Doğum Yeri"),
        QStringLiteral("Doğum Tarihi"), QStringLiteral("Uyruğu"),      QStringLiteral("Kimlik No"),
        QStringLiteral("Geliş Tarihi"), QStringLiteral("Geliş Saati"), QStringLiteral("Ayrılış Tarihi"),
        QStringLiteral("Ücret"),        QStringLiteral("Kişi Sayısı"), QStringLiteral("İkamet Adresi"),
    };
    const QStringList names = {QStringLiteral("Şükrü"), QStringLiteral("Ayşe"), QStringLiteral("İbrahim"),
                               QStringLiteral("Gülşen"), QStringLiteral("Oğuz")};
    const QStringList surnames = {QStringLiteral("IŞIK"), QStringLiteral("YILDIZ"), QStringLiteral("ÇELİK"),
                                  QStringLiteral("ÖZTÜRK"), QStringLiteral("AĞAOĞLU")};
    const QDate day(2026, 1, 1);
    qint64 n = 0;
    Table table{captions,
                [&](Row &row) {
                    if (n == rows) return false;
                    // i cycles through 0 to 999, so most columns repeat every 1000 records. The
                    // Kimlik No uses n after the increment and differs for each record.
                    const int i = int(n++ % 1000);
                    row = {QString::number(100 + i % 400),
                           names.at(i % 5),
                           surnames.at((i / 5) % 5),
                           names.at((i + 1) % 5),
                           names.at((i + 2) % 5),
                           QStringLiteral("İSTANBUL"),
                           day.addDays(-10000 - i),
                           QStringLiteral("TC"),
                           QString::number(10000000000LL + n * 37),
                           day.addDays(i % 365),
                           QTime(i % 24, i % 60, 0),
                           day.addDays(i % 365 + 3),
                           QVariant::fromValue(Decimal{qint64(125050 + i), 2}),
                           i % 4 + 1,
                           QStringLiteral("Atatürk Cad. No: %1 Çankaya / ANKARA").arg(i)};
                    return true;
                },
                rows};
    QElapsedTimer timer;
    timer.start();
    const Result result = write(path, table, format);
    // Only a complete file counts; a failure or cancellation gives -1.
    return result.ok ? timer.elapsed() : -1;
}

} // namespace Spreadsheet
