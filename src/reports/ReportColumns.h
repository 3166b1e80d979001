#pragma once
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

// One column of a list template: its header cell and the cell every row prints.
struct ReportColumn {
    QString caption; // the header cell, as written
    QString content; // the row's cell: fields and text, e.g. "{{ADI}} {{SOYADI}}"
    int width = 0;   // per cent of the table's width; 0 leaves it to the layout
    QString align;   // "left", "center", "right" or empty
    QString total;   // under each group and at the end: "say" counts the cells that hold
                     // something, "topla" adds up their numbers; empty for none
    bool operator==(const ReportColumn &) const = default;
};

// The page of a template: its title (<title>), landscape or portrait, the margins and the
// grouping (the "sayfa", "kenar" and "grup" meta tags the engine reads) and the body's font
// size in points (0: not set).
struct ReportPage {
    QString title;
    bool landscape = false;
    int margin = 10;
    int fontSize = 0;
    QString group; // the field whose values group the rows ("grup" meta tag); empty for none
    bool operator==(const ReportPage &) const = default;
};

// The columns of a list template, read from and written back into its source: the header row
// of the table that holds the rows and the one table row repeated under "Fr_Rapor".
namespace ReportColumns {
// The columns, or nothing when the template is not such a list.
std::optional<QList<ReportColumn>> read(const QString &text);
// The template with its header row and its repeated row made from the columns; the rest of the
// text is kept as it is. Empty when the template is not such a list.
QString write(const QString &text, const QList<ReportColumn> &columns);
ReportPage readPage(const QString &text);
// The first field a cell's content names ("ADI" for "{{ADI}} {{SOYADI}}"); empty for none.
QString fieldOf(const QString &content);
// The contents of the cells of one row of HTML, as written.
QStringList cellContents(QStringView row);
// A table cell of HTML: its tag's letter (d or h), its attributes and its content.
const QRegularExpression &cellPattern();
// The template's rows: its first {{#Fr_Rapor}} and the first {{/Fr_Rapor}} after it, and whether
// the template has no other such tag.
struct RowsSection {
    QRegularExpressionMatch open, close;
    bool single = false;
};
std::optional<RowsSection> rowsSection(const QString &text);
// The template with its page settings set; what is not there yet goes into its <head>.
QString writePage(const QString &text, const ReportPage &page);
} // namespace ReportColumns
