/*
 * Reads and rewrites the parts of a list template that its editor changes, working on the HTML
 * source with regular expressions. The Fr_Rapor section is found first. The table row repeated
 * inside it, and the header row between the table's opening tag and that section, are located as
 * spans, and their cells become columns; write() replaces those same spans with rebuilt cells.
 * Page settings are read and set separately: the <title>, the sayfa, kenar and grup meta tags and
 * a body font-size rule, each changed in place or added to the <head>.
 */
#include "reports/ReportColumns.h"

#include <QRegularExpression>

namespace {

// Where the cells of a row are in the text: after its <tr> tag, before its </tr>.
struct Span {
    // Offsets into the template text; -1 marks a row that was not found.
    qsizetype start = -1, end = -1;
    bool valid() const { return start >= 0 && end >= start; }
};

struct Shape {
    Span header; // cells of the header row (invalid when the table has none)
    Span row;    // cells of the repeated row
    // Just past the '>' of the <table> tag, where write() inserts a header row when the table has
    // none.
    qsizetype tableTagEnd = -1;
};

// The value may be quoted or not and stops at a quote, space or '>', so width="25%" gives "25%";
// empty when the attribute is absent. `name` goes into the pattern as a plain word.
QString attribute(const QString &attributes, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*\"?([^\"\\s>]*)\"?").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(attributes).captured(1);
}

// The cells of the first row in text[from, to).
Span rowCells(const QString &text, qsizetype from, qsizetype to)
{
    static const QRegularExpression open(QStringLiteral("<tr\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</tr\\s*>"), QRegularExpression::CaseInsensitiveOption);
    // Both tags must begin before `to`, so a row that opens in the range but closes after it is
    // not taken.
    const QRegularExpressionMatch o = open.match(text, from);
    if (!o.hasMatch() || o.capturedEnd() > to) return {};
    const QRegularExpressionMatch c = close.match(text, o.capturedEnd());
    if (!c.hasMatch() || c.capturedStart() > to) return {};
    return {o.capturedEnd(), c.capturedStart()};
}

// The header is the first <tr> between the nearest <table> tag before the section and the
// section's opening tag, whether or not it sits in a <thead>.
std::optional<Shape> shapeOf(const QString &text)
{
    const std::optional<ReportColumns::RowsSection> section = ReportColumns::rowsSection(text);
    if (!section) return std::nullopt;
    const QRegularExpressionMatch &o = section->open, &c = section->close;
    Shape shape;
    shape.row = rowCells(text, o.capturedEnd(), c.capturedStart());
    if (!shape.row.valid()) return std::nullopt;
    const qsizetype table = text.lastIndexOf(QLatin1String("<table"), o.capturedStart(), Qt::CaseInsensitive);
    if (table < 0) return std::nullopt;
    shape.tableTagEnd = text.indexOf(QLatin1Char('>'), table) + 1;
    // An invalid header span is kept; read() and write() then treat the table as having no header.
    shape.header = rowCells(text, shape.tableTagEnd, o.capturedStart());
    return shape;
}

struct Cell {
    QString attributes, content;
};
QList<Cell> cellsIn(const QString &text, Span span)
{
    QList<Cell> cells;
    if (!span.valid()) return cells;
    const QString part = text.mid(span.start, span.end - span.start);
    for (auto it = ReportColumns::cellPattern().globalMatch(part); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        cells << Cell{m.captured(2), m.captured(3).trimmed()};
    }
    return cells;
}

} // namespace

namespace ReportColumns {

// The backreference makes a <td> close only with </td> and a <th> only with </th>; the lazy (.*?)
// stops at the first such tag, and DotMatchesEverythingOption lets a cell run over several lines.
const QRegularExpression &cellPattern()
{
    static const QRegularExpression re(QStringLiteral("<t([dh])\\b([^>]*)>(.*?)</t\\1\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    return re;
}

std::optional<RowsSection> rowsSection(const QString &text)
{
    static const QRegularExpression open(QStringLiteral("\\{\\{\\s*#\\s*Fr_Rapor\\s*\\}\\}"));
    static const QRegularExpression close(QStringLiteral("\\{\\{\\s*/\\s*Fr_Rapor\\s*\\}\\}"));
    // The closing tag is searched from the start of the text, so a {{/Fr_Rapor}} placed before the
    // opening tag makes the section unusable rather than pairing with a later one.
    RowsSection section{open.match(text), close.match(text)};
    if (!section.open.hasMatch() || !section.close.hasMatch() ||
        section.close.capturedStart() < section.open.capturedEnd())
        return std::nullopt;
    // single is false when another opening tag follows the first one, or another closing tag
    // follows the first closing one.
    section.single = !open.match(text, section.open.capturedEnd()).hasMatch() &&
                     !close.match(text, section.close.capturedEnd()).hasMatch();
    return section;
}

std::optional<QList<ReportColumn>> read(const QString &text)
{
    const std::optional<Shape> shape = shapeOf(text);
    if (!shape) return std::nullopt;
    const QList<Cell> header = cellsIn(text, shape->header), row = cellsIn(text, shape->row);
    // A header whose cell count differs from the row's cannot be paired column by column, so the
    // template is not read as a list.
    if (row.isEmpty() || (!header.isEmpty() && header.size() != row.size())) return std::nullopt;
    QList<ReportColumn> columns;
    for (qsizetype i = 0; i < row.size(); ++i) {
        ReportColumn c;
        c.content = row[i].content;
        c.align = attribute(row[i].attributes, QStringLiteral("align")).toLower();
        c.total = attribute(row[i].attributes, QStringLiteral("toplam")).toLower();
        if (!header.isEmpty()) {
            c.caption = header[i].content;
            // "25%" gives 25; a value with other units, such as "25px", or no number at all gives
            // 0 through toInt.
            c.width = attribute(header[i].attributes, QStringLiteral("width")).remove(QLatin1Char('%')).toInt();
        }
        columns << c;
    }
    return columns;
}

QString write(const QString &text, const QList<ReportColumn> &columns)
{
    const std::optional<Shape> shape = shapeOf(text);
    if (!shape) return {};
    QString head, row;
    for (const ReportColumn &c : columns) {
        // Caption and content go in unescaped, exactly as read() returned them, so reading and
        // writing back keeps their tags and entities.
        head += c.width > 0 ? QStringLiteral("<th width=\"%1%\">").arg(c.width) : QStringLiteral("<th>");
        head += c.caption + QStringLiteral("</th>");
        row += QStringLiteral("\n<td");
        if (!c.align.isEmpty()) row += QStringLiteral(" align=\"%1\"").arg(c.align);
        if (!c.total.isEmpty()) row += QStringLiteral(" toplam=\"%1\"").arg(c.total);
        row += QLatin1Char('>') + c.content + QStringLiteral("</td>");
    }
    // Each cell starts on its own line, and the trailing newline puts </tr> on a line of its own.
    row += QLatin1Char('\n');
    QString out = text;
    // The later part first, so that the earlier one's place stays right.
    out.replace(shape->row.start, shape->row.end - shape->row.start, row);
    // The <thead> is inserted at tableTagEnd, which lies before the row; that offset is still
    // right because the row was replaced first.
    if (shape->header.valid())
        out.replace(shape->header.start, shape->header.end - shape->header.start, head);
    else
        out.insert(shape->tableTagEnd, QStringLiteral("\n<thead><tr>%1</tr></thead>").arg(head));
    return out;
}

namespace {

const QRegularExpression::PatternOptions kNoCase =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

QRegularExpression metaPattern(const QString &name)
{
    // Matches only with name before content, both in double quotes.
    return QRegularExpression(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"%1\"\\s+content\\s*=\\s*\"([^\"]*)\"\\s*/?>").arg(name), kNoCase);
}

// Undoes the escaping that writePage applies to the title. &amp; is replaced last, so "&amp;lt;"
// becomes "&lt;" and not "<".
QString plain(const QString &html)
{
    QString t = html;
    t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

// Puts `tag` at the start of the <head> (a <head> is made when there is none).
QString intoHead(QString text, const QString &tag)
{
    static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), kNoCase);
    const QRegularExpressionMatch m = head.match(text);
    if (m.hasMatch()) return text.insert(m.capturedEnd(), QLatin1Char('\n') + tag);
    static const QRegularExpression html(QStringLiteral("<html\\b[^>]*>"), kNoCase);
    const QRegularExpressionMatch h = html.match(text);
    const QString block = QStringLiteral("<head>\n%1\n</head>\n").arg(tag);
    // With no <html> tag either, the new <head> goes at the very start of the text.
    return h.hasMatch() ? text.insert(h.capturedEnd(), QLatin1Char('\n') + block) : block + text;
}

QString setMeta(const QString &text, const QString &name, const QString &value)
{
    const QString tag = QStringLiteral("<meta name=\"%1\" content=\"%2\">").arg(name, value);
    QString out = text;
    const QRegularExpressionMatch m = metaPattern(name).match(out);
    if (m.hasMatch()) return out.replace(m.capturedStart(), m.capturedLength(), tag);
    return intoHead(out, tag);
}

const QRegularExpression &bodyFontPattern()
{
    // Only a whole-point size inside the first body { } rule is matched; a size in other units, or
    // one set elsewhere, reads as 0.
    static const QRegularExpression re(QStringLiteral("(body\\s*\\{[^}]*font-size\\s*:\\s*)(\\d+)(pt)"), kNoCase);
    return re;
}

} // namespace

ReportPage readPage(const QString &text)
{
    ReportPage page;
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"), kNoCase);
    page.title = plain(title.match(text).captured(1).trimmed());
    // Any content containing "yatay", in any case, means landscape; anything else, including a
    // missing tag, means portrait.
    page.landscape = metaPattern(QStringLiteral("sayfa"))
                         .match(text)
                         .captured(1)
                         .contains(QLatin1String("yatay"), Qt::CaseInsensitive);
    bool ok = false;
    const int margin = metaPattern(QStringLiteral("kenar")).match(text).captured(1).toInt(&ok);
    // A margin that is not a whole number, or lies outside 0 to 50, leaves the default of 10.
    if (ok && margin >= 0 && margin <= 50) page.margin = margin;
    page.fontSize = bodyFontPattern().match(text).captured(2).toInt();
    page.group = metaPattern(QStringLiteral("grup")).match(text).captured(1).trimmed();
    return page;
}

QString writePage(const QString &text, const ReportPage &page)
{
    QString out = text;
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"), kNoCase);
    const QString titleTag = QStringLiteral("<title>%1</title>").arg(page.title.toHtmlEscaped());
    if (const QRegularExpressionMatch m = title.match(out); m.hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), titleTag);
    else
        out = intoHead(out, titleTag);
    // Orientation and margin are always written, so a template without those tags gains them.
    out = setMeta(out, QStringLiteral("sayfa"), page.landscape ? QStringLiteral("yatay") : QStringLiteral("dikey"));
    out = setMeta(out, QStringLiteral("kenar"), QString::number(page.margin));
    if (!page.group.isEmpty())
        out = setMeta(out, QStringLiteral("grup"), page.group.toHtmlEscaped());
    else if (const QRegularExpressionMatch m = metaPattern(QStringLiteral("grup")).match(out); m.hasMatch())
        out.remove(m.capturedStart(), m.capturedLength() + (out.mid(m.capturedEnd(), 1) == QLatin1String("\n")));
    // A size of 0 leaves any body font-size already in the template untouched.
    if (page.fontSize > 0) {
        if (const QRegularExpressionMatch m = bodyFontPattern().match(out); m.hasMatch())
            out.replace(m.capturedStart(2), m.capturedLength(2), QString::number(page.fontSize));
        else
            out = intoHead(out, QStringLiteral("<style>body { font-size: %1pt; }</style>").arg(page.fontSize));
    }
    return out;
}

QString fieldOf(const QString &content)
{
    // Accepts {{NAME}}, {{{NAME}}} and {{&NAME}}, with dotted names. A section tag such as {{#X}}
    // or {{/X}} never matches, because the name must start with a letter or underscore, so "{{#A}}
    // {{B}}" gives "B".
    static const QRegularExpression field(QStringLiteral("\\{\\{\\{?\\s*&?\\s*([A-Za-z_][\\w.]*)\\s*\\}?\\}\\}"));
    return field.match(content).captured(1);
}

QStringList cellContents(QStringView row)
{
    QStringList cells;
    // Contents are kept untrimmed, as the cells hold them, unlike cellsIn.
    for (auto it = cellPattern().globalMatch(row); it.hasNext();) cells << it.next().captured(3);
    return cells;
}

} // namespace ReportColumns
