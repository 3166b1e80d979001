/*
 * Reads the first worksheet of a .xls, .xlsx or .ods file into a SheetCells grid of display texts,
 * keyed by row and column counted from 1. readFirstSheet picks the reader by suffix. A .xls file
 * is read cell by cell through FreeXL. A .xlsx or .ods file is loaded by liborcus into a Factory,
 * whose Strings, Styles and Sheet collect raw cells that are turned into text only after loading,
 * when every string and cell format is known. liborcus passes over error cells, so afterwards the
 * package is opened again as a zip and its sheet XML is scanned to mark them.
 */
#include "core/SheetReader.h"

#include "core/Formats.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <freexl.h>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

SheetCells::Cell SheetCells::cell(int row, int column) const
{
    // The key puts the row in the high 32 bits and the column in the low 32. A position never set
    // gives a default Cell.
    return m_cells.value((quint64(quint32(row)) << 32) | quint32(column));
}

void SheetCells::set(int row, int column, const Cell &cell)
{
    // Empty cells that are not errors are not stored and do not widen m_rows or m_columns, so the
    // size reaches only the last cell with text or an error. Setting a stored position again
    // replaces its cell.
    if (cell.text.isEmpty() && !cell.error) return;
    m_cells.insert((quint64(quint32(row)) << 32) | quint32(column), cell);
    m_rows = std::max(m_rows, row);
    m_columns = std::max(m_columns, column);
}

namespace SheetReader {

QString numberText(double value)
{
    // Whole numbers below 1e15 are written without a decimal point: 3.0 gives "3". 1e15 itself
    // takes the 'g' path and gives "1e+15"; 0.1 + 0.2 gives "0.3".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen digits, as the spreadsheet shows them; a number that would round past the largest
    // double (and read back as none) keeps the digits it needs.
    const QString text = QString::number(value, 'g', 15);
    bool ok = false;
    text.toDouble(&ok);
    // NaN and infinity keep the 'g' text, because the shortest form would not help them.
    return ok || !std::isfinite(value) ? text : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString serialDateText(double serial)
{
    // Days of the spreadsheet's calendar reach 31.12.9999; a date-formatted cell holding anything
    // else (an identity number in a column formatted as dates) gives its number.
    if (!(serial >= 0 && serial < 2958466)) return numberText(serial);
    // The fraction, which is the time of day, is dropped: 2.5 counts 2 days from 30.12.1899 and
    // gives 1 January 1900.
    return Formats::date(QDate(1899, 12, 30).addDays(qint64(std::floor(serial))));
}

// FreeXL gives date and datetime cells as ISO text, so only the first 10 characters (the date) are
// parsed. Text that does not parse gives an invalid QDate to Formats::date.
QString isoDateText(const QString &text) { return Formats::date(QDate::fromString(text.left(10), Qt::ISODate)); }

namespace {

SheetReadResult failed(const QString &error)
{
    SheetReadResult r;
    r.error = error;
    return r;
}

bool isErrorCode(std::string_view s)
{
    // Only an exact match counts, so a formula whose text result merely begins with "#" stays a
    // string.
    static const std::set<std::string_view> codes = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                                     "#NAME?", "#NUM!",   "#N/A",    "#GETTING_DATA"};
    return codes.count(s) > 0;
}

QString dateText(int year, int month, int day) { return Formats::date(QDate(year, month, day)); }

// ---- .xls (FreeXL) ------------------------------------------------------------------------

SheetReadResult readXls(const QString &path)
{
    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (opened != FREEXL_OK) {
        // freexl_open may leave a handle even when it fails, so it is closed here. From this point
        // on, Closer closes it on every return.
        if (handle) freexl_close(handle);
        return failed(QStringLiteral("Dosya okunamadı: bozuk veya bir Excel (.xls) dosyası değil."));
    }
    struct Closer {
        const void *h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return failed(QStringLiteral("Dosya şifreli: şifresini kaldırıp yeniden kaydettikten sonra aktarınız."));
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    // Only sheet index 0 is selected, whatever sheet was active when the file was saved.
    if (sheets == 0 || freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        return failed(QStringLiteral("Dosyada çalışma sayfası yok."));
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    auto sheet = std::make_shared<SheetCells>();
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            // FreeXL counts rows and columns from 0 and SheetCells from 1. A cell that cannot be
            // read, or an empty one, ends with empty text and is not stored.
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
            SheetCells::Cell cell;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell.text = numberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                cell.text = isoDateText(QString::fromUtf8(v.value.text_value));
                break;
            case FREEXL_CELL_TIME:
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
            sheet->set(int(r) + 1, int(c) + 1, cell);
        }
    }
    SheetReadResult result;
    result.ok = true;
    result.sheet = sheet;
    return result;
}

// ---- .xlsx and .ods (liborcus) --------------------------------------------------------------

namespace ss = orcus::spreadsheet;

// Every string a cell can refer to is appended here: shared strings, inline strings through
// set_auto, and formula results. The index returned is the id that RawCell::string holds. The
// segments of a rich-text string are joined without their formatting into a single entry.
class Strings : public ss::iface::import_shared_strings {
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
    size_t commit_segments() override
    {
        const size_t index = append(segments_);
        segments_.clear();
        return index;
    }

private:
    std::string segments_;
};

// Only what tells a date cell: the number format of each cell format.
class Styles : public ss::iface::import_styles {
public:
    // Maps a number format id to the format code the file defines for it.
    std::map<size_t, std::string> formatCodes;
    // Maps a cell format (xf) index to its number format id. Style xfs and dxfs only reset
    // xfFormat_ and are never pushed, so the position in this vector matches the xf index that
    // cells carry.
    std::vector<size_t> xfFormats;

    bool isDate(size_t xf) const
    {
        if (xf >= xfFormats.size()) return false;
        const size_t id = xfFormats[xf];
        // Built-in format ids that are taken as dates even when the file gives no code for them.
        if ((id >= 14 && id <= 17) || id == 22) return true;
        const auto it = formatCodes.find(id);
        if (it == formatCodes.end()) return false;
        // d, m or y outside quotes and brackets
        bool quoted = false, bracket = false;
        // Examples: "dd.mm.yyyy" is a date at its first 'd'. In "[Red]0.00" the 'd' lies inside
        // brackets, so the code is not a date.
        for (char c : it->second) {
            if (c == '"')
                quoted = !quoted;
            else if (c == '[')
                bracket = true;
            else if (c == ']')
                bracket = false;
            else if (!quoted && !bracket && (c == 'd' || c == 'D' || c == 'y' || c == 'Y'))
                return true;
        }
        return false;
    }

    void set_number_format_identifier(size_t id) override { formatId_ = id; }
    void set_number_format_code(std::string_view s) override { formatCode_ = s; }
    size_t commit_number_format() override
    {
        formatCodes[formatId_] = formatCode_;
        return formatId_;
    }
    void set_xf_number_format(size_t index) override { xfFormat_ = index; }
    size_t commit_cell_xf() override
    {
        xfFormats.push_back(xfFormat_);
        // Reset so that an xf which sets no number format falls back to id 0, which is not a date.
        xfFormat_ = 0;
        return xfFormats.size() - 1;
    }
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

// A cell as the file gives it, turned into text once the styles are known.
struct RawCell {
    // A cell that only receives a format stays a Number with value 0.
    enum Kind { String, Number, Date, Bool, Error } kind = Number;
    double number = 0;
    // An index into Strings::strings, used only when kind is String.
    size_t string = 0;
    size_t xf = 0;
    // Set only when kind is Date; it is already in Formats::date's form.
    QString date;
};

class Sheet;

// The cached result of a formula cell: what the cell shows.
class Formula : public ss::iface::import_formula {
public:
    explicit Formula(Sheet &sheet) : sheet_(sheet) {}
    // Each formula cell starts with a fresh state, so a result left over from an earlier cell is
    // never committed here.
    void set_position(ss::row_t row, ss::col_t col) override
    {
        row_ = row;
        col_ = col;
        result_ = {};
        error_ = false;
        has_ = false;
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override
    {
        text_ = value;
        // An error code given as the cached text makes the committed cell an Error instead of a
        // string.
        error_ = isErrorCode(value);
        kind_ = RawCell::String;
        has_ = true;
    }
    void set_result_value(double value) override
    {
        result_.number = value;
        kind_ = RawCell::Number;
        has_ = true;
    }
    void set_result_bool(bool value) override
    {
        result_.number = value;
        kind_ = RawCell::Bool;
        has_ = true;
    }
    // With no cached result, commit leaves the cell as it was.
    void set_result_empty() override { has_ = false; }
    void commit() override;

private:
    Sheet &sheet_;
    ss::row_t row_ = 0;
    ss::col_t col_ = 0;
    RawCell result_;
    RawCell::Kind kind_ = RawCell::Number;
    std::string text_;
    bool error_ = false;
    bool has_ = false;
};

class Sheet : public ss::iface::import_sheet {
public:
    Sheet(std::string_view name, Strings &strings) : name(name), strings_(strings), formula_(*this) {}
    std::string name;
    std::map<std::pair<int, int>, RawCell> cells;

    // std::map creates the cell on first touch with RawCell's defaults.
    RawCell &at(ss::row_t row, ss::col_t col) { return cells[{int(row), int(col)}]; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        set_string(row, col, strings_.append(s));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        RawCell &c = at(row, col);
        c.kind = RawCell::String;
        c.string = index;
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        RawCell &c = at(row, col);
        c.kind = RawCell::Number;
        c.number = value;
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        RawCell &c = at(row, col);
        c.kind = RawCell::Bool;
        c.number = value;
    }
    // Only the date part is kept; the time fields are ignored.
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override
    {
        RawCell &c = at(row, col);
        c.kind = RawCell::Date;
        c.date = dateText(year, month, day);
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override { at(row, col).xf = xf; }
    // Formats over ranges and filled-down cells are ignored; only single-cell formats reach
    // isDate.
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    // Reports the full 1048576 × 16384 grid, so no cell address is refused for lying outside the
    // sheet.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
    ss::iface::import_formula *get_formula() override { return &formula_; }

    Strings &strings() { return strings_; }

private:
    Strings &strings_;
    Formula formula_;
};

void Formula::commit()
{
    if (!has_) return;
    RawCell &c = sheet_.at(row_, col_);
    // For an error, the text is still appended below because kind_ stays String. It is never read,
    // since Error cells produce no text.
    c.kind = error_ ? RawCell::Error : kind_;
    if (kind_ == RawCell::String)
        c.string = sheet_.strings().append(text_);
    else
        c.number = result_.number;
}

class References : public ss::iface::import_reference_resolver {
public:
    // Letters give a 0-based column and digits a 0-based row: "B3" gives column 1, row 2, and
    // "AA1" gives column 26 ((0 + 1) × 26 + 0). The sheet index is always 0.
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
        const size_t colon = range.find(':');
        const ss::src_address_t first = resolve_address(range.substr(0, colon));
        // A reference without a colon becomes a range of one cell.
        return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
    }
};

class Factory : public ss::iface::import_factory {
public:
    References references;
    Strings strings;
    Styles styles;
    // Sheets are kept in the order the loader appends them, so front() is the first sheet of the
    // workbook.
    std::vector<std::unique_ptr<Sheet>> sheets;

    ss::iface::import_shared_strings *get_shared_strings() override { return &strings; }
    ss::iface::import_styles *get_styles() override { return &styles; }
    ss::iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &references;
    }
    ss::iface::import_sheet *append_sheet(ss::sheet_t, std::string_view name) override
    {
        sheets.push_back(std::make_unique<Sheet>(name, strings));
        return sheets.back().get();
    }
    ss::iface::import_sheet *get_sheet(std::string_view name) override
    {
        for (auto &s : sheets)
            if (s->name == name) return s.get();
        return nullptr;
    }
    ss::iface::import_sheet *get_sheet(ss::sheet_t index) override
    {
        // An index that is negative or past the end gives null.
        return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override {}
};

// ---- error cells, which liborcus passes over as if they were empty -------------------------

QByteArray zipEntry(const orcus::zip_archive &zip, const std::string &name)
{
    std::vector<unsigned char> buf;
    // A missing entry gives an empty array. QXmlStreamReader then finds no elements, and the
    // scanning loops end at once.
    if (!zip.read_file_entry(name, buf)) return {};
    return QByteArray(reinterpret_cast<const char *>(buf.data()), qsizetype(buf.size()));
}

// "B3" -> row 3, column 2 (from 1); false for anything else.
bool cellAddress(QStringView ref, int *row, int *column)
{
    qsizetype i = 0;
    qint64 c = 0;
    // Only ASCII letters count as column letters: "AA10" gives column 27 and row 10. A reference
    // without letters, without a row number, with a row below 1 or with a column past 16384 is
    // refused.
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i)
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || c > 16384) return false;
    *row = r;
    *column = int(c);
    return true;
}

// The first sheet's part of a .xlsx package: the first <sheet> of the workbook, through its
// relationship.
std::string firstXlsxSheet(const orcus::zip_archive &zip)
{
    QString id;
    QXmlStreamReader book(zipEntry(zip, "xl/workbook.xml"));
    while (!book.atEnd() && !book.hasError()) {
        // Only the first sheet element is read. Its id attribute is matched by local name,
        // whatever its prefix.
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute &a : book.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
            break;
        }
    }
    QXmlStreamReader rels(zipEntry(zip, "xl/_rels/workbook.xml.rels"));
    while (!rels.atEnd() && !rels.hasError()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship") &&
            rels.attributes().value(QLatin1String("Id")) == id) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target beginning with "/" is taken from the package root; any other target is
            // relative to xl/.
            if (target.startsWith(QLatin1Char('/'))) return target.mid(1).toStdString();
            return (QStringLiteral("xl/") + target).toStdString();
        }
    }
    // Used when the workbook or its relationships name no first sheet.
    return "xl/worksheets/sheet1.xml";
}

void markXlsxErrors(const orcus::zip_archive &zip, SheetCells &sheet)
{
    QXmlStreamReader xml(zipEntry(zip, firstXlsxSheet(zip)));
    int row = 0, column = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("row")) {
            // A row without an r attribute follows the previous one, and a cell without one takes
            // the next column. This keeps positions right in files that omit the addresses.
            row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : row + 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c")) {
            int r = row, c = column + 1;
            if (a.hasAttribute(QLatin1String("r"))) cellAddress(a.value(QLatin1String("r")), &r, &c);
            column = c;
            // A cell of type "e" is stored as an empty error cell and replaces any text stored at
            // that position. The r > 0 check skips cells met before any row element.
            if (a.value(QLatin1String("t")) == QLatin1String("e") && r > 0) sheet.set(r, c, {QString(), true});
        }
    }
}

void markOdsErrors(const orcus::zip_archive &zip, SheetCells &sheet)
{
    static const QString calcext =
        QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");
    static const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    QXmlStreamReader xml(zipEntry(zip, "content.xml"));
    int tables = 0, row = 0, column = 0, rowRepeat = 1;
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("table-row") &&
            xml.namespaceUri() == table)
            row += rowRepeat - 1;
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("table") &&
            xml.namespaceUri() == table && tables == 1)
            return; // only the first sheet
        if (token != QXmlStreamReader::StartElement || xml.namespaceUri() != table) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("table")) {
            ++tables;
        } else if (xml.name() == QLatin1String("table-row")) {
            ++row;
            column = 0;
            // A missing or non-numeric repeat count reads as 0 and becomes 1.
            rowRepeat = std::max(1, a.value(table, QLatin1String("number-rows-repeated")).toInt());
        } else if (xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell")) {
            // Repeated and covered cells advance the column too, so the cells after them keep
            // their real columns.
            const int repeat = std::clamp(a.value(table, QLatin1String("number-columns-repeated")).toInt(), 1, 16384);
            if (a.value(calcext, QLatin1String("value-type")) == QLatin1String("error"))
                for (int r = row; r < row + std::min(rowRepeat, 1048576); ++r)
                    for (int c = column + 1; c <= column + repeat; ++c) sheet.set(r, c, {QString(), true});
            column += repeat;
        }
    }
}

// Marks the cells of the first sheet that hold an error value (#DIV/0!, #N/A, ...), read from the
// package itself.
void markErrorCells(const QString &path, bool ods, SheetCells &sheet)
{
    // Exceptions from opening or loading the zip pass to readWithOrcus, which turns them into a
    // read failure.
    orcus::zip_archive_stream_fd stream(QFile::encodeName(path).constData());
    orcus::zip_archive zip(&stream);
    zip.load();
    if (ods)
        markOdsErrors(zip, sheet);
    else
        markXlsxErrors(zip, sheet);
}

SheetReadResult readWithOrcus(const QString &path, bool ods)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed(QStringLiteral("Dosya açılamadı: %1").arg(file.errorString()));
    // Only the first 8 bytes are needed, to tell a zip package from an OLE container before
    // liborcus sees the file.
    const QByteArray head = file.read(8);
    file.close();
    // An encrypted workbook is an OLE container holding the encrypted package, not a zip.
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return failed(QStringLiteral("Dosya şifreli: şifresini kaldırıp yeniden kaydettikten sonra aktarınız."));
    if (!head.startsWith("PK"))
        return failed(QStringLiteral("Dosya okunamadı: bozuk veya bir %1 dosyası değil.")
                          .arg(ods ? QStringLiteral("OpenDocument (.ods)") : QStringLiteral("Excel (.xlsx)")));
    Factory factory;
    try {
        const std::string name = QFile::encodeName(path).toStdString();
        if (ods) {
            orcus::orcus_ods loader(&factory);
            loader.read_file(name);
        } else {
            orcus::orcus_xlsx loader(&factory);
            loader.read_file(name);
        }
    } catch (const std::exception &e) {
        return failed(QStringLiteral("Dosya okunamadı: bozuk veya eksik.\n(%1)").arg(QString::fromUtf8(e.what())));
    }
    if (factory.sheets.empty()) return failed(QStringLiteral("Dosyada çalışma sayfası yok."));
    auto sheet = std::make_shared<SheetCells>();
    // Only the first sheet is converted. Positions from liborcus count from 0 and become 1-based
    // here.
    for (const auto &[pos, raw] : factory.sheets.front()->cells) {
        SheetCells::Cell cell;
        switch (raw.kind) {
        case RawCell::String:
            cell.text = QString::fromStdString(factory.strings.strings.at(raw.string));
            break;
        case RawCell::Number:
            // In .xlsx, dates arrive as numbers whose cell format marks them as dates. In .ods
            // they arrive through set_date_time, so an .ods number always stays a number.
            cell.text = !ods && factory.styles.isDate(raw.xf) ? serialDateText(raw.number) : numberText(raw.number);
            break;
        case RawCell::Bool:
            cell.text = raw.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case RawCell::Date:
            cell.text = raw.date;
            break;
        case RawCell::Error:
            cell.error = true;
            break;
        }
        sheet->set(pos.first + 1, pos.second + 1, cell);
    }
    try {
        // Runs after conversion, so an error cell replaces whatever liborcus gave for that
        // position.
        markErrorCells(path, ods, *sheet);
    } catch (const std::exception &e) {
        return failed(QStringLiteral("Dosya okunamadı: bozuk veya eksik.\n(%1)").arg(QString::fromUtf8(e.what())));
    }
    SheetReadResult result;
    result.ok = true;
    result.sheet = sheet;
    return result;
}

} // namespace

SheetReadResult readFirstSheet(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return failed(QStringLiteral("Dosya bulunamadı: %1").arg(QDir::toNativeSeparators(path)));
    // The suffix is compared in lower case, so "LISTE.XLSX" is read as .xlsx. The content is
    // checked later, by each reader.
    const QString suffix = info.suffix().toLower();
    SheetReadResult r;
    if (suffix == QLatin1String("xls"))
        r = readXls(path);
    else if (suffix == QLatin1String("xlsx"))
        r = readWithOrcus(path, false);
    else if (suffix == QLatin1String("ods"))
        r = readWithOrcus(path, true);
    else
        return failed(QStringLiteral("Bu dosya türü okunamaz: .xls, .xlsx veya .ods dosyası seçiniz."));
    // Checked only after a successful read, so the reader's own error message is kept.
    if (r.ok && r.sheet->rowCount() == 0) return failed(QStringLiteral("Dosyanın ilk sayfası boş."));
    return r;
}

} // namespace SheetReader
