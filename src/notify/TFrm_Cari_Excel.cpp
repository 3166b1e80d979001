/*
 * A dialog for taking guests over from a spreadsheet. Thirteen spin boxes map sheet columns to
 * guest fields, and two more give the first and last rows. The dialog reads the chosen file, shows
 * its first rows for confirmation, and hands the range to SheetImport through runImport with a
 * progress window. The Ekle right is checked on opening, for enabling the button and again on
 * click. The country code list is read-only help. After a successful import the window records it
 * and closes, which open() reports to its caller.
 */
#include "notify/TFrm_Cari_Excel.h"

#include "ui_TFrm_Cari_Excel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Statement.h"
#include "notify/ImportRun.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"

namespace {
// The preview shows at most this many rows; a shorter sheet shows all of them.
constexpr int previewRows = 20;
}

TFrm_Cari_Excel::TFrm_Cari_Excel(QWidget *parent, TFrm_DataModule *dm)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFrm_Cari_Excel>()), m_dm(dm ? dm : DataModules::guest())
{
    m_ui->setupUi(this);
    Style::apply(this);
    m_ui->exceldenAktar->setIcon(uiIcon(QStringLiteral("excel")));
    m_ui->kapat->setIcon(uiIcon(QStringLiteral("kapat")));
    m_ui->exceldenAktar->setEnabled(UserRights::currentHas(Right::Ekle));
    connect(m_ui->exceldenAktar, &QPushButton::clicked, this, &TFrm_Cari_Excel::exceldenAktar);
    connect(m_ui->ulkeKodlari, &QPushButton::clicked, this, &TFrm_Cari_Excel::ulkeKodlari);
    connect(m_ui->kapat, &QPushButton::clicked, this, &QDialog::reject);
    // Fixed at the size hint, so the form cannot be resized.
    setFixedSize(sizeHint());
}

TFrm_Cari_Excel::~TFrm_Cari_Excel() = default;

bool TFrm_Cari_Excel::open(QWidget *parent)
{
    bool imported = false;
    // Without the Ekle right nothing opens and the answer is false.
    if (!UserRights::currentHas(Right::Ekle)) return imported;
    Messages::guard(parent, [parent, &imported] {
        // The dialog is a local of the lambda, so it is destroyed right after imported is read.
        TFrm_Cari_Excel w(parent);
        w.exec();
        imported = w.imported();
    });
    return imported;
}

SheetImportColumns TFrm_Cari_Excel::columns() const
{
    SheetImportColumns c;
    // The order follows SheetImportColumns::targets(), UYRUK first and IKAMETADRESI last; changing
    // one order without the other stores cells in the wrong fields.
    c.columns = {m_ui->spnUyruk->value(),       m_ui->spnCinsiyet->value(), m_ui->spnBelgeTuru->value(),
                 m_ui->spnSeriNo->value(),      m_ui->spnTcNo->value(),     m_ui->spnAdi->value(),
                 m_ui->spnSoyadi->value(),      m_ui->spnBabaAdi->value(),  m_ui->spnAnaAdi->value(),
                 m_ui->spnDogumTarihi->value(), m_ui->spnIl->value(),       m_ui->spnIlce->value(),
                 m_ui->spnAdres->value()};
    c.firstRow = m_ui->spnIlkSatir->value();
    c.lastRow = m_ui->spnSonSatir->value();
    return c;
}

void TFrm_Cari_Excel::setColumns(const SheetImportColumns &c)
{
    QSpinBox *spins[] = {m_ui->spnUyruk, m_ui->spnCinsiyet, m_ui->spnBelgeTuru, m_ui->spnSeriNo, m_ui->spnTcNo,
                         m_ui->spnAdi,   m_ui->spnSoyadi,   m_ui->spnBabaAdi,   m_ui->spnAnaAdi, m_ui->spnDogumTarihi,
                         m_ui->spnIl,    m_ui->spnIlce,     m_ui->spnAdres};
    // Entries missing from a shorter list set their spin box to -1, not taken.
    for (int i = 0; i < 13; ++i) spins[i]->setValue(i < c.columns.size() ? c.columns.at(i) : -1);
    m_ui->spnIlkSatir->setValue(c.firstRow);
    m_ui->spnSonSatir->setValue(c.lastRow);
}

void TFrm_Cari_Excel::exceldenAktar()
{
    if (!UserRights::currentHas(Right::Ekle)) return;
    // Same rule as SheetImport's firstRow check, applied before the file dialog opens.
    if (m_ui->spnIlkSatir->value() <= 0) {
        Messages::warning(this, QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"), QString());
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Excel'den Aktar"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.setNameFilters({QStringLiteral("Hesap Tablosu (*.xls *.xlsx *.ods)"), QStringLiteral("*.xls"),
                           QStringLiteral("*.xlsx"), QStringLiteral("*.ods")});
    // A cancelled dialog or an empty selection returns without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    importFile(dialog.selectedFiles().first());
}

bool TFrm_Cari_Excel::importFile(const QString &path)
{
    const SheetImportColumns map = columns();
    // The range is checked here as well, so the clerk hears of it before the file is read.
    if (map.lastRow < map.firstRow) {
        Messages::warning(this,
                          QStringLiteral("Bitiş satırı (%1) başlangıç satırından (%2) önce: aktarılacak satır yok.")
                              .arg(map.lastRow)
                              .arg(map.firstRow));
        return false;
    }
    // Reading a large sheet blocks the window, so the wait cursor is shown. It is restored before
    // any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SheetReadResult read = SheetReader::readFirstSheet(path);
    QApplication::restoreOverrideCursor();
    if (!read.ok) {
        Messages::error(this, read.error);
        return false;
    }
    // m_preview defaults to showPreview. A false answer ends without importing and leaves the
    // window open for a change of columns.
    if (m_preview && !m_preview(this, *read.sheet)) return false;

    const int total = map.lastRow - map.firstRow + 1;
    // total sizes the progress window. An empty result leaves m_imported false and the window
    // open.
    const std::optional<SheetImportResult> done = runImport<SheetImportResult>(
        this, m_dm->Transaction, QStringLiteral("Excel'den Veri Al"), QStringLiteral("Satırlar aktarılıyor..."), total,
        [&](const SheetImport::Progress &progress) {
            return SheetImport(m_dm->Transaction).run(*read.sheet, map, progress);
        });
    if (!done) return false;
    m_imported = true;
    Messages::information(this, QStringLiteral("Aktarım İşlemi Tamamlandı."));
    accept();
    return true;
}

bool TFrm_Cari_Excel::showPreview(QWidget *parent, const SheetCells &sheet)
{
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("Dosyanın ilk sayfasının ilk satırları. Kolon numaralarını "
                                                "kontrol ediniz; doğruysa \"Devam\" ile aktarıma geçiniz."),
                                 &d));
    // A 150-row sheet shows 20 rows here; an 8-row sheet shows 8.
    const int rows = qMin(previewRows, sheet.rowCount());
    auto *table = new QTableWidget(rows, sheet.columnCount(), &d);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < sheet.columnCount(); ++c)
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c + 1)));
    for (int r = 0; r < rows; ++r) {
        table->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < sheet.columnCount(); ++c) {
            // The sheet is addressed from 1 and the table from 0, hence the +1.
            const SheetCells::Cell cell = sheet.cell(r + 1, c + 1);
            // A formula error is shown as #HATA; these are the cells SheetImport refuses.
            table->setItem(r, c, new QTableWidgetItem(cell.error ? QStringLiteral("#HATA") : cell.text));
        }
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
    layout->addWidget(new QLabel(
        QStringLiteral("Sayfada %1 satır, %2 kolon var.").arg(sheet.rowCount()).arg(sheet.columnCount()), &d));
    auto *buttons = new QDialogButtonBox(&d);
    buttons->addButton(QStringLiteral("Devam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Geri"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(buttons);
    d.resize(900, 520);
    return d.exec() == QDialog::Accepted;
}

void TFrm_Cari_Excel::ulkeKodlari()
{
    Messages::guard(this, [this] {
        QDialog d(this);
        d.setWindowTitle(QStringLiteral("Ülke Kodları"));
        auto *layout = new QVBoxLayout(&d);
        auto *table = new QTableWidget(0, 2, &d);
        table->setHorizontalHeaderLabels({QStringLiteral("Kodu"), QStringLiteral("Ülke")});
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        // The country list is read through Tr1, not the transaction the import writes in.
        fb::Statement st(m_dm->Tr1, QStringLiteral("select KODU, ULKE from ULKE order by ULKE"));
        st.open();
        QVector<QVariant> row;
        while (st.fetch(row)) {
            const int r = table->rowCount();
            table->insertRow(r);
            table->setItem(r, 0, new QTableWidgetItem(row.at(0).toString()));
            table->setItem(r, 1, new QTableWidgetItem(row.at(1).toString()));
        }
        layout->addWidget(table);
        auto *close = new QDialogButtonBox(QDialogButtonBox::Close, &d);
        close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
        // Close has the reject role, so its rejected signal closes the dialog.
        QObject::connect(close, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        layout->addWidget(close);
        d.resize(420, 520);
        d.exec();
    });
}
