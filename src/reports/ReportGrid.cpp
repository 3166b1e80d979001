/*
 * Lays out the rows of a filled list table as a grid that is painted row by row, so a list longer
 * than a page can be broken across pages. The constructor reads each row's cells into plain text
 * with emphasis ranges (readRows). It then lays out a sample of the rows in a QTextDocument to
 * learn the columns' positions, fonts, colours and border (readSample), measures every row with
 * those metrics and splits the rows into pages. paintPage copies the parts of the sample document
 * above and below the table as bands and draws the rows between them with drawRow. The page breaks
 * in the constructor assume the same starting y that paintPage uses, so the two must change
 * together.
 */
#include "reports/ReportGrid.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

#include "reports/ReportColumns.h"

namespace {

// The rows of the sample: the first ones and, for each column, the row with its longest text,
// so that the widths the sample gets fit the whole list.
constexpr int kSampleHead = 20;

// Reads the entity whose '&' is at *i: one of the named ones below, or a decimal or hexadecimal
// character reference. On success it appends the character and leaves *i on the ';', which the
// caller's loop then steps past. An unknown name, no ';' within ten characters, or a code of 0 or
// above 0x10FFFF returns false.
bool readEntity(QStringView s, qsizetype *i, QString *out)
{
    const qsizetype end = s.indexOf(QLatin1Char(';'), *i);
    if (end < 0 || end - *i > 10) return false;
    const QStringView name = s.mid(*i + 1, end - *i - 1);
    static const QList<std::pair<QString, QChar>> named = {
        {QStringLiteral("amp"), QLatin1Char('&')},   {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},    {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QChar(0x00A0)}};
    for (const auto &[n, ch] : named)
        if (name == n) {
            *out += ch;
            *i = end;
            return true;
        }
    if (!name.startsWith(QLatin1Char('#'))) return false;
    bool ok = false;
    const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                : name.mid(1).toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0x10FFFF) return false;
    *out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    *i = end;
    return true;
}

} // namespace

// With no format list, any tag but <br> makes the cell fail.
bool ReportGrid::cellText(QStringView html, QString *text) { return cellText(html, text, nullptr); }

// Turns a cell's HTML into the text the grid draws. Runs of whitespace become one space, which is
// dropped at the start, at the end and after a line break; <br> becomes a line separator; b,
// strong, i, em and u become format ranges over the text. For "a <b>b</b>" the text is "a b", with
// a bold range starting at 1 of length 2, because the pending space is written after the tag
// opened.
bool ReportGrid::cellText(QStringView html, QString *text, QList<QTextLayout::FormatRange> *formats)
{
    text->clear();
    if (formats) formats->clear();
    // The emphasis tags a cell may hold, open at the position they started from.
    struct Open {
        QStringView tag;
        qsizetype start;
    };
    QList<Open> open;
    bool space = false;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar ch = html.at(i);
        if (ch == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i);
            if (close < 0) return false;
            // The tag text still holds any attributes, so "<b class=x>" matches no emphasis name
            // and fails.
            QStringView tag = html.mid(i + 1, close - i - 1).trimmed();
            const bool ending = tag.startsWith(QLatin1Char('/'));
            if (ending) tag = tag.mid(1).trimmed();
            if (tag.endsWith(QLatin1Char('/'))) tag = tag.chopped(1).trimmed();
            i = close;
            // Only an opening or self-closing <br> is a break; "</br>" falls through and fails at
            // the emphasis check.
            if (tag.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0 && !ending) {
                while (text->endsWith(QLatin1Char(' '))) text->chop(1);
                *text += QChar::LineSeparator;
                space = false;
                continue;
            }
            // Bold, italic and underlined text; anything else is more than a grid cell holds.
            static const QStringList emphasis = {QStringLiteral("b"), QStringLiteral("strong"), QStringLiteral("i"),
                                                 QStringLiteral("em"), QStringLiteral("u")};
            if (!formats || !emphasis.contains(tag.toString().toLower())) return false;
            if (!ending) {
                open.append({tag, text->size()});
                continue;
            }
            // A closing tag must match the most recently opened one, so "<b><i>x</b></i>" fails.
            if (open.isEmpty() || open.last().tag.compare(tag, Qt::CaseInsensitive) != 0) return false;
            const Open started = open.takeLast();
            // An emphasis pair around no text gives no range.
            if (text->size() > started.start) {
                QTextLayout::FormatRange range;
                range.start = int(started.start);
                range.length = int(text->size() - started.start);
                const QString name = tag.toString().toLower();
                if (name == QLatin1String("b") || name == QLatin1String("strong"))
                    range.format.setFontWeight(QFont::Bold);
                else if (name == QLatin1String("u"))
                    range.format.setFontUnderline(true);
                else
                    range.format.setFontItalic(true);
                formats->append(range);
            }
            continue;
        }
        if (ch.isSpace()) {
            space = true;
            continue;
        }
        // A pending space is written only before the next visible character, so trailing
        // whitespace never reaches the text.
        if (space && !text->isEmpty() && !text->endsWith(QChar::LineSeparator)) *text += QLatin1Char(' ');
        space = false;
        if (ch == QLatin1Char('&')) {
            if (!readEntity(html, &i, text)) return false;
        } else {
            *text += ch;
        }
    }
    // Emphasis left open at the end fails the cell.
    return open.isEmpty();
}

// m_ok is set only at the end; every early return happens before any page is added.
ReportGrid::ReportGrid(const ReportBody &body, QPagedPaintDevice *device, double width, double pageHeight)
    : m_device(device)
{
    if (body.rows.isEmpty() || !readRows(body) || !readSample(body, width)) return;
    m_heights.resize(m_cells.size());
    for (int r = 0; r < m_cells.size(); ++r) m_heights[r] = rowHeight(r);

    // On later pages the rows start below the repeated header band, which runs from the table's
    // top to the first row's top; without a repeated header they start at 0.
    const double headerBand = m_repeatHeader ? m_rowsTop - m_tableTop : 0;
    const double tail = m_end - m_tableBottom;
    // A table whose rows start below half the page, or whose repeated header takes more than a
    // third of it, is not paginated.
    if (m_rowsTop > pageHeight / 2 || headerBand > pageHeight / 3) return;
    Page page;
    page.head = true;
    // The first page prints everything above the rows, so its rows start at m_rowsTop.
    double y = m_rowsTop;
    for (int r = 0; r < m_heights.size(); ++r) {
        // A group's heading stays with the group's first row.
        const double needed = m_kinds.value(r) == ReportBody::GroupHeading && r + 1 < m_heights.size()
                                  ? m_heights[r] + m_heights[r + 1]
                                  : m_heights[r];
        // A page is closed only when it already holds a row, so a row taller than the page goes on
        // a page of its own instead of following an empty one.
        if (y + needed > pageHeight && page.end > page.first) {
            // Totals go over with the group's last row (and its heading, when it is right above).
            int from = r;
            // Example: with rows 0 to 5 on the page and row 6 a totals row, from moves back to 5,
            // the group's last row; if row 4 is that group's heading it moves to 4 as well, so
            // rows 4 to 6 start the next page.
            if (m_kinds.value(r) == ReportBody::Totals) {
                while (from > page.first && m_kinds.value(from - 1) == ReportBody::Totals) --from;
                if (from - 1 > page.first) --from;
                while (from - 1 > page.first && m_kinds.value(from - 1) == ReportBody::GroupHeading) --from;
            }
            page.end = from;
            m_pages << page;
            // The new page begins with the rows carried over, and y is rebuilt from their heights
            // below the header band.
            page = Page{from, from, false, false, true};
            y = headerBand;
            for (int i = from; i < r; ++i) y += m_heights[i];
        }
        y += m_heights[r];
        page.end = r + 1;
    }
    // When the part after the table does not fit under the last row, it gets a page of its own
    // that holds no rows.
    if (y + tail > pageHeight) {
        m_pages << page;
        page = Page{page.end, page.end, false, false, false};
    }
    page.tail = true;
    m_pages << page;
    m_ok = true;
}

ReportGrid::~ReportGrid() = default;

// Reads every body row into m_cells as plain text. Data rows go through cellText, with their
// emphasis kept in m_formats; headings and totals have their <b> tags stripped, and any other tag
// in them fails. It also fails when a row holds anything besides cells inside one <tr>, when a
// data row spans, when a totals row spans other than with its first cell, when a heading has more
// than one cell, when the other rows differ in cell count, or when there is no data row.
bool ReportGrid::readRows(const ReportBody &body)
{
    const QRegularExpression &cell = ReportColumns::cellPattern();
    static const QRegularExpression frame(QStringLiteral("^\\s*<tr\\b[^>]*>\\s*</tr\\s*>\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression span(QStringLiteral("\\b(col|row)span\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    m_cells.reserve(body.rows.size());
    qsizetype columns = -1;
    for (qsizetype r = 0; r < body.rows.size(); ++r) {
        const QString &row = body.rows.at(r);
        const ReportBody::Kind kind = body.kind(r);
        QStringList texts;
        QString rest;
        qsizetype at = 0;
        int labelSpan = 1;
        for (auto it = cell.globalMatch(row); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedView(2).contains(span)) {
                // A heading spans the table; the label of a totals row the cells before the first total.
                static const QRegularExpression colspan(QStringLiteral("\\bcolspan\\s*=\\s*\"?(\\d+)"),
                                                        QRegularExpression::CaseInsensitiveOption);
                // 0 when the span is a rowspan or has no number, which a totals row rejects.
                const int n = colspan.match(m.capturedView(2)).captured(1).toInt();
                if (kind == ReportBody::Row || (kind == ReportBody::Totals && (!texts.isEmpty() || n < 1)))
                    return false;
                if (kind == ReportBody::Totals) labelSpan = n;
            }
            // The text between the cells is collected so that, after the loop, the row can be
            // checked to hold nothing else.
            rest += QStringView(row).mid(at, m.capturedStart() - at);
            at = m.capturedEnd();
            QString text;
            if (kind == ReportBody::Row) {
                QList<QTextLayout::FormatRange> formats;
                if (!cellText(m.capturedView(3), &text, &formats)) return false;
                if (!formats.isEmpty()) m_formats.insert(cellKey(int(r), int(texts.size())), formats);
            } else {
                // The engine's headings and totals: text in bold, which the grid draws bold.
                QString content = m.captured(3);
                content.remove(QLatin1String("<b>")).remove(QLatin1String("</b>"));
                if (!cellText(content, &text)) return false;
            }
            texts << text;
            // A label spanning n columns is padded with n - 1 empty cells so that a totals row has
            // as many cells as a data row; colspan="3" followed by two totals gives five cells.
            if (texts.size() == 1)
                for (int i = 1; i < labelSpan; ++i) texts << QString();
        }
        if (labelSpan > 1) m_labelSpans.insert(int(r), labelSpan);
        rest += QStringView(row).mid(at);
        // Once the cells are cut out, only a bare <tr ...></tr> with whitespace may remain.
        if (texts.isEmpty() || !frame.match(rest).hasMatch()) return false;
        if (kind == ReportBody::GroupHeading) {
            if (texts.size() != 1) return false;
        } else {
            if (columns >= 0 && texts.size() != columns) return false;
            columns = texts.size();
            if (kind == ReportBody::Row) m_dataRows << int(r);
        }
        m_cells << texts;
    }
    m_kinds = body.kinds;
    return !m_dataRows.isEmpty();
}

// Lays out before, the sampled rows and after in a QTextDocument at the given width, and takes
// from its table the column positions, fonts, alignment, colours, backgrounds and border. The
// document is kept so paintPage can copy the bands above and below the rows. Fails when no fitting
// table is found, when a sampled cell spans, or when the rows would start above the table.
bool ReportGrid::readSample(const ReportBody &body, double width)
{
    const int columns = int(m_cells.at(m_dataRows.first()).size());
    QList<int> sample = m_dataRows.mid(0, kSampleHead);
    for (int c = 0; c < columns; ++c) {
        int longest = m_dataRows.first();
        // The strict comparison keeps the earliest row when several texts are equally long.
        for (const int r : m_dataRows)
            if (m_cells[r][c].size() > m_cells[longest][c].size()) longest = r;
        if (!sample.contains(longest)) sample << longest;
    }
    // Sorting puts the sampled rows back into list order.
    std::sort(sample.begin(), sample.end());
    QString html = body.before;
    for (int r : sample) html += body.rows.at(r);
    html += body.after;

    m_sample = std::make_unique<QTextDocument>();
    QAbstractTextDocumentLayout *layout = m_sample->documentLayout();
    layout->setPaintDevice(m_device);
    // The default font that each column's font is resolved against below.
    m_sample->setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    m_sample->setTextWidth(width);
    m_sample->setHtml(html);

    QTextTable *table = nullptr;
    // The last child frame that is a table with the list's column count and room for the sampled
    // rows is taken.
    for (QTextFrame *frame : m_sample->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(frame); t && t->columns() == columns && t->rows() >= sample.size())
            table = t;
    if (!table) return false;
    // Example: a one-row <thead> followed by 21 sampled rows gives a 22-row table and header 1, so
    // cellAt(1, c) is the first sampled row.
    const int header = table->rows() - int(sample.size());
    const QTextTableFormat format = table->format();
    // The table's border is in CSS pixels at 96 per inch; on a device with a logical DPI of 600, a
    // border of 1 becomes 6.25.
    const double scale = m_device->logicalDpiY() / 96.0;
    m_border = format.border() * scale;
    m_borderColor = format.borderBrush().style() == Qt::NoBrush ? QColor(Qt::darkGray) : format.borderBrush().color();
    m_repeatHeader = format.headerRowCount() > 0;

    for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(header, c);
        if (!cell.isValid() || cell.columnSpan() != 1 || cell.rowSpan() != 1) return false;
        const QTextBlock block = cell.firstCursorPosition().block();
        const QRectF text = layout->blockBoundingRect(block);
        // The cell's own font: that of its first piece of text outside the emphasis tags.
        const QList<QTextLayout::FormatRange> emphasis = m_formats.value(cellKey(sample.first(), c));
        // True when an offset in the block falls inside one of the emphasis ranges of the cell in
        // the first sampled row.
        const auto emphasised = [&](int offset) {
            return std::any_of(emphasis.begin(), emphasis.end(), [offset](const QTextLayout::FormatRange &f) {
                return offset >= f.start && offset < f.start + f.length;
            });
        };
        QTextCharFormat chars = block.charFormat();
        bool found = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && !found; ++it)
            if (!emphasised(it.fragment().position() - block.position())) {
                chars = it.fragment().charFormat();
                found = true;
            }
        // When every piece of the cell is emphasised, the first piece's format is taken with its
        // emphasis undone, so the column font stays plain.
        if (!found) {
            if (QTextBlock::iterator it = block.begin(); !it.atEnd()) chars = it.fragment().charFormat();
            for (const QTextLayout::FormatRange &f : emphasis) {
                if (f.format.hasProperty(QTextFormat::FontWeight)) chars.setFontWeight(QFont::Normal);
                if (f.format.hasProperty(QTextFormat::FontItalic)) chars.setFontItalic(false);
                if (f.format.hasProperty(QTextFormat::FontUnderline)) chars.setFontUnderline(false);
            }
        }
        Column col;
        col.textLeft = text.left();
        col.textWidth = text.width();
        col.font = chars.font().resolve(m_sample->defaultFont());
        col.alignment = block.blockFormat().alignment();
        col.color = chars.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : chars.foreground().color();
        col.background = cell.format().background();
        m_columns << col;
        // The rows' top comes from the first column's text in the first sampled row; it is moved
        // up by the half gap further down.
        if (c == 0) m_rowsTop = text.top();
    }
    // Half the room between two cells' texts: the padding and half the shared border.
    const double half =
        columns > 1 ? (m_columns[1].textLeft - m_columns[0].textLeft - m_columns[0].textWidth) / 2 : m_border;
    // Example: column 0's text from 10 to 110 and column 1's from 120 give half = 5; with a border
    // of 1 the padding is 4.5, and column 0's cell runs from 5 to 115. With one column, half is
    // the border.
    m_pad = std::max(0.0, half - m_border / 2);
    for (Column &col : m_columns) {
        col.left = col.textLeft - half;
        col.right = col.textLeft + col.textWidth + half;
    }
    m_rowsTop -= half;
    const QRectF tableRect = layout->frameBoundingRect(table);
    m_tableTop = tableRect.top();
    m_tableBottom = tableRect.bottom();
    // The document's full height, which bounds the band printed after the table.
    m_end = layout->documentSize().height();
    return m_rowsTop >= m_tableTop;
}

namespace {

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

// A text laid out in lines of the width, from the top; returns its height.
double layOut(QTextLayout &text, Qt::Alignment alignment, double width)
{
    // Long words break anywhere when they do not fit, so no text runs past its cell's width.
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setTextOption(option);
    text.beginLayout();
    double h = 0;
    for (QTextLine line = text.createLine(); line.isValid(); line = text.createLine()) {
        line.setLineWidth(width);
        // Lines are stacked from 0, and callers draw the layout at the cell's text top.
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    text.endLayout();
    return h;
}

} // namespace

// The width from the first column's text left to the right edge of column `columns`' text, with
// the count clamped to 1..size; spanWidth(1) is column 0's text width, and wider spans include the
// gaps between columns.
double ReportGrid::spanWidth(int columns) const
{
    const Column &last = m_columns.at(std::clamp<int>(columns, 1, int(m_columns.size())) - 1);
    return last.textLeft + last.textWidth - m_columns.first().textLeft;
}

double ReportGrid::headingWidth() const { return spanWidth(int(m_columns.size())); }

// Must match what drawRow fills. A heading's text is bold across all columns; other cells use
// their column's width, with column 0 widened over a totals label's span, and an empty cell counts
// one line of its font. Padding above and below and one border width are added to the tallest
// cell.
double ReportGrid::rowHeight(int row) const
{
    if (m_kinds.value(row) == ReportBody::GroupHeading) {
        QTextLayout text(m_cells.at(row).first(), bold(m_columns.first().font), m_device);
        return layOut(text, Qt::AlignLeft, headingWidth()) + 2 * m_pad + m_border;
    }
    const bool totals = m_kinds.value(row) == ReportBody::Totals;
    const int labelSpan = m_labelSpans.value(row, 1);
    double height = 0;
    const QStringList &cells = m_cells.at(row);
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column &col = m_columns.at(c);
        double h = 0;
        if (cells.at(c).isEmpty()) {
            h = QFontMetricsF(col.font, m_device).height();
        } else {
            QTextLayout text(cells.at(c), totals ? bold(col.font) : col.font, m_device);
            if (const auto f = m_formats.constFind(cellKey(row, c)); f != m_formats.constEnd()) text.setFormats(*f);
            h = layOut(text, col.alignment, c == 0 ? spanWidth(labelSpan) : col.textWidth);
        }
        height = std::max(height, h);
    }
    return height + 2 * m_pad + m_border;
}

// Draws one row with its top at y and returns its bottom, which is the next row's top.
double ReportGrid::drawRow(QPainter &painter, int row, double y) const
{
    const double height = m_heights.at(row);
    const QStringList &cells = m_cells.at(row);
    const double left = m_columns.first().left, right = m_columns.last().right;
    const ReportBody::Kind kind = m_kinds.value(row, ReportBody::Row);
    const int labelSpan = m_labelSpans.value(row, 1);
    if (kind == ReportBody::GroupHeading) {
        // Headings get a fixed light grey background across the whole row.
        painter.fillRect(QRectF(left, y, right - left, height), QColor(0xee, 0xee, 0xee));
        QTextLayout text(cells.first(), bold(m_columns.first().font), m_device);
        layOut(text, Qt::AlignLeft, headingWidth());
        painter.setPen(m_columns.first().color);
        text.draw(&painter, QPointF(m_columns.first().textLeft, y + m_border / 2 + m_pad));
    } else {
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column &col = m_columns.at(c);
            if (col.background.style() != Qt::NoBrush)
                painter.fillRect(QRectF(col.left, y, col.right - col.left, height), col.background);
            if (cells.at(c).isEmpty()) continue;
            QTextLayout text(cells.at(c), kind == ReportBody::Totals ? bold(col.font) : col.font, m_device);
            if (const auto f = m_formats.constFind(cellKey(row, c)); f != m_formats.constEnd()) text.setFormats(*f);
            layOut(text, col.alignment, c == 0 ? spanWidth(labelSpan) : col.textWidth);
            painter.setPen(col.color);
            // Text starts half a border and one padding below the row's top, matching what
            // rowHeight adds.
            text.draw(&painter, QPointF(col.textLeft, y + m_border / 2 + m_pad));
        }
    }
    // Each row draws both its top and its bottom line, so neighbouring rows share a line. Inner
    // vertical lines are left out across a heading and inside a totals label's span.
    if (m_border > 0) {
        painter.setPen(QPen(m_borderColor, m_border));
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.drawLine(QPointF(left, y + height), QPointF(right, y + height));
        for (int c = 0; c < m_columns.size(); ++c)
            if (c == 0 || (kind != ReportBody::GroupHeading && c >= labelSpan))
                painter.drawLine(QPointF(m_columns.at(c).left, y), QPointF(m_columns.at(c).left, y + height));
        painter.drawLine(QPointF(right, y), QPointF(right, y + height));
    }
    return y + height;
}

// Paints page `index`: a band of the sample document for what lies above the rows, then the rows
// through drawRow, and on the page marked tail the band from the table's bottom to the document's
// end, placed right under the last row.
void ReportGrid::paintPage(QPainter &painter, int index) const
{
    const Page &page = m_pages.at(index);
    const double width = m_sample->textWidth();
    // Copies the sample's strip between top and bottom so that its top lands at y on the page.
    auto band = [&](double top, double bottom, double y) {
        if (bottom <= top) return;
        painter.save();
        painter.translate(0, y - top);
        m_sample->drawContents(&painter, QRectF(0, top, width, bottom - top));
        painter.restore();
    };
    double y = 0;
    // The first page prints everything above the rows. Later pages repeat only the header band,
    // and only when the table marks header rows; otherwise they start at 0, as the constructor
    // assumed.
    if (page.head) {
        band(0, m_rowsTop, 0);
        y = m_rowsTop;
    } else if (page.header && m_repeatHeader) {
        band(m_tableTop, m_rowsTop, 0);
        y = m_rowsTop - m_tableTop;
    }
    for (int r = page.first; r < page.end; ++r) y = drawRow(painter, r, y);
    if (page.tail) band(m_tableBottom, m_end, y);
}
