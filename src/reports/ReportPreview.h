#pragma once
#include <QDialog>
#include <QPrinter>
#include <functional>

#include "reports/Report.h"

class Dataset;
class QLabel;
class QPrintPreviewWidget;
class QSpinBox;

// The preview of a printed list: print, page setup, zoom, page navigation and export to PDF,
// ODT, HTML, CSV and plain text.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Format { Pdf, Odt, Html, Csv, Text };

    ReportPreview(const Report &report, QWidget *owner);
    ~ReportPreview() override;

    QPrintPreviewWidget *view() const { return m_view; }
    const Report &report() const { return m_report; }
    int pageCount() const;
    // Writes the report in a format; a failure is shown to the clerk and false returned.
    bool exportTo(Format format, const QString &file);
    // Asks for the file, then exports.
    void exportAs(Format format);

    // Lets a test look at the preview instead of waiting on its modal loop.
    static void setShowHook(std::function<void(ReportPreview *)> hook);

private:
    void updatePageInfo();

    const Report &m_report;
    QPrinter m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pages = nullptr;
};

// Printing a list from a screen: the rows and the signed-in company go to the template of the
// installation's report folder, and the preview shows it.
namespace ReportPrinting {
// The folder the templates are read from (the installation's Rapor folder).
void setTemplateFolder(const QString &folder);
QString templateFolder();
// The rows a dataset holds, every one of them, in its order.
ReportRows rowsOf(Dataset *dataset);
// The company the user signed in to, as the registry module's current row holds it.
ReportRecord signedInCompany();
// Loads and fills the template (a name in the template folder, or a full path); a template that cannot be read is
// reported (and, for the program's own templates, may be replaced by the default on the clerk's word). False when
// nothing is to be shown.
bool prepare(Report &report, const QString &templateName, const ReportRows &rows, QWidget *owner);
// Shows the preview of a prepared report.
void show(const Report &report, QWidget *owner);
// Prepares and shows the preview. With `guardEmpty` an empty list shows "Kayıt bulunamadı !".
void preview(QWidget *owner, const QString &templateName, const ReportRows &rows, bool guardEmpty);
} // namespace ReportPrinting
