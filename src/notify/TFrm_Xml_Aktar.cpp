/*
 * Reads a notification file through NotificationReader into an editable QStandardItemModel shown
 * in a DataGrid whose columns are NotificationReader::fields(). rows() reads the cells back as
 * text, so programaAktar, which runs NotificationImport on the data module's Transaction inside
 * runImport, and saveSpreadsheet, which streams the rows to Spreadsheet::write, both see the
 * clerk's corrections. Rights are checked when the window opens (Ekle), when the buttons are
 * enabled after a read, and again in each action. open() runs the dialog modally and returns
 * imported().
 */
#include "notify/TFrm_Xml_Aktar.h"

#include "ui_TFrm_Xml_Aktar.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardItemModel>

#include "core/Spreadsheet.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "notify/ImportRun.h"
#include "notify/NotificationImport.h"
#include "ui/DataGrid.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"

// The model starts with one column per NotificationReader::fields() entry and no rows; the same
// list gives the headers and the widths below.
TFrm_Xml_Aktar::TFrm_Xml_Aktar(QWidget *parent, TFrm_DataModule *dm)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFrm_Xml_Aktar>()), m_dm(dm ? dm : DataModules::guest()),
      m_model(new QStandardItemModel(0, static_cast<int>(NotificationReader::fields().size()), this))
{
    m_ui->setupUi(this);
    Style::apply(this);
    m_ui->dosyaSec->setIcon(uiIcon(QStringLiteral("klasor")));
    m_ui->programaAktar->setIcon(uiIcon(QStringLiteral("tamam")));
    m_ui->excelAktar->setIcon(uiIcon(QStringLiteral("excel")));
    m_ui->kapat->setIcon(uiIcon(QStringLiteral("kapat")));
    m_model->setHorizontalHeaderLabels(NotificationReader::fields());
    DataGrid *g = m_ui->grid;
    g->setModel(m_model);
    // Cells are editable, and rows() reads the edits back, so corrections reach both the import
    // and the spreadsheet.
    g->setReadOnly(false);
    g->setFilterRowVisible(true);
    // Width follows the caption's length: a 15-character field name gets 150 and a 14-character
    // one gets 110.
    for (const QString &f : NotificationReader::fields()) g->setColumnWidth(f, f.size() > 14 ? 150 : 110);
    connect(m_ui->dosyaSec, &QPushButton::clicked, this, &TFrm_Xml_Aktar::dosyaSec);
    connect(m_ui->programaAktar, &QPushButton::clicked, this, &TFrm_Xml_Aktar::programaAktar);
    connect(m_ui->excelAktar, &QPushButton::clicked, this, &TFrm_Xml_Aktar::excelAktar);
    connect(m_ui->kapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_Xml_Aktar::~TFrm_Xml_Aktar() = default;

bool TFrm_Xml_Aktar::open(QWidget *parent)
{
    bool imported = false;
    // Without the Ekle right no window is created and false is returned.
    if (!UserRights::currentHas(Right::Ekle)) return imported;
    // The dialog lives only inside the guard's callable; imported stays false unless that callable
    // reaches its last statement.
    Messages::guard(parent, [parent, &imported] {
        TFrm_Xml_Aktar w(parent);
        w.exec();
        imported = w.imported();
    });
    return imported;
}

DataGrid *TFrm_Xml_Aktar::grid() const { return m_ui->grid; }

QString TFrm_Xml_Aktar::warning() const { return m_ui->uyari->isHidden() ? QString() : m_ui->uyari->text(); }

void TFrm_Xml_Aktar::dosyaSec()
{
    // The filter is cleared even when the file dialog is then cancelled.
    m_ui->grid->clearFilter();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("XML Dosyası Seçiniz"), QString(),
                                                      QStringLiteral("XML Dosyalar (*.xml)"));
    if (path.isEmpty()) return;
    readFile(path);
}

bool TFrm_Xml_Aktar::readFile(const QString &path)
{
    const NotificationReadResult r = NotificationReader::readFile(path);
    // On a read error the message is shown and the grid keeps its earlier rows.
    if (!r.ok) {
        Messages::error(this, r.error);
        return false;
    }
    m_ui->grid->clearFilter();
    // A successful read replaces every earlier row, and each value of a row becomes one item in
    // field order.
    m_model->removeRows(0, m_model->rowCount());
    for (const NotificationRow &row : r.rows) {
        QList<QStandardItem *> items;
        for (const QString &value : row) items << new QStandardItem(value);
        m_model->appendRow(items);
    }
    m_ui->uyari->setText(r.warning);
    m_ui->uyari->setHidden(r.warning.isEmpty());
    // Taking the persons over adds guests; writing them to a spreadsheet is an export.
    m_ui->programaAktar->setEnabled(UserRights::currentHas(Right::Ekle));
    m_ui->excelAktar->setEnabled(UserRights::currentHas(Right::Incele));
    return true;
}

QList<NotificationRow> TFrm_Xml_Aktar::rows() const
{
    QList<NotificationRow> result;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        NotificationRow row;
        // Cells are read as text, so the result reflects the grid's edits rather than what the
        // file held.
        for (int c = 0; c < m_model->columnCount(); ++c) row << m_model->item(r, c)->text();
        result << row;
    }
    return result;
}

bool TFrm_Xml_Aktar::programaAktar()
{
    const QList<NotificationRow> all = rows();
    // An empty grid or a missing Ekle right returns false before any import starts, whatever state
    // the button is in.
    if (all.isEmpty() || !UserRights::currentHas(Right::Ekle)) return false;
    const std::optional<NotificationImportResult> done = runImport<NotificationImportResult>(
        this, m_dm->Transaction, QStringLiteral("XML Aktarım"), QStringLiteral("Kişiler aktarılıyor..."),
        static_cast<int>(all.size()), [&](const NotificationImport::Progress &progress) {
            return NotificationImport(m_dm->Transaction).run(all, progress);
        });
    // An empty optional from runImport ends here with false and no summary.
    if (!done) return false;
    const NotificationImportResult &r = *done;
    // Once any run imports at least one person, imported() stays true for the rest of the dialog's
    // life.
    m_imported = m_imported || r.imported > 0;
    QString text = QStringLiteral("Aktarım İşlemi Tamamlandı.");
    text += QStringLiteral("\n\n%1 kişi aktarıldı.").arg(r.imported);
    if (!r.skipped.isEmpty()) {
        text += QStringLiteral("\n%1 kişi aktarılmadı:").arg(r.skipped.size());
        // At most 20 skipped entries are listed: with 25 skipped, 20 names follow and then "... ve
        // 5 kişi daha".
        const qsizetype shown = qMin<qsizetype>(r.skipped.size(), 20);
        for (qsizetype i = 0; i < shown; ++i) text += QStringLiteral("\n  ") + r.skipped.at(i);
        if (shown < r.skipped.size()) text += QStringLiteral("\n  ... ve %1 kişi daha").arg(r.skipped.size() - shown);
    }
    Messages::information(this, text);
    return true;
}

void TFrm_Xml_Aktar::excelAktar()
{
    if (!UserRights::currentHas(Right::Incele)) return;
    if (m_model->rowCount() == 0) {
        Messages::information(this, QStringLiteral("Kayıt bulunamadı !"));
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Excel'e Aktar"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.setNameFilter(QStringLiteral("Microsoft Excel Belgesi (*.xls)"));
    // A cancelled save dialog, or one with no file chosen, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    saveSpreadsheet(dialog.selectedFiles().first());
}

bool TFrm_Xml_Aktar::saveSpreadsheet(const QString &path)
{
    const QList<NotificationRow> all = rows();
    qsizetype next = 0;
    Spreadsheet::Table table;
    table.captions = NotificationReader::fields();
    table.expectedRows = all.size();
    // The writer pulls rows through this callback: each call fills row from the next grid row and
    // returns false once every row has been given, and empty strings are passed as null QVariants.
    table.rows = [&all, &next](Spreadsheet::Row &row) {
        if (next >= all.size()) return false;
        row.clear();
        for (const QString &v : all.at(next)) row << (v.isEmpty() ? QVariant() : QVariant(v));
        ++next;
        return true;
    };
    const Spreadsheet::Result r =
        Spreadsheet::write(path, table, Spreadsheet::formatOf(path).value_or(Spreadsheet::Format::Xls));
    // A cancelled write returns false without showing a message.
    if (!r.ok && !r.cancelled) Messages::error(this, r.error);
    return r.ok;
}
