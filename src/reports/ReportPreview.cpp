/*
 * Shows a Report in a print preview dialog with a toolbar for printing, page setup, zoom, page
 * moves and exports. The preview widget asks for pages through paintRequested, and the report
 * paints them into the dialog's printer while a progress window lets the user stop. The
 * ReportPrinting functions collect rows from a dataset and load and prepare a template, offering
 * the program's own template when loading fails. They then show the dialog, either through exec()
 * or, when a show hook is set, by passing it to that hook.
 */
#include "reports/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/FaultText.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "reports/TFRMTANIMLIRAPOR.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"

namespace {
// When set, show() passes the dialog to this hook instead of running it.
std::function<void(ReportPreview *)> g_showHook;
QString g_folder;

// Pages counted in a progress window with "İptal", which shows only when the work lasts.
class PageProgress {
public:
    // The 0..0 range shows a busy bar until the callback gives the real total. The window appears
    // only if the work is still running after 700 ms.
    PageProgress(const QString &text, QWidget *owner) : m_dialog(text, QStringLiteral("İptal"), 0, 0, owner)
    {
        m_dialog.setWindowTitle(QStringLiteral("Yazdırma"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(700);
        m_dialog.setValue(0);
    }
    Report::Progress callback()
    {
        // The lambda keeps a pointer to this object, so it must not be called after the
        // PageProgress is destroyed. Processing events lets the cancel button react during
        // painting. Returning false asks the report to stop.
        return [this](int done, int total) {
            m_dialog.setMaximum(total);
            m_dialog.setValue(done);
            QApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }
    bool cancelled() const { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
};
} // namespace

void ReportPreview::setShowHook(std::function<void(ReportPreview *)> hook) { g_showHook = std::move(hook); }

ReportPreview::ReportPreview(const Report &report, QWidget *owner)
    : QDialog(owner), m_report(report), m_printer(QPrinter::HighResolution)
{
    setWindowTitle(report.title().isEmpty() ? QStringLiteral("Önizleme")
                                            : QStringLiteral("Önizleme - ") + report.title());
    Style::apply(this);
    m_printer.setPageLayout(report.pageLayout());
    m_printer.setDocName(report.title());

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_view = new QPrintPreviewWidget(&m_printer, this);
    // Runs each time the preview is built again, for example after a page setup change, and each
    // run gets its own progress window.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        PageProgress progress(QStringLiteral("Sayfalar hazırlanıyor..."), this);
        m_report.paint(printer, progress.callback());
        // A clerk who stops a long list's pages gets no half preview.
        if (progress.cancelled()) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    });
    // Keeps the page spin box and the page count label in step with the view.
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageInfo);

    QAction *print = bar->addAction(uiIcon(QStringLiteral("yazdir")), QStringLiteral("&Yazdır"));
    connect(print, &QAction::triggered, this, [this] {
        QPrintDialog dialog(&m_printer, this);
        dialog.setWindowTitle(QStringLiteral("Yazdır"));
        // The print dialog writes its choices into m_printer, and print() then paints the report
        // into it again through paintRequested.
        if (dialog.exec() == QDialog::Accepted) m_view->print();
    });
    QAction *setup = bar->addAction(QStringLiteral("Sayfa &Yapısı"));
    connect(setup, &QAction::triggered, this, [this] {
        QPageSetupDialog dialog(&m_printer, this);
        dialog.setWindowTitle(QStringLiteral("Sayfa Yapısı"));
        // The new page layout takes effect only after the preview is built again.
        if (dialog.exec() == QDialog::Accepted) m_view->updatePreview();
    });
    bar->addSeparator();
    auto add = [bar](const QString &text, const QString &tip) {
        QAction *a = bar->addAction(text);
        a->setToolTip(tip);
        return a;
    };
    connect(add(QStringLiteral("Büyüt"), QStringLiteral("Yakınlaştır")), &QAction::triggered, m_view,
            [this] { m_view->zoomIn(); });
    connect(add(QStringLiteral("Küçült"), QStringLiteral("Uzaklaştır")), &QAction::triggered, m_view,
            [this] { m_view->zoomOut(); });
    connect(bar->addAction(QStringLiteral("%100")), &QAction::triggered, m_view, [this] {
        m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_view->setZoomFactor(1.0);
    });
    connect(add(QStringLiteral("Genişlik"), QStringLiteral("Sayfa genişliğine sığdır")), &QAction::triggered, m_view,
            &QPrintPreviewWidget::fitToWidth);
    connect(add(QStringLiteral("Tüm Sayfa"), QStringLiteral("Sayfanın tamamını göster")), &QAction::triggered, m_view,
            &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    connect(add(QStringLiteral("|<"), QStringLiteral("İlk sayfa")), &QAction::triggered, m_view,
            [this] { m_view->setCurrentPage(1); });
    connect(add(QStringLiteral("<"), QStringLiteral("Önceki sayfa")), &QAction::triggered, m_view,
            [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    m_page = new QSpinBox(this);
    m_page->setMinimum(1);
    bar->addWidget(m_page);
    m_pages = new QLabel(this);
    bar->addWidget(m_pages);
    // updatePageInfo() blocks this signal while it sets the value, so the view and the spin box do
    // not drive each other in a loop.
    connect(m_page, &QSpinBox::valueChanged, m_view, [this](int page) { m_view->setCurrentPage(page); });
    connect(add(QStringLiteral(">"), QStringLiteral("Sonraki sayfa")), &QAction::triggered, m_view,
            [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    connect(add(QStringLiteral(">|"), QStringLiteral("Son sayfa")), &QAction::triggered, m_view,
            [this] { m_view->setCurrentPage(m_view->pageCount()); });
    bar->addSeparator();

    auto *exports = new QMenu(this);
    const QList<QPair<Format, QString>> formats = {{Format::Pdf, QStringLiteral("PDF belgesi (*.pdf)")},
                                                   {Format::Odt, QStringLiteral("OpenDocument metni (*.odt)")},
                                                   {Format::Html, QStringLiteral("HTML sayfası (*.html)")},
                                                   {Format::Csv, QStringLiteral("CSV, \";\" ayraçlı (*.csv)")},
                                                   {Format::Text, QStringLiteral("Düz metin (*.txt)")}};
    for (const auto &[format, caption] : formats) {
        // Copied into a plain variable so the lambda can capture it, since structured bindings
        // cannot be captured before C++20.
        const Format f = format;
        connect(exports->addAction(caption), &QAction::triggered, this, [this, f] { exportAs(f); });
    }
    auto *exportButton = new QToolButton(this);
    exportButton->setText(QStringLiteral("&Dışa Aktar"));
    exportButton->setMenu(exports);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addSeparator();
    QAction *close = bar->addAction(uiIcon(QStringLiteral("kapat")), QStringLiteral("&Kapat"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    // Opens at actual size, and the maximized window gives a page room to show.
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);
    // A page of a list wants the whole screen.
    setWindowState(Qt::WindowMaximized);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return m_view->pageCount(); }

void ReportPreview::updatePageInfo()
{
    const QSignalBlocker block(m_page);
    // The maximum never drops below the spin box's minimum of 1, even before any page is painted.
    m_page->setMaximum(qMax(1, m_view->pageCount()));
    m_page->setValue(m_view->currentPage());
    m_pages->setText(QStringLiteral(" / %1 ").arg(m_view->pageCount()));
}

bool ReportPreview::exportTo(Format format, const QString &file)
{
    QString error;
    bool ok = false;
    switch (format) {
    case Format::Pdf: {
        PageProgress progress(QStringLiteral("PDF dosyası yazılıyor..."), this);
        ok = m_report.writePdf(file, &error, progress.callback());
        // A cancelled PDF export returns false without an error message.
        if (progress.cancelled()) return false;
        break;
    }
    case Format::Odt:
    case Format::Html:
    case Format::Csv:
    case Format::Text: {
        // A long list takes a few seconds to read as one document.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = format == Format::Odt    ? m_report.writeOdt(file, &error)
             : format == Format::Html ? m_report.writeHtml(file, &error)
             : format == Format::Csv  ? m_report.writeCsv(file, &error)
                                      : m_report.writeText(file, &error);
        // The cursor is restored before any error message, so the message box does not show the
        // wait cursor.
        QApplication::restoreOverrideCursor();
        break;
    }
    }
    if (!ok) Messages::error(this, error);
    return ok;
}

void ReportPreview::exportAs(Format format)
{
    static const char *const suffixes[] = {"pdf", "odt", "html", "csv", "txt"};
    static const char *const filters[] = {"PDF belgesi (*.pdf)", "OpenDocument metni (*.odt)", "HTML sayfası (*.html)",
                                          "CSV dosyası (*.csv)", "Düz metin (*.txt)"};
    // Both arrays are indexed by the format's numeric value, so their order must follow Format's
    // values.
    const int i = static_cast<int>(format);
    const QString name = m_report.title().isEmpty() ? QStringLiteral("Rapor") : m_report.title();
    QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Dışa Aktar"), QDir::home().filePath(name + QLatin1Char('.') + QLatin1String(suffixes[i])),
        QString::fromUtf8(filters[i]));
    if (file.isEmpty()) return;
    // A name typed without a suffix gets the format's suffix, so "liste" becomes "liste.pdf".
    if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + QLatin1String(suffixes[i]);
    if (exportTo(format, file))
        Messages::information(this, QStringLiteral("%1 dosyası yazıldı.").arg(QDir::toNativeSeparators(file)));
}

namespace ReportPrinting {

void setTemplateFolder(const QString &folder) { g_folder = folder; }
QString templateFolder() { return g_folder; }

ReportRows rowsOf(Dataset *dataset)
{
    ReportRows rows;
    // A null or closed dataset gives no columns and no rows.
    if (!dataset || !dataset->isOpen()) return rows;
    rows.columns = dataset->columns();
    const int count = dataset->recordCount();
    rows.rows.reserve(count);
    // Every value of every record is copied, so the report does not depend on the dataset's later
    // state.
    for (int r = 0; r < count; ++r) {
        QVector<QVariant> row(rows.columns.size());
        for (int c = 0; c < rows.columns.size(); ++c) row[c] = dataset->valueAt(r, c);
        rows.rows << row;
    }
    return rows;
}

ReportRecord signedInCompany()
{
    ReportRecord record;
    TFrm_DataModule_Firma *reg = DataModules::registry();
    Dataset *d = reg ? reg->Tbl_Firmalar : nullptr;
    // Returns an empty record when there is no registry, the table is closed, or it has no current
    // row. Otherwise names and values are parallel lists.
    if (!d || !d->isOpen() || d->position() < 0) return record;
    record.names = d->columns();
    for (const QString &c : record.names) record.values << d->value(c);
    return record;
}

bool prepare(Report &report, const QString &templateName, const ReportRows &rows, QWidget *owner)
{
    const QString path = QDir(templateFolder()).filePath(templateName);
    // Rows and company are set before loading, so preparing the template can use them.
    report.setRows(rows);
    report.setCompany(signedInCompany());
    if (report.load(path) && report.prepare()) return true;
    const QString own = Report::defaultTemplate(templateName);
    // With no built-in template of that name, a template that fails is offered only for opening in
    // the designer. A missing file leads to returning false with no message.
    if (own.isEmpty()) {
        // A template of the user's: offered for mending in the designer, never changed unasked.
        if (QFileInfo::exists(path) &&
            Messages::question(owner,
                               report.problem() + QStringLiteral("\n\nŞablon düzeltilmek üzere tasarımda açılsın mı?"),
                               QStringLiteral("Uyarı"), Messages::Icon::Warning))
            TFrm_Tasarim::open(path, rows, owner);
        return false;
    }
    if (!Messages::question(
            owner, report.problem() + QStringLiteral("\n\nDosya programın kendi şablonu ile değiştirilsin mi?"),
            QStringLiteral("Uyarı"), Messages::Icon::Warning))
        return false;
    QSaveFile f(path);
    // QSaveFile replaces the file only on a successful commit, so a failed write leaves the old
    // file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(own.toUtf8()) < 0 || !f.commit()) {
        Messages::error(owner, FaultText::fileWrite(f, path));
        return false;
    }
    if (report.load(path) && report.prepare()) return true;
    Messages::error(owner, report.problem());
    return false;
}

void preview(QWidget *owner, const QString &templateName, const ReportRows &rows, bool guardEmpty)
{
    // guardEmpty reports an empty list and stops before any template is loaded.
    if (guardEmpty && rows.rows.isEmpty()) {
        Messages::information(owner, QStringLiteral("Kayıt bulunamadı !"));
        return;
    }
    Report report;
    if (!prepare(report, templateName, rows, owner)) return;
    show(report, owner);
}

void show(const Report &report, QWidget *owner)
{
    // The dialog lives on the stack, so a hook may use its pointer only during the call.
    ReportPreview dialog(report, owner);
    if (g_showHook) {
        g_showHook(&dialog);
        return;
    }
    dialog.exec();
}

} // namespace ReportPrinting
