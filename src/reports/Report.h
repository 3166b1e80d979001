#pragma once
#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "reports/ReportGrid.h"

class QPagedPaintDevice;
class QTextDocument;
namespace fb {
class Transaction;
}

// The rows a printed list is given: column names and the values row by row, in the order
// they are printed.
struct ReportRows {
    QStringList columns;
    QList<QVector<QVariant>> rows;
    // Every row a query gives, with its column names.
    static ReportRows fromQuery(fb::Transaction &tr, const QString &sql, const QVariantList &params = {});
};

// A named record (the signed-in company) that templates read under "Fr_Firma".
struct ReportRecord {
    QStringList names;
    QVector<QVariant> values;
};

// A printed list: an HTML template with Mustache tags, filled with the rows under "Fr_Rapor"
// and the company under "Fr_Firma", laid out on pages that each carry the company, the title
// and the time of printing at the top and "Sayfa N / M" at the bottom.
//
// Besides the columns of its rows, a template may use SIRA (the row's number), and at the top
// level Tarih, Saat and Kayit_Sayisi. The page is read from the template's meta tags:
//   <meta name="sayfa" content="yatay">   landscape (portrait when absent)
//   <meta name="kenar" content="10">      margins in millimetres (10 when absent)
//   <meta name="grup" content="UYRUK">    rows grouped by a field, each group under a heading
// and the title from its <title>. A cell of the list's row with toplam="say" (count of the cells
// that hold something) or toplam="topla" (sum of their numbers) gets a total under each group
// and at the end of the list.
class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Loads a template file. A missing file is no fault: the report is left empty. Returns
    // false, with problem() set, when the file cannot be read as a template.
    bool load(const QString &path);
    // The same for a template held in memory; `path` names it in messages.
    bool setTemplateText(const QString &text, const QString &path = {});
    QString templateText() const { return m_text; }
    QString path() const { return m_path; }
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }

    void setRows(const ReportRows &rows) { m_rows = rows; }
    const ReportRows &rows() const { return m_rows; }
    void setCompany(const ReportRecord &company) { m_company = company; }
    void setPrintedAt(const QDateTime &at) { m_printedAt = at; }

    // Why the template cannot be printed: the file and the place of the fault, in Turkish.
    // Empty when it can.
    QString problem() const { return m_problem; }

    // Fills the template with the rows; false with problem() set when a tag names a field
    // that the rows or the company lack.
    bool prepare();
    QString html() const { return m_html; } // the filled template, after prepare()
    QString title() const;                  // the template's title with its tags filled
    QPageLayout pageLayout() const;         // A4, orientation and margins of the template

    // The filled template as a document laid out for the device (fonts at its resolution).
    std::unique_ptr<QTextDocument> document(QPagedPaintDevice *device = nullptr) const;
    // Told the pages painted and the pages in all; answers false to stop.
    using Progress = std::function<bool(int done, int total)>;
    // Paints every page on the device, whose page layout the caller has set. Returns the
    // number of pages, 0 when it could not paint or was stopped.
    int paint(QPagedPaintDevice *device, const Progress &progress = {}) const;

    // Writes the report to a PDF file; a failed or stopped write leaves no file under the name.
    bool writePdf(const QString &file, QString *error, const Progress &progress = {}) const;
    // The same content as an OpenDocument text, an HTML page, ";"-separated values of the
    // first table, or plain text.
    bool writeOdt(const QString &file, QString *error) const;
    bool writeHtml(const QString &file, QString *error) const;
    bool writeCsv(const QString &file, QString *error) const;
    bool writeText(const QString &file, QString *error) const;

    // The names of the three templates the program installs, and their default text.
    static QStringList installedNames();
    static QString defaultTemplate(const QString &name); // empty for another name
    // Copies the defaults into the folder, leaving files that are there already alone.
    static bool installDefaults(const QString &folder, QString *error);

private:
    QString placeOf(qsizetype offset) const;
    bool fail(const QString &what, qsizetype offset);

    QString m_path;
    QString m_text;
    QString m_html;
    ReportBody m_body; // m_html cut at its rows, when they are one table's body
    QString m_problem;
    ReportRows m_rows;
    ReportRecord m_company;
    QDateTime m_printedAt;
};
