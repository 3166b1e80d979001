/*
 * Turns a kainjow::mustache template, query rows and a company record into HTML, then prints it to
 * PDF or saves it as ODF, HTML, CSV or plain text. load or setTemplateText stores the text and
 * checks its syntax, keeping any fault in m_problem with a line and column. prepare, which must
 * follow the rows, the company and the template, checks tag names, orders rows by group, renders
 * with marks around a single rows section, and cuts the result into before, rows and after for
 * ReportGrid and ReportGroups. paint lays out that grid page by page, or one QTextDocument when no
 * grid can be made, adding a header, rules and page numbers. Each writer goes through a QSaveFile
 * and reports open and commit failures through FaultText.
 */
#include "reports/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>
#include <cerrno>
#include <kainjow/mustache.hpp>

#include "core/Clock.h"
#include "core/FaultText.h"
#include "core/Formats.h"
#include "core/Memory.h"
#include "data/fb/Statement.h"
#include "reports/ReportGrid.h"
#include "reports/ReportGroups.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-level helper; the constructor
// and defaultTemplate call it so the :/rapor/ files are registered before they are read.
static void initReportResources() { Q_INIT_RESOURCE(rapor); }

namespace {

namespace ms = kainjow::mustache;

const QString kDefaultFont = QStringLiteral("Arial");

QString fileLabel(const QString &path)
{
    // An empty path is named "Şablon", any other is quoted in native separators.
    return path.isEmpty() ? QStringLiteral("Şablon") : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

// The engine's parse faults, in the clerk's words.
QString turkishFault(const QString &english, qsizetype *byteOffset)
{
    // Engine messages ending in " at N" carry a byte offset: "Unclosed tag at 12" gives what
    // "Unclosed tag" and *byteOffset 12, and a message without it gives -1.
    static const QRegularExpression re(QStringLiteral("^(.*) at (\\d+)$"));
    const QRegularExpressionMatch m = re.match(english);
    QString what = m.hasMatch() ? m.captured(1) : english;
    *byteOffset = m.hasMatch() ? m.captured(2).toLongLong() : -1;
    static const QRegularExpression section(QStringLiteral("^(Unclosed|Unopened) section \"(.*)\"$"));
    // Section faults name the tag that is missing; messages not handled here pass through in
    // English.
    if (const QRegularExpressionMatch s = section.match(what); s.hasMatch())
        return s.captured(1) == QLatin1String("Unclosed")
                   ? QStringLiteral("\"%1\" bölümü kapatılmamış ({{/%1}} eksik)").arg(s.captured(2))
                   : QStringLiteral("\"%1\" bölümü açılmadan kapatılmış ({{#%1}} eksik)").arg(s.captured(2));
    if (what == QLatin1String("Unclosed tag")) return QStringLiteral("etiket kapatılmamış (}} eksik)");
    if (what == QLatin1String("Invalid set delimiter tag")) return QStringLiteral("geçersiz ayraç etiketi");
    return what;
}

// Marks around the rows' section of a template; values never hold the character they are made of.
constexpr char16_t kMarkChar = 0x0001;
// The start mark goes before the section's opening tag and the row mark after it, inside the
// section, so rendering repeats the row mark once per item.
const QString kRowsStart = QStringLiteral("\u0001R[\u0001");
const QString kRow = QStringLiteral("\u0001R-\u0001");
const QString kRowsEnd = QStringLiteral("\u0001R]\u0001");

QString markRows(const QString &text)
{
    const std::optional<ReportColumns::RowsSection> section = ReportColumns::rowsSection(text);
    // Only a rows section that occurs once is marked; otherwise the text is unchanged and cutRows
    // later gives an empty body.
    if (!section || !section->single) return text;
    const QRegularExpressionMatch &o = section->open, &c = section->close;
    // For "A{{#Fr_Rapor}}<tr>x</tr>{{/Fr_Rapor}}B" this gives A, kRowsStart, the open tag, kRow,
    // "<tr>x</tr>", the close tag, kRowsEnd and B; three items then render as kRowsStart, three
    // kRow-led rows, kRowsEnd.
    return text.left(o.capturedStart()) + kRowsStart + o.captured(0) + kRow +
           text.mid(o.capturedEnd(), c.capturedStart() - o.capturedEnd()) + c.captured(0) + kRowsEnd +
           text.mid(c.capturedEnd());
}

ms::data textData(const QVariant &v)
{
    QString text = Formats::text(v);
    // Every value has the mark character removed, so data can never produce a mark that cutRows
    // would take for a real one.
    text.remove(QChar(kMarkChar));
    return ms::data(text.toStdString());
}

// The filled template cut at the marks: what comes before the rows, each row, what comes after.
// Empty when the rows are not the body of one table.
ReportBody cutRows(const QString &html, qsizetype count)
{
    const qsizetype start = html.indexOf(kRowsStart), end = html.indexOf(kRowsEnd);
    // Exactly one start mark, with the end mark after it, is needed.
    if (start < 0 || end < start || html.indexOf(kRowsStart, start + 1) >= 0) return {};
    ReportBody body;
    body.before = html.left(start);
    body.after = html.mid(end + kRowsEnd.size());
    const qsizetype table = body.before.lastIndexOf(QLatin1String("<table"), -1, Qt::CaseInsensitive);
    // The rows must be the body of one table: the last "<table" before them is still open at the
    // start mark, and a "</table" follows the end mark.
    if (table < 0 || body.before.indexOf(QLatin1String("</table"), table, Qt::CaseInsensitive) >= 0 ||
        body.after.indexOf(QLatin1String("</table"), 0, Qt::CaseInsensitive) < 0)
        return {};
    const QStringView rows = QStringView(html).mid(start + kRowsStart.size(), end - start - kRowsStart.size());
    const QList<QStringView> parts = rows.split(kRow);
    // Text before the first row mark comes only from the section's own tags and must render blank;
    // with zero items the single empty part passes and no rows are kept.
    if (!parts.first().trimmed().isEmpty()) return {};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // A mark left inside a row means the marks were not placed as markRows intended, so the
        // cut is refused.
        if (parts.at(i).contains(QChar(kMarkChar))) return {};
        body.rows << parts.at(i).toString();
    }
    // The cut counts only when it found one row per data row; a template that renders the section
    // differently gets an empty body and the document path.
    if (body.rows.size() != count) return {};
    // Stray mark characters are removed from the surrounding text so that none reaches the output.
    body.before.remove(QChar(kMarkChar));
    body.after.remove(QChar(kMarkChar));
    return body;
}

} // namespace

// Parameters are bound by position from 0, column names are taken before the statement is opened,
// and every fetched row is kept in query order.
ReportRows ReportRows::fromQuery(fb::Transaction &tr, const QString &sql, const QVariantList &params)
{
    fb::Statement s(tr, sql);
    for (int i = 0; i < params.size(); ++i) s.setParam(i, params.at(i));
    ReportRows rows;
    for (const fb::Column &c : s.columns()) rows.columns << c.name;
    s.open();
    QVector<QVariant> row;
    while (s.fetch(row)) rows.rows << row;
    return rows;
}

Report::Report() { initReportResources(); }
Report::~Report() = default;

bool Report::load(const QString &path)
{
    m_path = path;
    QFile f(path);
    // A missing file is not an error: it becomes empty template text with the path kept.
    if (!f.exists()) return setTemplateText({}, path);
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file clears the text and records the reason in m_problem.
        m_text.clear();
        m_problem = QStringLiteral("%1 şablonu okunamadı: %2").arg(fileLabel(path), f.errorString());
        return false;
    }
    return setTemplateText(QString::fromUtf8(f.readAll()), path);
}

QString Report::placeOf(qsizetype offset) const
{
    offset = qBound<qsizetype>(0, offset, m_text.size());
    const QStringView before = QStringView(m_text).left(offset);
    const qsizetype line = before.count(QLatin1Char('\n')) + 1;
    const qsizetype column = offset - (before.lastIndexOf(QLatin1Char('\n')) + 1) + 1;
    return QStringLiteral("satır %1, sütun %2").arg(line).arg(column);
}

bool Report::fail(const QString &what, qsizetype offset)
{
    m_problem = QStringLiteral("%1 şablonu okunamadı (%2): %3.").arg(fileLabel(m_path), placeOf(offset), what);
    return false;
}

bool Report::setTemplateText(const QString &text, const QString &path)
{
    m_path = path;
    m_text = text;
    // Output and problem from any earlier template are reset, so a later prepare cannot reuse
    // them; empty text is accepted as it stands.
    m_html.clear();
    m_body = {};
    m_problem.clear();
    if (isEmpty()) return true;
    // A template of the earlier engine (an XML report definition) or a file that is no text.
    const qsizetype foreign = m_text.indexOf(QLatin1String("<TfrxReport"));
    // A "<TfrxReport" definition or any NUL character is refused, at the marker's position or at
    // 0.
    if (foreign >= 0 || m_text.contains(QChar(0)))
        return fail(QStringLiteral("dosya başka bir programın biçiminde, bu program onu okuyamaz"),
                    qMax<qsizetype>(0, foreign));
    const std::string utf8 = m_text.toStdString();
    ms::mustache tmpl(utf8);
    if (!tmpl.is_valid()) {
        qsizetype bytes = -1;
        const QString what = turkishFault(QString::fromStdString(tmpl.error_message()), &bytes);
        // The engine's offset counts UTF-8 bytes; decoding that many bytes, capped at the text's
        // length, gives the character position, so a two-byte "ş" counts as one character.
        const qsizetype offset =
            bytes < 0
                ? 0
                : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(std::min<size_t>(bytes, utf8.size()))).size();
        return fail(what, offset);
    }
    return true;
}

bool Report::prepare()
{
    m_html.clear();
    m_body = {};
    // A fault left by load or setTemplateText stops here, with html and body already cleared.
    if (!m_problem.isEmpty()) return false;
    if (isEmpty()) return true;

    // Every tag must name something the report is given: a misspelt field would otherwise
    // print as an empty column without a word.
    // The columns the template names; all of them when it changes its tag marks.
    QSet<QString> used;
    // "{{=" changes the tag marks, which the tag pattern below cannot follow, so the name check is
    // skipped and every column is given to the template.
    const bool allUsed = m_text.contains(QLatin1String("{{="));
    if (!allUsed) {
        QSet<QString> known = {QStringLiteral("Tarih"),    QStringLiteral("Saat"),     QStringLiteral("Kayit_Sayisi"),
                               QStringLiteral("Fr_Rapor"), QStringLiteral("Fr_Firma"), QStringLiteral("SIRA"),
                               QStringLiteral(".")};
        for (const QString &c : m_rows.columns) known.insert(c);
        for (const QString &n : m_company.names) {
            known.insert(n);
            known.insert(QStringLiteral("Fr_Firma.") + n);
        }
        // The pattern matches both "{{...}}" and "{{{...}}}", taking an optional sigil and the
        // name; the part after the last dot goes into used, so "Fr_Firma.UNVANI" marks UNVANI as
        // used.
        static const QRegularExpression tag(QStringLiteral("\\{\\{\\{?\\s*([#^/&!>]?)\\s*([^}]*?)\\s*\\}?\\}\\}"));
        for (auto it = tag.globalMatch(m_text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString sigil = m.captured(1), name = m.captured(2);
            used.insert(name.section(QLatin1Char('.'), -1));
            if (sigil == QLatin1String("!")) continue;
            // Partial templates are refused because none are supplied to the engine.
            if (sigil == QLatin1String(">"))
                return fail(QStringLiteral("alt şablon kullanılamaz: \"%1\"").arg(name), m.capturedStart());
            const bool columnsKnown = !m_rows.columns.isEmpty();
            const bool companyKnown = !m_company.names.isEmpty();
            if (known.contains(name)) continue;
            // With no company names given, any "Fr_Firma." name passes, and with no columns given,
            // any name without a dot passes, so a template can be checked before its data exists.
            if (!companyKnown && name.startsWith(QLatin1String("Fr_Firma."))) continue;
            if (!columnsKnown && !name.contains(QLatin1Char('.'))) continue;
            return fail(QStringLiteral("bilinmeyen alan \"%1\"").arg(name), m.capturedStart());
        }
    }

    // Grouped lists print one group after another.
    const QString groupField = ReportColumns::readPage(m_text).group;
    int groupColumn = -1;
    if (!groupField.isEmpty()) {
        groupColumn = int(m_rows.columns.indexOf(groupField));
        if (groupColumn < 0 && !m_rows.columns.isEmpty())
            return fail(QStringLiteral("bilinmeyen alan \"%1\"").arg(groupField),
                        m_text.indexOf(QStringLiteral("\"%1\"").arg(groupField)));
    }
    const QList<int> order = ReportGroups::order(m_rows.rows, groupColumn);

    // m_printedAt wins when set, otherwise the clock is read; paint makes the same choice.
    const QDateTime at = m_printedAt.isValid() ? m_printedAt : Clock::now();
    ms::data root;
    root.set("Tarih", Formats::date(at.date()).toStdString());
    root.set("Saat", Formats::time(at.time()).toStdString());
    root.set("Kayit_Sayisi", QString::number(m_rows.rows.size()).toStdString());
    // Each company name takes the value at the same index; a name without a value gets a default
    // QVariant.
    ms::data company{ms::data::type::object};
    for (int i = 0; i < m_company.names.size(); ++i)
        company.set(m_company.names.at(i).toStdString(), textData(m_company.values.value(i)));
    root.set("Fr_Firma", company);
    std::vector<std::pair<int, std::string>> keys;
    // Only columns that some tag names are copied into the items, unless the tag marks were
    // changed.
    for (int i = 0; i < m_rows.columns.size(); ++i)
        if (allUsed || used.contains(m_rows.columns.at(i))) keys.emplace_back(i, m_rows.columns.at(i).toStdString());
    ms::data list{ms::data::type::list};
    int number = 0;
    for (const int r : order) {
        const QVector<QVariant> &row = m_rows.rows.at(r);
        ms::data item{ms::data::type::object};
        // SIRA counts 1, 2, 3 in print order, not query order.
        item.set("SIRA", std::to_string(++number));
        for (const auto &[i, key] : keys) item.set(key, textData(row.value(i)));
        list.push_back(item);
    }
    root.set("Fr_Rapor", list);

    // Marks where the rows begin and end, so that pages can be laid out row by row.
    const QString marked = markRows(m_text);
    // The text is rendered again with marks; a render fault reports offset 0 because positions in
    // the marked text do not match m_text.
    ms::mustache tmpl(marked.toStdString());
    const std::string out = tmpl.render(root);
    if (!tmpl.is_valid()) {
        qsizetype bytes = -1;
        return fail(turkishFault(QString::fromStdString(tmpl.error_message()), &bytes), 0);
    }
    m_html = QString::fromStdString(out);
    // The count of the rows closes every list unless the template places it itself.
    if (!m_text.contains(QLatin1String("Kayit_Sayisi"))) {
        const QString count = QStringLiteral("<p align=\"right\"><b>Toplam: %1 kayıt</b></p>").arg(m_rows.rows.size());
        const qsizetype end = m_html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
        m_html.insert(end < 0 ? m_html.size() : end, count);
    }
    // The cut is taken while the marks are still present; m_html then has them removed for the
    // document path.
    m_body = cutRows(m_html, m_rows.rows.size());
    m_html.remove(kRowsStart).remove(kRow).remove(kRowsEnd);

    // The group headings and the totals go between the rows of the list's table.
    if (!m_body.rows.isEmpty()) {
        const QList<ReportColumn> columns = ReportColumns::read(m_text).value_or(QList<ReportColumn>{});
        ReportGroups::Grouping grouping;
        if (groupColumn >= 0) {
            grouping.caption = ReportGroups::captionOf(columns, groupField);
            grouping.values.reserve(order.size());
            for (const int r : order) grouping.values << Formats::text(m_rows.rows.at(r).value(groupColumn));
        }
        ReportGroups::addBands(&m_body, columns, grouping);
        // When addBands recorded band kinds, m_html is rebuilt from the banded body so that the
        // document and the grid show the same bands.
        if (!m_body.kinds.isEmpty()) m_html = m_body.before + m_body.rows.join(QString()) + m_body.after;
    }
    return true;
}

QString Report::title() const
{
    static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    // The title is taken from the rendered HTML once prepared, otherwise from the template; markup
    // inside it is stripped and its whitespace simplified.
    const QRegularExpressionMatch m = re.match(m_html.isEmpty() ? m_text : m_html);
    return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified() : QString();
}

QPageLayout Report::pageLayout() const
{
    auto meta = [this](const QString &name) {
        const QRegularExpression re(
            QStringLiteral("<meta\\s+name=\"%1\"\\s+content=\"([^\"]*)\"").arg(QRegularExpression::escape(name)),
            QRegularExpression::CaseInsensitiveOption);
        return re.match(m_text).captured(1).trimmed();
    };
    // A "sayfa" meta containing "yatay" gives landscape; a "kenar" margin outside 0 to 50 mm, or
    // one that is not a number such as "60" or "x", falls back to 10.
    const bool landscape = meta(QStringLiteral("sayfa")).contains(QLatin1String("yatay"), Qt::CaseInsensitive);
    bool ok = false;
    double margin = meta(QStringLiteral("kenar")).toDouble(&ok);
    if (!ok || margin < 0 || margin > 50) margin = 10;
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

std::unique_ptr<QTextDocument> Report::document(QPagedPaintDevice *device) const
{
    auto doc = std::make_unique<QTextDocument>();
    // Laying out on the target device makes text measure as it will print; without one the default
    // layout device is used.
    if (device) doc->documentLayout()->setPaintDevice(device);
    doc->setDefaultFont(QFont(kDefaultFont, 9));
    doc->setHtml(m_html);
    return doc;
}

int Report::paint(QPagedPaintDevice *device, const Progress &progress) const
{
    QPainter p;
    // Returns the page count, or 0 when the painter cannot start or progress cancels.
    if (!p.begin(device)) return 0;
    const QRectF page = device->pageLayout().paintRectPixels(device->logicalDpiX());
    const double w = page.width(), h = page.height();
    const QFont font(kDefaultFont, 8);
    const QFontMetricsF fm(font, device);
    const double line = fm.height();
    // Two lines are kept above and two below for the header and footer; the body gets the rest of
    // the page height.
    const double top = line * 2, bottom = line * 2, bodyHeight = h - top - bottom;

    // A list whose rows are plain cells is laid out row by row; any other template as one document.
    std::unique_ptr<ReportGrid> grid;
    std::unique_ptr<QTextDocument> doc;
    // The row-by-row grid is tried only when prepare cut rows out; if ReportGrid reports it cannot
    // lay them out, one document is used instead.
    if (!isEmpty() && !m_body.rows.isEmpty()) {
        grid = std::make_unique<ReportGrid>(m_body, device, w, bodyHeight);
        if (!grid->ok()) grid.reset();
    }
    if (!grid) {
        doc = document(device);
        doc->setPageSize(QSizeF(w, bodyHeight));
    }
    // An empty template still gives one page, with nothing drawn on it.
    const int pages = isEmpty() ? 1 : qMax(1, grid ? grid->pageCount() : doc->pageCount());
    QString company;
    // The header's left side shows the UNVANI company field when one is given.
    if (const qsizetype i = m_company.names.indexOf(QStringLiteral("UNVANI")); i >= 0)
        company = Formats::text(m_company.values.value(i));
    const QDateTime at = m_printedAt.isValid() ? m_printedAt : Clock::now();
    const QString printed = Formats::date(at.date()) + QLatin1Char(' ') + Formats::time(at.time()).left(5);
    const QString heading = title();
    const QPen rule(Qt::black, device->logicalDpiX() / 150.0);

    for (int i = 0; i < pages; ++i) {
        // progress is called as (page, total) before each page, and a false return ends the
        // painter and returns 0.
        if (progress && !progress(i, pages)) {
            p.end();
            return 0;
        }
        if (i > 0) device->newPage();
        if (!isEmpty()) {
            p.setFont(font);
            p.setPen(Qt::black);
            const QRectF head(0, 0, w, line);
            p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, company);
            p.drawText(head, Qt::AlignHCenter | Qt::AlignVCenter, heading);
            p.drawText(head, Qt::AlignRight | Qt::AlignVCenter, printed);
            p.setPen(rule);
            p.drawLine(QPointF(0, line * 1.4), QPointF(w, line * 1.4));
            p.drawLine(QPointF(0, h - line * 1.4), QPointF(w, h - line * 1.4));
            p.setPen(Qt::black);
            p.drawText(QRectF(0, h - line, w, line), Qt::AlignHCenter | Qt::AlignVCenter,
                       QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(pages));
            p.save();
            if (grid) {
                p.translate(0, top);
                p.setClipRect(QRectF(0, 0, w, bodyHeight));
                grid->paintPage(p, i);
            } else {
                // The single tall document is shifted so that page i's slice, from i*bodyHeight to
                // (i+1)*bodyHeight, lands just below the header.
                p.translate(0, top - i * bodyHeight);
                doc->drawContents(&p, QRectF(0, i * bodyHeight, w, bodyHeight));
            }
            p.restore();
        }
    }
    // A last call with (pages, pages) reports completion.
    if (progress) progress(pages, pages);
    p.end();
    return pages;
}

namespace {
bool commitOrSay(QSaveFile &f, QString *error)
{
    // errno is cleared first and read right after the call, so only the failing call's error code
    // reaches FaultText.
    errno = 0;
    if (f.commit()) return true;
    const int osError = errno;
    if (error) *error = FaultText::fileWrite(f, f.fileName(), osError);
    return false;
}
bool openOrSay(QSaveFile &f, QString *error)
{
    errno = 0;
    if (f.open(QIODevice::WriteOnly)) return true;
    const int osError = errno;
    if (error) *error = FaultText::fileWrite(f, f.fileName(), osError);
    return false;
}
} // namespace

bool Report::writePdf(const QString &file, QString *error, const Progress &progress) const
{
    QSaveFile f(file);
    if (!openOrSay(f, error)) return false;
    {
        // The writer lives only in this block, so it is gone before the file is committed; pages
        // are laid out at 300 dpi.
        QPdfWriter pdf(&f);
        pdf.setResolution(300);
        pdf.setPageLayout(pageLayout());
        pdf.setTitle(title());
        pdf.setCreator(QStringLiteral("Kimlik Bildirim"));
        const int pages = paint(&pdf, progress);
        Memory::releaseFreed();
        if (pages == 0) {
            // On failure or cancellation, writing is cancelled so that the target file is left as
            // it was.
            f.cancelWriting();
            if (error) *error = QStringLiteral("%1 yazılamadı.").arg(QDir::toNativeSeparators(file));
            return false;
        }
    }
    return commitOrSay(f, error);
}

bool Report::writeOdt(const QString &file, QString *error) const
{
    QSaveFile f(file);
    if (!openOrSay(f, error)) return false;
    auto doc = document();
    // The ODF writer closes the device it is given when it is done, which a QSaveFile does not
    // allow; it writes into memory first.
    QBuffer buffer;
    QTextDocumentWriter writer(&buffer, "odf");
    // A failed conversion or a short write cancels the file.
    if (!writer.write(doc.get()) || f.write(buffer.data()) != buffer.data().size()) {
        f.cancelWriting();
        if (error) *error = QStringLiteral("%1 yazılamadı.").arg(QDir::toNativeSeparators(file));
        return false;
    }
    return commitOrSay(f, error);
}

bool Report::writeHtml(const QString &file, QString *error) const
{
    QSaveFile f(file);
    if (!openOrSay(f, error)) return false;
    // The rendered HTML, marks already removed, is written as UTF-8.
    f.write(m_html.toUtf8());
    return commitOrSay(f, error);
}

bool Report::writeCsv(const QString &file, QString *error) const
{
    QSaveFile f(file);
    if (!openOrSay(f, error)) return false;
    auto doc = document();
    QTextTable *table = nullptr;
    // Only the document's first top-level table is written; without one the file holds just the
    // UTF-8 byte order mark.
    for (QTextFrame *frame : doc->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(frame))) break;
    QByteArray out("\xEF\xBB\xBF");
    if (table) {
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A position covered by a merged cell belongs to a cell that starts elsewhere, so
                // it is written empty to keep the column count.
                if (cell.column() != c || cell.row() != r) {
                    cells << QString();
                    continue;
                }
                QTextCursor cur = cell.firstCursorPosition();
                cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QString text = cur.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).simplified();
                // Fields holding ";" or a quote are quoted with inner quotes doubled: a"b becomes
                // "a""b".
                if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')))
                    text =
                        QLatin1Char('"') + text.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
                cells << text;
            }
            // Fields are joined with ";" and rows end in CRLF.
            out += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
        }
    }
    f.write(out);
    return commitOrSay(f, error);
}

bool Report::writeText(const QString &file, QString *error) const
{
    QSaveFile f(file);
    if (!openOrSay(f, error)) return false;
    // The plain text of the laid-out document is written as UTF-8.
    f.write(document()->toPlainText().toUtf8());
    return commitOrSay(f, error);
}

QStringList Report::installedNames()
{
    return {QStringLiteral("Egm.fr3"), QStringLiteral("Konaklama_Listesi.fr3"),
            QStringLiteral("Ayrılanlar_Listesi.fr3")};
}

QString Report::defaultTemplate(const QString &name)
{
    initReportResources();
    // Names outside installedNames, or a resource that cannot be opened, give empty text.
    if (!installedNames().contains(name)) return {};
    QFile f(QStringLiteral(":/rapor/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool Report::installDefaults(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("%1 klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    for (const QString &name : installedNames()) {
        const QString target = QDir(folder).filePath(name);
        // Existing files are never overwritten; the first failure stops the loop, and files
        // already written stay.
        if (QFileInfo::exists(target)) continue;
        QSaveFile f(target);
        if (!openOrSay(f, error)) return false;
        f.write(defaultTemplate(name).toUtf8());
        if (!commitOrSay(f, error)) return false;
    }
    return true;
}
