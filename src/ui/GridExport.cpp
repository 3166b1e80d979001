/*
 * Exports a DataGrid to a spreadsheet file. run() first fetches until the grid shows at least one
 * row. It then asks for a path through a save dialog that setSaveDialog can replace, takes the
 * format from the file name or else from the chosen filter, and calls write() under a modal
 * progress dialog. write() builds a Spreadsheet::Table whose rows callback pulls one view row at a
 * time and fetches more from the model whenever the view runs out, so rows not yet read are
 * exported too. cellValue turns each cell into a boolean, a typed value or its shown text.
 */
#include "ui/GridExport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>

#include "ui/DataGrid.h"
#include "ui/Messages.h"

namespace {

// The two filter captions also act as keys: askPath and run compare the chosen filter with
// kXlsxFilter, so changing a caption here changes both the dialog and the format choice.
const QString kXlsFilter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
const QString kXlsxFilter = QStringLiteral("Excel Çalışma Kitabı (*.xlsx)");

// A function-local static, built on first use; while it holds an empty std::function, askPath
// opens the real QFileDialog.
GridExport::SaveDialog &saveDialog()
{
    static GridExport::SaveDialog dialog;
    return dialog;
}

// Returns the chosen path, or an empty string when the dialog is cancelled or gives no file; the
// real dialog writes selectedFilter only when a file was chosen.
QString askPath(QWidget *parent, QString *selectedFilter)
{
    const QString filters = kXlsFilter + QStringLiteral(";;") + kXlsxFilter;
    if (saveDialog()) return saveDialog()(parent, filters, selectedFilter);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kXlsFilter, kXlsxFilter});
    // A name typed without an extension gets .xls by default, or .xlsx once the second filter is
    // picked, because the connection below swaps the suffix on every filterSelected.
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter == kXlsxFilter ? QStringLiteral("xlsx") : QStringLiteral("xls"));
    });
    // The lambda holds the dialog by reference, which is sound only because the dialog and its
    // connection both end when this function returns.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

// The value a cell holds: numbers, dates and times in their type; a text as the grid shows it
// (a code shown by its caption is written by its caption); a check box as true or false.
QVariant cellValue(const QAbstractItemModel *model, int row, int column)
{
    const QModelIndex index = model->index(row, column);
    // A valid CheckStateRole marks a check-box cell and takes precedence over its other data:
    // Checked gives true, any other state gives false.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) return check.toInt() == Qt::Checked;
    const QVariant v = index.data(Qt::EditRole);
    if (v.isNull()) return {};
    // An empty display text falls back to the edit value, so a string cell is never exported as
    // empty while it holds text.
    if (v.typeId() == QMetaType::QString) {
        const QString shown = index.data(Qt::DisplayRole).toString();
        return shown.isEmpty() ? v : QVariant(shown);
    }
    return v;
}

} // namespace

namespace GridExport {

void setSaveDialog(SaveDialog dialog) { saveDialog() = std::move(dialog); }

Spreadsheet::Result write(DataGrid *grid, const QString &path, Spreadsheet::Format format,
                          const Spreadsheet::Progress &progress)
{
    QAbstractItemModel *model = grid->model();
    // The captions and every row's cells are built from this one list, so the captions stay
    // aligned with the values in each row.
    const QList<int> columns = grid->visibleColumns();
    Spreadsheet::Table table;
    for (int c : columns) table.captions << grid->columnCaption(c);
    // viewRow is captured by reference and counts the rows handed out; the table holding the
    // callback is passed to Spreadsheet::write before this function returns.
    int viewRow = 0;
    table.rows = [grid, model, columns, &viewRow](Spreadsheet::Row &row) {
        // The grid reads rows as it shows them; the export reads on as far as the list goes.
        while (viewRow >= grid->rowCount() && model && model->canFetchMore({})) model->fetchMore({});
        // Returns false to end the table once there is no model, or once fetching produced no
        // further view rows.
        if (!model || viewRow >= grid->rowCount()) return false;
        // Cells are read from the model row that sourceRow gives for the view position, so the
        // export keeps the order of the view.
        const int source = grid->sourceRow(viewRow++);
        row.clear();
        for (int c : columns) row << cellValue(model, source, c);
        return true;
    };
    // expectedRows is set only when nothing is left to fetch; otherwise the total is unknown and
    // the field keeps its default.
    if (model && !model->canFetchMore({})) table.expectedRows = grid->rowCount();
    return Spreadsheet::write(path, table, format, progress);
}

bool run(QWidget *parent, DataGrid *grid)
{
    QAbstractItemModel *model = grid->model();
    while (grid->rowCount() == 0 && model && model->canFetchMore({})) model->fetchMore({});
    // Fetching above stops at the first batch that yields a row, so "no records" is reported only
    // when the model has nothing more to give.
    if (grid->rowCount() == 0) {
        Messages::information(parent, QStringLiteral("Kayıt bulunamadı !"));
        return false;
    }
    QString filter;
    const QString path = askPath(parent, &filter);
    if (path.isEmpty()) return false;
    Spreadsheet::Format format = filter == kXlsxFilter ? Spreadsheet::Format::Xlsx : Spreadsheet::Format::Xls;
    // A format recognised from the name wins over the filter: picking the .xls filter but typing
    // report.xlsx writes Xlsx whenever formatOf recognises that name.
    if (const auto byName = Spreadsheet::formatOf(path)) format = *byName;

    QProgressDialog progress(QStringLiteral("Dışarı aktarılıyor..."), QStringLiteral("İptal"), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only after one second, so a short export shows just the wait cursor.
    progress.setMinimumDuration(1000);
    // total is 0 while more rows remain to fetch; with a range of 0 to 0 the progress dialog shows
    // a busy indicator instead of a percentage.
    const qint64 total = model->canFetchMore({}) ? 0 : grid->rowCount();
    // Clamped because QProgressDialog takes an int range.
    progress.setMaximum(int(qMin<qint64>(total, INT_MAX)));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Spreadsheet::Result r = write(grid, path, format, [&progress, total](qint64 written) {
        // Caps the bar at total and lets queued events run, so İptal can be pressed. Returning
        // false once the dialog was cancelled asks the writer to stop.
        progress.setValue(int(total > 0 ? qMin(written, total) : 0));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    QApplication::restoreOverrideCursor();
    // A cancel is not reported as an error, yet it still makes run return false, as a failure
    // does.
    if (!r.ok && !r.cancelled) Messages::error(parent, r.error);
    return r.ok;
}

} // namespace GridExport
