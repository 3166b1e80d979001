#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QVector>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A filled template cut where its rows are: everything before the first row (the page head
// and the table's opening with its header row), each row, and everything after the last row.
struct ReportBody {
    QString before;
    QStringList rows;
    QString after;
    // What each row is, when the engine put headings or totals between the rows (empty when
    // every row is a filled row of the template).
    enum Kind : char { Row, GroupHeading, Totals };
    QList<Kind> kinds;
    Kind kind(qsizetype row) const { return kinds.isEmpty() ? Row : kinds.at(row); }
};

// The rows of a long list laid out as a grid of plain cells, page by page, instead of as one
// table of a text document (whose layout cost grows faster than its rows). The page head,
// the header row and the end of the list are laid out by a text document that holds a sample
// of the rows; the column widths, fonts, alignment and borders come from that sample, so the
// grid looks as the template says. The engine's group headings span the table and its totals
// are bold. Only rows whose cells hold text, line breaks and emphasis fit a grid;
// anything else leaves ok() false and the caller lays out the whole document.
class ReportGrid {
public:
    ReportGrid(const ReportBody &body, QPagedPaintDevice *device, double width, double pageHeight);
    ~ReportGrid();
    ReportGrid(const ReportGrid &) = delete;
    ReportGrid &operator=(const ReportGrid &) = delete;

    bool ok() const { return m_ok; }
    int pageCount() const { return int(m_pages.size()); }
    // Paints one page's body with its top-left at the painter's origin.
    void paintPage(QPainter &painter, int page) const;

    // The text of a cell as the template's HTML shows it (line breaks kept, entities read);
    // false when the cell holds more than text.
    static bool cellText(QStringView html, QString *text);
    // The same for a cell that may also hold bold, italic and underlined text (<b>, <strong>,
    // <i>, <em>, <u>), whose places go to `formats`.
    static bool cellText(QStringView html, QString *text, QList<QTextLayout::FormatRange> *formats);

private:
    struct Column {
        double left = 0, right = 0;         // the cell's borders
        double textLeft = 0, textWidth = 0; // where its text goes
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        QColor color;
        QBrush background;
    };
    struct Page {
        int first = 0, end = 0; // rows [first, end)
        bool head = false;      // the page head above the table (first page)
        bool tail = false;      // the end of the list below the rows
        bool header = true;     // the header row
    };
    bool readRows(const ReportBody &body);
    bool readSample(const ReportBody &body, double width);
    double rowHeight(int row) const;
    double headingWidth() const;         // the text width of a group's heading, across the columns
    double spanWidth(int columns) const; // the text width across the first columns
    double drawRow(QPainter &painter, int row, double y) const;

    bool m_ok = false;
    QPagedPaintDevice *m_device = nullptr;
    std::unique_ptr<QTextDocument> m_sample;
    QList<Column> m_columns;
    QList<QStringList> m_cells;                               // per row its cells' texts; a group's heading has one
    QList<ReportBody::Kind> m_kinds;                          // empty when every row is a filled row
    QList<int> m_dataRows;                                    // the filled rows, which the sample is made of
    QHash<qint64, QList<QTextLayout::FormatRange>> m_formats; // cells with emphasis, by cellKey()
    static qint64 cellKey(int row, int column) { return qint64(row) << 16 | column; }
    QHash<int, int> m_labelSpans; // totals rows whose label spans the first columns
    QVector<double> m_heights;
    double m_pad = 0, m_border = 0;
    QColor m_borderColor;
    double m_headTop = 0, m_tableTop = 0, m_rowsTop = 0, m_tableBottom = 0, m_end = 0;
    bool m_repeatHeader = false;
    QList<Page> m_pages;
};
