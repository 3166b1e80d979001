/*
 * Writes tables with Spreadsheet::write in both .xls and .xlsx form, then reads each file back
 * through the Book interface, so one test body checks both formats: freexl reads .xls and orcus
 * reads .xlsx. The orcus side fills an XlsxFactory whose parts are linked by index. A cell holds a
 * shared-string index and a cell-format index, the cell format maps to a number format id, and
 * that id maps to a format code. XlsxBook uses that code to turn numbers back into dates and
 * times. Further tests cover long lists split over sheets, streamed .xlsx output, cancellation and
 * failure without stray files, and the date serial numbers.
 */
#include <QtTest>

#include "TestSupport.h"
#include "core/Decimal.h"
#include "core/Spreadsheet.h"

#include <QTemporaryDir>

#include <freexl.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <map>
#include <memory>
#include <vector>

using Spreadsheet::Format;

namespace {

// A workbook read back by an independent reader: each cell as a QString, a double, a QDate, a
// QTime, a QDateTime or null, as the reader sees its type.
class Book {
public:
    virtual ~Book() = default;
    virtual int sheets() const = 0;
    virtual QString sheetName(int sheet) const = 0;
    virtual int rows(int sheet) const = 0;
    // Gives the cell in the type the reader reports; both readers return numbers as double, so an
    // integer written as 3 compares equal to 3.0, and a cell without a value is a null QVariant.
    virtual QVariant cell(int sheet, int row, int col) const = 0;
    virtual QString numberFormat(int sheet, int row, int col) const = 0; // empty where the reader does not tell
};

// Reads .xls through freexl, which answers about one active worksheet at a time, so each per-sheet
// query selects its sheet first; ok tells whether the file opened, and readBack returns no book
// when it did not.
class XlsBook : public Book {
public:
    explicit XlsBook(const QString &path)
    {
        ok = freexl_open(QFile::encodeName(path).constData(), &handle_) == FREEXL_OK;
    }
    ~XlsBook() override { freexl_close(handle_); }
    bool ok = false;

    int sheets() const override
    {
        unsigned int n = 0;
        freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &n);
        return int(n);
    }
    QString sheetName(int sheet) const override
    {
        const char *name = nullptr;
        freexl_get_worksheet_name(handle_, quint16(sheet), &name);
        return QString::fromUtf8(name);
    }
    int rows(int sheet) const override
    {
        select(sheet);
        unsigned int rows = 0;
        unsigned short cols = 0;
        // Only the row count is used; it includes the caption row, so a table of three records
        // reports 4.
        freexl_worksheet_dimensions(handle_, &rows, &cols);
        return int(rows);
    }
    QVariant cell(int sheet, int row, int col) const override
    {
        select(sheet);
        FreeXL_CellValue v;
        // A failed lookup yields the text "?", which matches no expected value, so the comparison
        // fails instead of passing on a null.
        if (freexl_get_cell_value(handle_, unsigned(row), quint16(col), &v) != FREEXL_OK) return QStringLiteral("?");
        const auto text = [&] { return QString::fromUtf8(v.value.text_value); };
        switch (v.type) {
        // Integers are widened to double so that both readers give numbers the same type.
        case FREEXL_CELL_INT:
            return double(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return v.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return text();
        // freexl gives date and time cells as text, so they are parsed back into Qt types; a
        // datetime has a space between its date and its time, hence the explicit pattern.
        case FREEXL_CELL_DATE:
            return QDate::fromString(text(), Qt::ISODate);
        case FREEXL_CELL_TIME:
            return QTime::fromString(text(), Qt::ISODate);
        case FREEXL_CELL_DATETIME:
            return QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        default:
            return {};
        }
    }
    // freexl hands over no format codes here, so the format checks run for .xlsx only.
    QString numberFormat(int, int, int) const override { return {}; }

private:
    // Remembers the active sheet so that repeated reads on one sheet skip the library call;
    // selected_ is mutable because the queries are const.
    void select(int sheet) const
    {
        if (sheet != selected_) freexl_select_active_worksheet(handle_, quint16(sheet));
        selected_ = sheet;
    }
    const void *handle_ = nullptr;
    mutable int selected_ = -1;
};

// What the .xlsx reader hands over: the cells with their shared string, number or truth value
// and their cell format, the cell formats' number formats, and the number format codes.
namespace ss = orcus::spreadsheet;

// One cell as orcus reports it: kind says whether number holds the value (booleans as 1 or 0) or
// string does (an index into XlsxStrings::strings); xf indexes XlsxStyles::xfFormats.
struct XlsxCell {
    enum Kind { String, Number, Bool } kind = Number;
    double number = 0;
    size_t string = 0;
    size_t xf = 0;
};

// Collects shared strings in arrival order, and the returned index is the position in strings,
// which is what cells store. add does not look for an equal earlier string, so a repeat gets its
// own index. Rich-text runs lose their formatting: their texts are joined in segments_ and
// committed as one string.
class XlsxStrings : public ss::iface::import_shared_strings {
public:
    std::vector<std::string> strings;
    size_t append(std::string_view s) override
    {
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += s; }
    // Commits the joined runs and clears the buffer, so the next rich string starts empty.
    size_t commit_segments() override
    {
        const size_t index = append(segments_);
        segments_.clear();
        return index;
    }

private:
    std::string segments_;
};

// Keeps only what leads from a cell to its number format code and drops every other style
// callback. commit_cell_xf returns the position in xfFormats, and XlsxBook::numberFormat uses that
// position to look up a cell's xf.
class XlsxStyles : public ss::iface::import_styles {
public:
    std::map<size_t, std::string> formatCodes; // number format id -> code
    std::vector<size_t> xfFormats;             // cell format -> number format id

    void set_number_format_identifier(size_t id) override { formatId_ = id; }
    void set_number_format_code(std::string_view s) override { formatCode_ = s; }
    // Stores the code under the id set last; a second code for the same id replaces the first.
    size_t commit_number_format() override
    {
        formatCodes[formatId_] = formatCode_;
        return formatId_;
    }
    void set_xf_number_format(size_t index) override { xfFormat_ = index; }
    // Records the pending number format id for this cell format, then resets it to 0, so a later
    // cell format that sets none gets id 0 instead of its predecessor's.
    size_t commit_cell_xf() override
    {
        xfFormats.push_back(xfFormat_);
        xfFormat_ = 0;
        return xfFormats.size() - 1;
    }
    // Cell style and differential formats are not recorded, but they also reset the pending id so
    // it cannot carry over into the next cell format.
    size_t commit_cell_style_xf() override { return xfFormat_ = 0; }
    size_t commit_dxf() override { return xfFormat_ = 0; }

    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    size_t commit_font() override { return 0; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    size_t commit_fill() override { return 0; }
    void set_border_count(size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override
    {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(size_t) override {}
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return 0; }

private:
    size_t formatId_ = 0;
    std::string formatCode_;
    size_t xfFormat_ = 0;
};

// Stores each cell under its row and column as orcus delivers it; texts that arrive unshared are
// added to the shared table, so every string cell holds an index.
class XlsxSheet : public ss::iface::import_sheet {
public:
    XlsxSheet(std::string_view name, XlsxStrings &strings) : name(name), strings_(strings) {}
    std::string name;
    // Zero-based keys, with row 0 as the caption row.
    std::map<std::pair<int, int>, XlsxCell> cells;
    // One more than the highest row index seen, which is the row count including the captions.
    int rows = 0;

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        set_string(row, col, strings_.append(s));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        XlsxCell &c = at(row, col);
        c.kind = XlsxCell::String;
        c.string = index;
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        XlsxCell &c = at(row, col);
        c.kind = XlsxCell::Number;
        c.number = value;
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        XlsxCell &c = at(row, col);
        c.kind = XlsxCell::Bool;
        // A truth value keeps 1 or 0 in number, and kind Bool makes XlsxBook return it as a bool.
        c.number = value;
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        // Seconds are rounded to milliseconds, and the value becomes days from 1899-12-30 plus the
        // fraction of the day; for example, 2026-03-14 22:15:30 gives 46095 + 80130/86400 ≈
        // 46095.9274.
        const QDateTime t(QDate(year, month, day), QTime(hour, minute).addMSecs(qRound64(second * 1000)));
        set_value(row, col,
                  double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0);
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override { at(row, col).xf = xf; }
    // Range formats are ignored, so only formats set cell by cell reach numberFormat.
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    // Reports the full .xlsx grid of 1048576 rows by 16384 columns.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    XlsxCell &at(ss::row_t row, ss::col_t col)
    {
        // Creates the cell on first touch with kind Number and xf 0, and raises rows to cover it.
        rows = std::max(rows, int(row) + 1);
        return cells[{int(row), int(col)}];
    }
    XlsxStrings &strings_;
};

// A1 references, as the sheet's dimension names its range.
class XlsxReferences : public ss::iface::import_reference_resolver {
public:
    // Letters build a zero-based column in bijective base 26, starting from -1, so "A" gives 0,
    // "Z" gives 25 and "AA" gives (0+1)*26+0 = 26. The digits after the letters, less one, give
    // the zero-based row, so "C5" resolves to column 2, row 4. The sheet is always 0.
    ss::src_address_t resolve_address(std::string_view address) override
    {
        ss::src_address_t a{0, -1, -1};
        size_t i = 0;
        for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])); ++i)
            a.column = (a.column + 1) * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A');
        a.row = std::atoi(std::string(address.substr(i)).c_str()) - 1;
        return a;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        // Without a colon the range is one cell, whose start and end are the same address.
        const size_t colon = range.find(':');
        const ss::src_address_t first = resolve_address(range.substr(0, colon));
        return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
    }
};

// Gives orcus the parts above and owns the sheets; XlsxBook reads the public members directly once
// loading is done.
class XlsxFactory : public ss::iface::import_factory {
public:
    XlsxReferences references;
    XlsxStrings strings;
    XlsxStyles styles;
    std::vector<std::unique_ptr<XlsxSheet>> sheets;

    ss::iface::import_shared_strings *get_shared_strings() override { return &strings; }
    ss::iface::import_styles *get_styles() override { return &styles; }
    ss::iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &references;
    }
    ss::iface::import_sheet *append_sheet(ss::sheet_t, std::string_view name) override
    {
        // Every sheet shares the one string table so that inline texts get indices in it; sheets
        // keep their file order, so index 0 is the first sheet.
        sheets.push_back(std::make_unique<XlsxSheet>(name, strings));
        return sheets.back().get();
    }
    ss::iface::import_sheet *get_sheet(std::string_view name) override
    {
        // Linear search by name, returning nullptr when no sheet has that name.
        for (auto &s : sheets)
            if (s->name == name) return s.get();
        return nullptr;
    }
    ss::iface::import_sheet *get_sheet(ss::sheet_t index) override
    {
        // Negative or out-of-range indices give nullptr.
        return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override {}
};

class XlsxBook : public Book {
public:
    // Loads the whole workbook into f_ during construction; all later queries read from memory.
    explicit XlsxBook(const QString &path)
    {
        orcus::orcus_xlsx loader(&f_);
        loader.read_file(QFile::encodeName(path).toStdString());
    }

    int sheets() const override { return int(f_.sheets.size()); }
    QString sheetName(int sheet) const override { return QString::fromStdString(f_.sheets[size_t(sheet)]->name); }
    int rows(int sheet) const override { return f_.sheets[size_t(sheet)]->rows; }
    // Strings and truth values come straight back. A number becomes a date, a time or both only
    // when its format code contains "yy" or "ss", so "dd.mm.yyyy" yields a QDate while "#,##0.00"
    // leaves a double. For example, 46095.75 is 46095 days plus 64800000 ms, which gives
    // 2026-03-14 at 18:00.
    QVariant cell(int sheet, int row, int col) const override
    {
        const auto &cells = f_.sheets[size_t(sheet)]->cells;
        const auto it = cells.find({row, col});
        if (it == cells.end()) return {};
        const XlsxCell &c = it->second;
        if (c.kind == XlsxCell::String) return QString::fromStdString(f_.strings.strings.at(c.string));
        if (c.kind == XlsxCell::Bool) return c.number != 0;
        const QString format = numberFormat(sheet, row, col);
        const bool date = format.contains(QLatin1String("yy")), time = format.contains(QLatin1String("ss"));
        const qint64 msecs = qRound64(c.number * 86400000.0);
        // serial 60 is the 29.02.1900 that never was
        const QDate day = QDate(1899, 12, 30).addDays(msecs / 86400000 - (msecs < 61 * 86400000LL ? -1 : 0));
        // The rest of the day becomes the clock time, which is midnight for a whole-day serial.
        const QTime clock = QTime::fromMSecsSinceStartOfDay(int(msecs % 86400000));
        if (date && time) return QDateTime(day, clock);
        if (date) return day;
        if (time) return clock;
        return c.number;
    }
    // Follows cell to cell format to number format id to code; returns an empty string when the
    // cell is missing, its xf was never committed, or the id has no code in the file.
    QString numberFormat(int sheet, int row, int col) const override
    {
        const auto &cells = f_.sheets[size_t(sheet)]->cells;
        const auto it = cells.find({row, col});
        if (it == cells.end() || it->second.xf >= f_.styles.xfFormats.size()) return {};
        const auto code = f_.styles.formatCodes.find(f_.styles.xfFormats[it->second.xf]);
        return code == f_.styles.formatCodes.end() ? QString() : QString::fromStdString(code->second);
    }

private:
    XlsxFactory f_;
};

// The .xlsx reader is returned unchecked; only the .xls reader reports a failed open, and then the
// result is nullptr.
std::unique_ptr<Book> readBack(const QString &path, Format format)
{
    if (format == Format::Xlsx) return std::make_unique<XlsxBook>(path);
    auto book = std::make_unique<XlsBook>(path);
    if (!book->ok) return nullptr;
    return book;
}

// Only Xls maps to "xls"; every other format gets "xlsx".
QString extensionOf(Format format) { return format == Format::Xls ? QStringLiteral("xls") : QStringLiteral("xlsx"); }

// A table of count rows, each made by make from its number (from 0).
Spreadsheet::Table table(const QStringList &captions, qint64 count, std::function<Spreadsheet::Row(qint64)> make)
{
    // The counter sits behind a shared pointer because the lambda is not mutable and its copies
    // must advance one position. After count rows the function returns false, which ends the
    // table.
    auto next = std::make_shared<qint64>(0);
    return {captions, [=](Spreadsheet::Row &row) {
                if (*next == count) return false;
                row = make((*next)++);
                return true;
            }};
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which never equals the non-empty earlier
    // contents the tests compare it with.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    // Hidden entries are listed too, so a leftover file whose name starts with a dot still fails
    // the comparison.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

const QString turkishName = QStringLiteral("Şükrü IŞIK ğüöçİı");

} // namespace

// Each test writes into its own QTemporaryDir, which is removed at the end of the test, so each
// folder listing starts from an empty folder.
class TestSpreadsheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Decimal::registerType(); }

    // Shared data function: each test that reuses it runs once per format.
    void formats_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("xls") << Format::Xls;
        QTest::newRow("xlsx") << Format::Xlsx;
    }

    // Every value comes back in its own type, texts with their Turkish letters.
    void valuesReadBackTyped_data() { formats_data(); }
    void valuesReadBackTyped()
    {
        QFETCH(Format, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.") + extensionOf(format));
        const QStringList captions = {
            QStringLiteral("Adı Soyadı"), QStringLiteral("Geliş Tarihi"), QStringLiteral("Ücret"),
            QStringLiteral("Kişi"),       QStringLiteral("Saat"),         QStringLiteral("Kayıt Zamanı"),
            QStringLiteral("Oran"),       QStringLiteral("Not"),          QStringLiteral("Doğum Tarihi")};
        const QString longText = QStringLiteral("Çok uzun adres ") + QString(600, QChar(u'ş'));
        const QList<Spreadsheet::Row> rows = {
            {turkishName, QDate(2026, 3, 14), QVariant::fromValue(Decimal{125050, 2}), 3, QTime(14, 5, 9),
             QDateTime(QDate(2026, 3, 14), QTime(22, 15, 30)), 0.125, longText, QDate(1899, 6, 1)},
            {QStringLiteral("İpek Su"), QVariant(), QVariant::fromValue(Decimal{-7, 0}), qint64(9876543210LL),
             QVariant(), QVariant(), -2.5, longText, QDate(1900, 1, 1)},
            {QStringLiteral("Kısa")}, // the missing values are empty cells
        };
        // The row function indexes rows by the record number that table passes in, 0 to 2.
        const auto result =
            Spreadsheet::write(path, table(captions, rows.size(), [&](qint64 i) { return rows.at(i); }), format);
        QVERIFY2(result.ok, qPrintable(result.error));
        // result.rows counts records without the caption row, while the file itself has 4 rows.
        QCOMPARE(result.rows, 3);
        QCOMPARE(result.sheets, 1);
        // Only the finished file may be in the folder, with no temporary or partial file beside
        // it.
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});

        const auto book = readBack(path, format);
        QVERIFY(book);
        QCOMPARE(book->sheets(), 1);
        QCOMPARE(book->sheetName(0), QStringLiteral("Sayfa1"));
        QCOMPARE(book->rows(0), 4);
        for (int c = 0; c < captions.size(); ++c) QCOMPARE(book->cell(0, 0, c), QVariant(captions.at(c)));

        QCOMPARE(book->cell(0, 1, 0), QVariant(turkishName));
        QCOMPARE(book->cell(0, 1, 1), QVariant(QDate(2026, 3, 14)));
        // Decimal{125050, 2} comes back as the double 1250.50, that is 125050 with two decimal
        // places.
        QCOMPARE(book->cell(0, 1, 2), QVariant(1250.50));
        QCOMPARE(book->cell(0, 1, 3), QVariant(3.0));
        QCOMPARE(book->cell(0, 1, 4), QVariant(QTime(14, 5, 9)));
        QCOMPARE(book->cell(0, 1, 5), QVariant(QDateTime(QDate(2026, 3, 14), QTime(22, 15, 30))));
        QCOMPARE(book->cell(0, 1, 6), QVariant(0.125));
        QCOMPARE(book->cell(0, 1, 7), QVariant(longText));
        QCOMPARE(book->cell(0, 1, 8), QVariant(QStringLiteral("01.06.1899"))); // before the first serial day

        QCOMPARE(book->cell(0, 2, 0), QVariant(QStringLiteral("İpek Su")));
        // A null QVariant in the row becomes an empty cell.
        QCOMPARE(book->cell(0, 2, 1), QVariant());
        QCOMPARE(book->cell(0, 2, 2), QVariant(-7.0));
        // 9876543210 does not fit in 32 bits and still comes back exact as a double.
        QCOMPARE(book->cell(0, 2, 3), QVariant(9876543210.0));
        QCOMPARE(book->cell(0, 2, 6), QVariant(-2.5));
        QCOMPARE(book->cell(0, 2, 7), QVariant(longText));
        QCOMPARE(book->cell(0, 2, 8), QVariant(QDate(1900, 1, 1)));
        QCOMPARE(book->cell(0, 3, 0), QVariant(QStringLiteral("Kısa")));
        QCOMPARE(book->cell(0, 3, 1), QVariant());

        // Only the .xlsx reader knows format codes; these are the codes behind the date and the
        // Decimal of row 1.
        if (format == Format::Xlsx) {
            QCOMPARE(book->numberFormat(0, 1, 1), QStringLiteral("dd.mm.yyyy"));
            QCOMPARE(book->numberFormat(0, 1, 2), QStringLiteral("#,##0.00"));
        }
    }

    // A .xls sheet holds the captions and 65,535 records; the rest go on to further sheets, each
    // with the captions again. Large enough for the container to need more than 109 FAT sectors,
    // with enough long texts for the shared string table to run over several records.
    void longListContinuesOnFurtherSheets_data() { formats_data(); }
    void longListContinuesOnFurtherSheets()
    {
        QFETCH(Format, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("uzun.") + extensionOf(format));
        QStringList captions = {QStringLiteral("Sıra"), QStringLiteral("Geliş")};
        for (int c = 0; c < 3; ++c) captions << QStringLiteral("Sütun %1").arg(c);
        // With 65535 records per .xls sheet, sheet 1 holds 65535 of the 70000 and sheet 2 holds
        // the remaining 4465.
        const qint64 count = 70000;
        const QDate first(2020, 1, 1);
        const auto text = [](qint64 i, int c) {
            if (c == 0 && i % 1000 == 0) // every thousandth a text too long for a cell record of its own
                return QStringLiteral("Uzun %1 😀 ").arg(i) + QString(300 + i / 1000, QChar(u'ğ'));
            return QStringLiteral("Değer %1 ığüşöç").arg(i * 3 + c);
        };
        const auto values = [&](qint64 i) {
            // Column 0 is the record number counted from 1, and column 1 cycles through 2000 days
            // from 2020-01-01.
            Spreadsheet::Row row = {i + 1, first.addDays(i % 2000)};
            for (int c = 0; c < 3; ++c) row << text(i, c);
            return row;
        };
        qint64 lastProgress = 0;
        // The progress callback always returns true, so nothing is cancelled, and its last value
        // must equal the record count.
        const auto result = Spreadsheet::write(path, table(captions, count, values), format, [&](qint64 written) {
            lastProgress = written;
            return true;
        });
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.rows, count);
        QCOMPARE(lastProgress, count);

        const auto book = readBack(path, format);
        QVERIFY(book);
        // A .xlsx sheet takes all 70000 records, so there is one sheet.
        const int perSheet = format == Format::Xls ? 65535 : int(count);
        QCOMPARE(book->sheets(), format == Format::Xls ? 2 : 1);
        QCOMPARE(result.sheets, book->sheets());
        qint64 record = 0;
        for (int s = 0; s < book->sheets(); ++s) {
            QCOMPARE(book->sheetName(s), QStringLiteral("Sayfa%1").arg(s + 1));
            // The last sheet holds what is left: min(65535, 70000 - 65535) = 4465 on sheet 2.
            const int records = int(std::min<qint64>(perSheet, count - record));
            QCOMPARE(book->rows(s), records + 1);
            for (int c = 0; c < captions.size(); ++c) QCOMPARE(book->cell(s, 0, c), QVariant(captions.at(c)));
            // Samples the first, middle and last record of each sheet, plus every record whose
            // overall number is a multiple of 1000, which are the ones with long texts.
            QList<int> samples = {1, records / 2, records};
            // Rounds the sheet's first overall record up to a multiple of 1000: on sheet 2, record
            // 65535 becomes 66000, which is sheet row 66000 - 65535 + 1 = 466.
            for (qint64 i = (record + 999) / 1000 * 1000; i < record + records; i += 1000)
                samples << int(i - record + 1);
            for (const int r : samples) {
                const qint64 i = record + r - 1;
                const Spreadsheet::Row expected = values(i);
                for (int c = 0; c < expected.size(); ++c) {
                    // The record number was written as an integer and reads back as a double.
                    const QVariant want = c == 0 ? QVariant(double(i + 1)) : expected.at(c);
                    // QFAIL with a built message instead of QCOMPARE, so that a mismatch names its
                    // sheet, row and column.
                    if (book->cell(s, r, c) != want)
                        QFAIL(qPrintable(QStringLiteral("sheet %1 row %2 column %3").arg(s).arg(r).arg(c)));
                }
            }
            record += records;
        }
        // The sheets together must account for every record.
        QCOMPARE(record, count);
    }

    // A .xlsx list too long to hold goes out row by row, each text in its cell.
    void longXlsxListIsStreamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("uzun.xlsx"));
        auto t = table({QStringLiteral("Adı"), QStringLiteral("Geliş")}, 3, [](qint64) {
            return Spreadsheet::Row{turkishName, QDate(2026, 3, 14)};
        });
        // The announced count, one above xlsxHeldRows, puts the list past the held limit, while
        // the table itself delivers only its 3 rows.
        t.expectedRows = Spreadsheet::xlsxHeldRows + 1;
        const auto result = Spreadsheet::write(path, t, Format::Xlsx);
        QVERIFY2(result.ok, qPrintable(result.error));

        // Reads the sheet XML straight from the zip, without the orcus import, to see how the
        // cells are encoded.
        orcus::zip_archive_stream_fd stream(QFile::encodeName(path).constData());
        orcus::zip_archive zip(&stream);
        zip.load();
        std::vector<unsigned char> xml;
        QVERIFY(zip.read_file_entry("xl/worksheets/sheet1.xml", xml));
        const QString sheet = QString::fromUtf8(reinterpret_cast<const char *>(xml.data()), qsizetype(xml.size()));
        // Each text must appear as an inline string element in its own cell, once for each of the
        // 3 rows.
        QCOMPARE(sheet.count(QStringLiteral("<is><t>") + turkishName + QStringLiteral("</t></is>")), 3);
        // 46095 is the serial of 2026-03-14, as serialNumbers checks, so the date is written as a
        // plain number.
        QCOMPARE(sheet.count(QStringLiteral("<v>46095</v>")), 3);
    }

    // Cancelled part-way: nothing under the chosen name, an earlier file there stays as it was,
    // and no temporary file is left behind.
    void cancelledExportLeavesNoFile_data()
    {
        QTest::addColumn<Format>("format");
        // existing puts a file with known contents under the target name before the export.
        QTest::addColumn<bool>("existing");
        QTest::newRow("xls, new") << Format::Xls << false;
        QTest::newRow("xls, replacing") << Format::Xls << true;
        QTest::newRow("xlsx, new") << Format::Xlsx << false;
        QTest::newRow("xlsx, replacing") << Format::Xlsx << true;
    }
    void cancelledExportLeavesNoFile()
    {
        QFETCH(Format, format);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.") + extensionOf(format));
        const QByteArray earlier = "an earlier list";
        if (existing) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        const auto rows = [](qint64 i) { return Spreadsheet::Row{turkishName, i}; };
        // The callback returns false once 5000 records are reported, which stops the export;
        // result.rows must then be exactly 5000.
        const auto result = Spreadsheet::write(path, table({QStringLiteral("Ad"), QStringLiteral("No")}, 100000, rows),
                                               format, [](qint64 written) { return written < 5000; });
        QVERIFY(!result.ok);
        QVERIFY(result.cancelled);
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.rows, 5000);
        // Without an earlier file the folder must be empty; with one, only that file may remain.
        QCOMPARE(filesIn(dir.path()), existing ? QStringList{QFileInfo(path).fileName()} : QStringList{});
        if (existing) QCOMPARE(contentOf(path), earlier);
    }

    // A folder that cannot take the file, a write cut short, a name that is no spreadsheet: a
    // Turkish message naming the file, nothing written, and an earlier file left as it was.
    void failedExportNamesTheFile_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cutShort");
        // Names are relative to the test folder; yok is never created, so its folder is missing.
        QTest::newRow("xls, missing folder") << Format::Xls << "yok/liste.xls" << false;
        QTest::newRow("xlsx, missing folder") << Format::Xlsx << "yok/liste.xlsx" << false;
        QTest::newRow("xls, folder is a file") << Format::Xls << "dosya/liste.xls" << false;
        QTest::newRow("xls, cut short") << Format::Xls << "liste.xls" << true;
        QTest::newRow("xlsx, cut short") << Format::Xlsx << "liste.xlsx" << true;
        QTest::newRow("other extension") << Format::Xls << "liste.csv" << false;
    }
    void failedExportNamesTheFile()
    {
        QFETCH(Format, format);
        QFETCH(QString, name);
        QFETCH(bool, cutShort);
        QTemporaryDir dir;
        {
            // A plain file named dosya, so that "dosya/liste.xls" needs a folder where a file
            // stands; it is also the one entry expected in every listing afterwards.
            QFile f(dir.filePath(QStringLiteral("dosya")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString path = dir.filePath(name);
        const auto rows = [](qint64 i) { return Spreadsheet::Row{turkishName, i, QDate(2026, 1, 1)}; };
        const auto t = table({QStringLiteral("Ad"), QStringLiteral("No"), QStringLiteral("Tarih")}, 20000, rows);
        const QByteArray earlier = "an earlier list";
        QStringList files = {QStringLiteral("dosya")};

        Spreadsheet::Result result;
        if (cutShort) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
            f.close();
            // The earlier file must survive the failed write, so it joins the expected listing.
            files << name;
#ifdef Q_OS_UNIX
            // A file size limit far below the file's size makes the writing fail part-way.
            const FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            result = Spreadsheet::write(path, t, format);
#else
            QSKIP("needs a file size limit");
#endif
        } else if (name.endsWith(QLatin1String(".csv"))) {
            // Calls write without a format argument, so the .csv name is what must be refused.
            result = Spreadsheet::write(path, t);
        } else {
            result = Spreadsheet::write(path, t, format);
        }
        QVERIFY(!result.ok);
        QVERIFY(!result.cancelled);
        // The reported path uses native separators, and the message has to open with it.
        QCOMPARE(result.path, QDir::toNativeSeparators(path));
        QVERIFY2(result.error.startsWith(result.path + QStringLiteral(" dosyası yazılamadı.\n")),
                 qPrintable(result.error));
        QCOMPARE(filesIn(dir.path()), files);
        if (cutShort) {
            QCOMPARE(contentOf(path), earlier);
            QVERIFY2(result.error.contains(QStringLiteral("disk"), Qt::CaseInsensitive), qPrintable(result.error));
        }
    }

    void serialNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("serial");
        QTest::newRow("first day") << QDate(1900, 1, 1) << 1.0;
        QTest::newRow("before the fictitious leap day") << QDate(1900, 2, 28) << 59.0;
        // 1900-02-28 is serial 59 and 1900-03-01 is 61, leaving 60 to the day that does not exist.
        QTest::newRow("after it") << QDate(1900, 3, 1) << 61.0;
        QTest::newRow("recent") << QDate(2026, 3, 14) << 46095.0;
        QTest::newRow("before the first day") << QDate(1899, 12, 31) << -1.0;
        QTest::newRow("invalid") << QDate() << -1.0;
    }
    void serialNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(double, serial);
        // value_or(-1.0) turns a missing serial into -1, which is what the data rows expect for a
        // date before the first day and for an invalid date.
        QCOMPARE(Spreadsheet::serialOf(date).value_or(-1.0), serial);
        // For positive serials, 18:00 must add 18/24 = 0.75 of a day, for example 46095.75 for
        // 2026-03-14.
        if (serial > 0) QCOMPARE(Spreadsheet::serialOf(QDateTime(date, QTime(18, 0))).value_or(-1.0), serial + 0.75);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "test_spreadsheet.moc"
