/*
 * Copies a range of spreadsheet rows into the guest table through one prepared insert, inside the
 * savepoint EXCEL_AKTARIM. Cells are bound in the order of targets(). A failed check on a cell or
 * row throws a local Failure that carries a Turkish message. The single handler then rolls back to
 * the savepoint, so the range is stored whole or not at all. The savepoint is released only after
 * the last row. The progress callback is asked every 100 rows and can cancel.
 */
#include "notify/SheetImport.h"

#include "core/Clock.h"
#include "data/EngineFault.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/queries/ImportQueries.h"

#include <QDate>
#include <QStringEncoder>

const QStringList &SheetImportColumns::targets()
{
    // This order is the order of SheetImportColumns::columns and of the dialog's spin boxes: 13
    // names for the 13 default entries.
    static const QStringList columns = {
        QStringLiteral("UYRUK"),        QStringLiteral("CINSIYET"),   QStringLiteral("KIMLIKBELGESITURU"),
        QStringLiteral("SERINO"),       QStringLiteral("TCKIMLIKNO"), QStringLiteral("ADI"),
        QStringLiteral("SOYADI"),       QStringLiteral("BABAADI"),    QStringLiteral("ANAADI"),
        QStringLiteral("DOGUMTARIHI"),  QStringLiteral("NUFKAYIL"),   QStringLiteral("NUFKAYILCE"),
        QStringLiteral("IKAMETADRESI"),
    };
    return columns;
}

namespace {
// Carries a message for the user out of the nested loops to the one rollback point.
class Failure {
public:
    explicit Failure(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

bool fitsWin1254(const QString &text)
{
    QStringEncoder encoder("windows-1254");
    // Empty text counts as fitting, and so does any text when the codec is unavailable; an import
    // is not refused only because the codec is missing.
    if (text.isEmpty() || !encoder.isValid()) return true;
    const QByteArray bytes = encoder.encode(text);
    // After encode, hasError reports a character that the code page cannot hold.
    return !encoder.hasError();
}
} // namespace

SheetImportResult SheetImport::run(const SheetCells &sheet, const SheetImportColumns &map, const Progress &progress)
{
    SheetImportResult r;
    // A first row below 1 means no range was chosen; the message is the one the dialog shows.
    if (map.firstRow < 1) {
        r.error = QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !");
        return r;
    }
    if (map.lastRow < map.firstRow) {
        r.error = QStringLiteral("Bitiş satırı (%1) başlangıç satırından (%2) önce: aktarılacak satır yok.")
                      .arg(map.lastRow)
                      .arg(map.firstRow);
        return r;
    }
    const QStringList &targets = SheetImportColumns::targets();
    // The rows are inclusive, so firstRow 2 and lastRow 101 give 100.
    const int total = map.lastRow - map.firstRow + 1;
    fb::exec(m_tr, QStringLiteral("SAVEPOINT EXCEL_AKTARIM"));
    try {
        fb::Statement insert(m_tr, ImportQueries::insertSheetGuest);
        for (int row = map.firstRow; row <= map.lastRow; ++row) {
            const int done = row - map.firstRow;
            // Progress is asked at done = 0, 100, 200 and so on. A false answer cancels, and the
            // rollback takes back the rows already inserted.
            if (progress && done % 100 == 0 && !progress(done, total)) {
                r.cancelled = true;
                throw Failure(QStringLiteral("Aktarım iptal edildi; hiçbir satır aktarılmadı."));
            }
            for (int f = 0; f < targets.size(); ++f) {
                // A field past the end of a short list counts as not taken, like -1.
                const int column = f < map.columns.size() ? map.columns.at(f) : -1;
                QVariant value;
                // value stays an empty QVariant for an unmapped or empty cell, so the field is
                // stored as null.
                if (column >= 1) {
                    const SheetCells::Cell cell = sheet.cell(row, column);
                    if (cell.error)
                        throw Failure(
                            QStringLiteral("%1. satır, %2. kolon: hücrede formül hatası var.").arg(row).arg(column));
                    if (!fitsWin1254(cell.text))
                        throw Failure(QStringLiteral("%1. satır, %2. kolon: veritabanının karakter kümesinde (WIN1254) "
                                                     "bulunmayan bir karakter var.")
                                          .arg(row)
                                          .arg(column));
                    // A birth date must parse with the format dd.MM.yyyy and fall between 1900 and
                    // one year after today; an empty cell stays null.
                    if (targets.at(f) == QLatin1String("DOGUMTARIHI")) {
                        const QString text = cell.text.trimmed();
                        if (!text.isEmpty()) {
                            const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
                            // A day that exists but no birth can have (31.12.9999) is refused too.
                            if (!d.isValid() || d.year() < 1900 || d > Clock::today().addYears(1))
                                throw Failure(QStringLiteral("%1. satır, %2. kolon: \"%3\" geçerli bir tarih değil "
                                                             "(GG.AA.YYYY olmalı).")
                                                  .arg(row)
                                                  .arg(column)
                                                  .arg(cell.text));
                            value = d;
                        }
                    } else if (!cell.text.isEmpty()) {
                        value = cell.text;
                    }
                }
                // Every target is bound on each row, so no value from the previous row stays
                // bound.
                insert.setParam(targets.at(f), value);
            }
            try {
                insert.execute();
            } catch (const fb::Error &e) {
                // A value longer than its column: said in Turkish, without the engine's English.
                if (e.sqlState() == QLatin1String("22001"))
                    throw Failure(QStringLiteral("%1. satır aktarılamadı: bir hücredeki metin, kaydedileceği alana "
                                                 "sığmayacak kadar uzun.")
                                      .arg(row));
                throw Failure(QStringLiteral("%1. satır aktarılamadı:\n%2").arg(row).arg(EngineFault::message(e)));
            }
            ++r.imported;
        }
        // The final call reports completion, and its answer is ignored.
        if (progress) progress(total, total);
    } catch (const Failure &f) {
        fb::exec(m_tr, QStringLiteral("ROLLBACK TO SAVEPOINT EXCEL_AKTARIM"));
        // A cancellation's text already says that no row was taken over, so the extra line is
        // added only for other failures.
        r.error = f.text() + (r.cancelled ? QString() : QStringLiteral("\nHiçbir satır aktarılmadı."));
        // imported is reset because the rolled-back rows are no longer stored.
        r.imported = 0;
        return r;
    } catch (const fb::Error &e) {
        fb::exec(m_tr, QStringLiteral("ROLLBACK TO SAVEPOINT EXCEL_AKTARIM"));
        r.error = EngineFault::message(e) + QStringLiteral("\nHiçbir satır aktarılmadı.");
        r.imported = 0;
        return r;
    }
    // Only a full pass releases the savepoint, which leaves the rows in the transaction for the
    // caller to commit.
    fb::exec(m_tr, QStringLiteral("RELEASE SAVEPOINT EXCEL_AKTARIM"));
    r.ok = true;
    return r;
}
