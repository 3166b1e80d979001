/*
 * Writes a spreadsheet to a .xlsx file through libxlsxwriter, behind the SpreadsheetSink
 * interface. The constructor opens the workbook and prepares the bold caption format and the date
 * and time formats. beginSheet adds a worksheet and writes the captions into row 0, writeRow
 * writes typed cells, and endSheet sets column widths from the widest cell seen. finish closes the
 * workbook, which writes the file; abandon, also run by the destructor, frees a workbook that was
 * never closed, and failures leave a message in reason_.
 */
#include "core/XlsxBook.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <vector>

#include <xlsxwriter.h>

namespace {

// Gives an empty string for success; both file-creation errors share the folder message, and any
// other code gets the library's own text appended.
QString failureOf(lxw_error error)
{
    switch (error) {
    case LXW_NO_ERROR:
        return {};
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("Bellek yetersiz.");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("Klasöre yazılamıyor: klasör yok ya da yazma izni yok.");
    default:
        return QStringLiteral("Dosya yazılırken hata oluştu; diskte yeterli boş yer olmayabilir (%1).")
            .arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

class XlsxBook final : public SpreadsheetSink {
public:
    // The encoded path and folder are kept in members, so the pointers handed to the library stay
    // valid for the object's whole life.
    XlsxBook(const QString &path, const QString &tempFolder, bool streaming)
        : path_(QFile::encodeName(path)), tempFolder_(QFile::encodeName(tempFolder))
    {
        lxw_workbook_options options{};
        options.constant_memory = streaming ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = tempFolder_.data();
        options.use_zip64 = LXW_FALSE;
        book_ = workbook_new_opt(path_.constData(), &options);
        // With no book, beginSheet and finish return false at once.
        if (!book_) {
            reason_ = failureOf(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        caption_ = workbook_add_format(book_);
        format_set_bold(caption_);
        date_ = numberFormat("dd.mm.yyyy");
        time_ = numberFormat("hh:mm:ss");
        dateTime_ = numberFormat("dd.mm.yyyy hh:mm:ss");
    }
    ~XlsxBook() override { abandon(); }

    int sheetRows() const override { return Spreadsheet::xlsxSheetRows; }
    int maxColumns() const override { return 16384; }

    bool beginSheet(const QString &name, const QStringList &captions) override
    {
        if (!book_) return false;
        sheet_ = workbook_add_worksheet(book_, name.toUtf8().constData());
        if (!sheet_) {
            reason_ = failureOf(LXW_ERROR_CREATING_TMPFILE);
            return false;
        }
        // columns_ bounds both writeRow and widths_: values beyond the captions' count are
        // dropped.
        columns_ = int(captions.size());
        widths_.assign(size_t(columns_), 0);
        for (int c = 0; c < columns_; ++c) {
            SheetCell cell;
            cell.kind = SheetCell::Text;
            cell.text = captions.at(c);
            // A caption's width is its character count, the starting point for the column's width
            // in endSheet.
            cell.width = int(cell.text.size());
            if (!writeCell(0, c, cell, caption_)) return false;
        }
        return true;
    }

    bool writeRow(int row, const Spreadsheet::Row &values) override
    {
        const int n = std::min(columns_, int(values.size()));
        for (int c = 0; c < n; ++c) {
            // Empty cells are skipped, so no blank cell is written.
            const SheetCell cell = sheetCell(values.at(c));
            if (cell.kind != SheetCell::Empty && !writeCell(row, c, cell, nullptr)) return false;
        }
        return true;
    }

    bool endSheet() override
    {
        for (int c = 0; c < columns_; ++c) {
            // Two characters of margin, kept between 6 and 60: a widest cell of 3 gives 5, raised
            // to 6; one of 70 gives 72, cut to 60.
            const double chars = std::clamp(widths_[size_t(c)] + 2, 6, 60);
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), chars, nullptr);
        }
        return true;
    }

    bool finish() override
    {
        if (!book_) return false;
        // Closing writes the file and releases the book, so book_ is cleared to keep abandon from
        // freeing it again.
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        reason_ = failureOf(error);
        return error == LXW_NO_ERROR;
    }

    void abandon() override
    {
        if (book_) lxw_workbook_free(book_);
        book_ = nullptr;
    }

private:
    lxw_format *numberFormat(const char *code)
    {
        lxw_format *f = workbook_add_format(book_);
        format_set_num_format(f, code);
        return f;
    }

    lxw_format *amountFormat(int scale)
    {
        // The reference inserts a null entry on the first lookup, so each scale gets exactly one
        // format; scale 2 gives "#,##0.00".
        lxw_format *&f = amounts_[scale];
        if (!f) {
            const QByteArray code = "#,##0." + QByteArray(scale, '0');
            f = numberFormat(code.constData());
        }
        return f;
    }

    bool writeCell(int row, int col, const SheetCell &cell, lxw_format *format)
    {
        // Every written cell widens its column's record, even when the write then fails.
        int &width = widths_[size_t(col)];
        width = std::max(width, cell.width);
        lxw_error error = LXW_NO_ERROR;
        const lxw_row_t r = lxw_row_t(row);
        const lxw_col_t c = lxw_col_t(col);
        switch (cell.kind) {
        case SheetCell::Empty:
            break;
        case SheetCell::Text:
            // An empty text writes nothing, leaving the cell blank.
            if (!cell.text.isEmpty())
                error = worksheet_write_string(sheet_, r, c, cell.text.toUtf8().constData(), format);
            break;
        case SheetCell::Bool:
            error = worksheet_write_boolean(sheet_, r, c, cell.number != 0, format);
            break;
        case SheetCell::Integer:
        case SheetCell::Number:
            error = worksheet_write_number(sheet_, r, c, cell.number, format);
            break;
        case SheetCell::Amount:
            error =
                worksheet_write_number(sheet_, r, c, cell.number, cell.scale > 0 ? amountFormat(cell.scale) : format);
            break;
        case SheetCell::Date:
            // Date and time cells always take their own format and ignore the one passed in.
            error = worksheet_write_number(sheet_, r, c, cell.number, date_);
            break;
        case SheetCell::Time:
            error = worksheet_write_number(sheet_, r, c, cell.number, time_);
            break;
        case SheetCell::DateTime:
            error = worksheet_write_number(sheet_, r, c, cell.number, dateTime_);
            break;
        }
        // reason_ changes only on failure, so an earlier message is not cleared by a later
        // success.
        if (error != LXW_NO_ERROR) reason_ = failureOf(error);
        return error == LXW_NO_ERROR;
    }

    QByteArray path_;
    QByteArray tempFolder_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *caption_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_format *time_ = nullptr;
    lxw_format *dateTime_ = nullptr;
    QHash<int, lxw_format *> amounts_;
    int columns_ = 0;
    std::vector<int> widths_;
};

} // namespace

std::unique_ptr<SpreadsheetSink> makeXlsxBook(const QString &path, const QString &tempFolder, bool streaming)
{
    return std::make_unique<XlsxBook>(path, tempFolder, streaming);
}
