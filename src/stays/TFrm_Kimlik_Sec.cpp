/*
 * Searches the KIMLIK rows of earlier guests and lets the clerk pick one, ask for a new guest, or
 * close without a choice. A DatasetModel over the Tbl_Kisiler dataset feeds the grid. Each search
 * detaches and deletes that model, runs the select on a worker thread, then attaches a fresh
 * model. Every way out goes through finish, which closes the dataset and attaches an empty model
 * before done(). m_searching turns the buttons and reject into no-ops while the worker runs, and
 * the two import screens are static callables shared by every window.
 */
#include "stays/TFrm_Kimlik_Sec.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>

#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/UserRights.h"
#include "data/fb/Error.h"
#include "ui/DataGrid.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFrm_Kimlik_Sec.h"

namespace {

// Rows read before the grid is shown; the grid reads on as it scrolls.
constexpr int kFirstPage = 100;

// A function-local static, so every window sees the screen given to setImportScreens, even one
// given before any window was built.
TFrm_Kimlik_Sec::ImportScreen &xmlImport()
{
    static TFrm_Kimlik_Sec::ImportScreen screen;
    return screen;
}

TFrm_Kimlik_Sec::ImportScreen &spreadsheetImport()
{
    static TFrm_Kimlik_Sec::ImportScreen screen;
    return screen;
}

} // namespace

TFrm_Kimlik_Sec::TFrm_Kimlik_Sec(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_Kimlik_Sec>())
{
    // The dataset is not opened here, so a fresh window shows no rows until kayitSorgula runs;
    // afterImport also re-searches only once it is open.
    m_kisiler = new Dataset(QStringLiteral("Tbl_Kisiler"), DataModules::guest()->Tr2, this);
    m_kisiler->setSelectSql(QStringLiteral("SELECT * from KIMLIK"));
    buildUi();
}

TFrm_Kimlik_Sec::~TFrm_Kimlik_Sec()
{
    delete m_model;
    m_model = nullptr;
}

void TFrm_Kimlik_Sec::buildUi()
{
    ui->setupUi(this);
    Style::apply(this);
    m_grid = ui->grid;
    // Each criteria box filters what is typed and runs the search on Enter.
    for (QLineEdit *e : {ui->TCNO, ui->SERINO, ui->ADI, ui->SOYADI}) {
        e->setValidator(new GuestTextValidator(e));
        connect(e, &QLineEdit::returnPressed, this, &TFrm_Kimlik_Sec::kayitSorgula);
    }
    ui->kayitSorgula->setIcon(uiIcon(QStringLiteral("ara")));
    ui->konaklayanEkle->setIcon(uiIcon(QStringLiteral("ekle")));
    ui->odaVer->setIcon(uiIcon(QStringLiteral("tamam")));
    // The two imports are opened from here; they come with their own windows.
    ui->excelAktar->setIcon(uiIcon(QStringLiteral("excel")));
    ui->xmlAktar->setIcon(uiIcon(QStringLiteral("emniyet_xml")));
    ui->kapat->setIcon(uiIcon(QStringLiteral("kapat")));
    connect(ui->kayitSorgula, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::kayitSorgula);
    connect(ui->konaklayanEkle, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::konaklayanEkle);
    connect(ui->odaVer, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::odaVer);
    connect(ui->kapat, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::reject);
    // Both imports add guests.
    ui->xmlAktar->setEnabled(bool(xmlImport()) && UserRights::currentHas(Right::Ekle));
    ui->excelAktar->setEnabled(bool(spreadsheetImport()) && UserRights::currentHas(Right::Ekle));
    connect(ui->xmlAktar, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::xmldenAktar);
    connect(ui->excelAktar, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::exceldenAktar);
    // Activating a row and double-clicking it both pick the current row, the same as "Oda Ver".
    connect(m_grid, &DataGrid::rowActivated, this, &TFrm_Kimlik_Sec::odaVer);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TFrm_Kimlik_Sec::odaVer);
    attachModel();
}

void TFrm_Kimlik_Sec::setImportScreens(ImportScreen fromXml, ImportScreen fromSpreadsheet)
{
    xmlImport() = std::move(fromXml);
    spreadsheetImport() = std::move(fromSpreadsheet);
}

void TFrm_Kimlik_Sec::xmldenAktar() { afterImport(xmlImport()); }
void TFrm_Kimlik_Sec::exceldenAktar() { afterImport(spreadsheetImport()); }

// The list shows the new guests at once when it was showing a search.
void TFrm_Kimlik_Sec::afterImport(const ImportScreen &screen)
{
    // An unset screen, or one returning false, leaves the list untouched. The search is repeated
    // only when an earlier one left the dataset open.
    if (!screen || !screen(this)) return;
    if (m_kisiler->isOpen()) kayitSorgula();
}

void TFrm_Kimlik_Sec::attachModel()
{
    m_model = new DatasetModel(m_kisiler, this);
    // The batch size equals the number of rows kayitSorgula reads ahead, so scrolling continues
    // from where the first page ended.
    m_model->setBatchSize(kFirstPage);
    m_grid->setModel(m_model);
    m_grid->setColumns({{QStringLiteral("TCKIMLIKNO"), QStringLiteral("T.C. No"), 110},
                        {QStringLiteral("SERINO"), QStringLiteral("Kimlik Seri No"), 110},
                        {QStringLiteral("ADI"), QStringLiteral("Adı"), 150},
                        {QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 150},
                        {QStringLiteral("UYRUK"), QStringLiteral("Uyruğu"), 70},
                        {QStringLiteral("NUFKAYIL"), QStringLiteral("Şehir"), 120}});
}

GuestSearchCriteria TFrm_Kimlik_Sec::criteria() const
{
    return {ui->TCNO->text(), ui->SERINO->text(), ui->ADI->text(), ui->SOYADI->text()};
}

void TFrm_Kimlik_Sec::setCriteria(const GuestSearchCriteria &c)
{
    ui->TCNO->setText(c.tcNo);
    ui->SERINO->setText(c.seriNo);
    ui->ADI->setText(c.adi);
    ui->SOYADI->setText(c.soyadi);
}

// The statement runs on a worker thread while this window waits with a cancellable progress
// dialog: a search over a large archive may take a while before its first rows come, and only
// a statement running elsewhere can be interrupted. The grid is detached from the dataset
// meanwhile, so nothing on this thread touches it until the first page is in.
bool TFrm_Kimlik_Sec::kayitSorgula()
{
    // The nested event loop below processes input, so Enter or a button could call back in here
    // without this guard.
    if (m_searching) return false;
    m_searching = true;
    const GuestSearchCriteria wanted = criteria();
    // The model is dropped before the worker touches the dataset, so no grid repaint reads it from
    // this thread mid-query.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;

    std::exception_ptr failure;
    std::atomic<bool> cancelled{false};
    Dataset *kisiler = m_kisiler;
    // failure is captured by reference; it stays valid because this frame waits for the thread
    // before going on.
    QThread *worker = QThread::create([&failure, kisiler, wanted] {
        try {
            const GuestSearchQuery query = buildGuestSearch(wanted, kisiler->transaction());
            kisiler->setSelectSql(query.sql);
            query.bind(*kisiler);
            kisiler->open();
            // Reads kFirstPage - 1 more rows after open (99 with a page of 100), so the first page
            // is in before the model is attached.
            kisiler->fetchMore(kFirstPage - 1);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QProgressDialog progress(QStringLiteral("Kayıtlar aranıyor..."), QStringLiteral("İptal"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Konaklayan Bilgileri"));
    progress.setWindowModality(Qt::WindowModal);
    // The progress window shows only if the search is still running after 400 ms, so a quick
    // search never flashes it.
    QTimer::singleShot(400, &progress, [&progress, worker] {
        if (!worker->isFinished()) progress.show();
    });
    connect(&progress, &QProgressDialog::canceled, this, [&cancelled] {
        cancelled = true;
        // This interrupts the statement on the database. Any error it causes is not shown, because
        // cancelled is set first.
        DataModules::guest()->Database.cancelRunning();
    });
    worker->start();
    // The loop is skipped when the worker has already ended. wait() then ensures the thread is
    // fully done before it is deleted.
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    delete worker;
    progress.reset();
    m_searching = false;

    bool ok = true;
    // A failed or cancelled search closes the half-open dataset, ignoring any close error, and
    // still reattaches an empty grid. It returns false.
    if (failure) {
        try {
            kisiler->close();
        } catch (const std::exception &) {
        }
        if (!cancelled) Messages::guard(this, [&failure] { std::rethrow_exception(failure); });
        ok = false;
    }
    attachModel();
    // Putting the cursor on the first row lets Enter pick it at once.
    if (ok && m_kisiler->fetchedCount() > 0) m_grid->setCurrentRow(0);
    m_grid->setFocus();
    return ok;
}

void TFrm_Kimlik_Sec::konaklayanEkle()
{
    if (m_searching) return;
    m_result = Result::NewGuest;
    m_pickedId = -1;
    finish(QDialog::Accepted);
}

void TFrm_Kimlik_Sec::odaVer()
{
    if (m_searching) return;
    if (!m_kisiler->isOpen() || m_kisiler->fetchedCount() == 0) return;
    const int row = m_grid->currentRow();
    bool moved = false;
    // A positioning error is shown by guard and leaves moved false, as does row -1 (no current
    // row).
    Messages::guard(this, [&] { moved = row >= 0 && m_kisiler->setPosition(row); });
    if (!moved) return;
    m_pickedId = m_kisiler->value(QStringLiteral("ID")).toLongLong();
    m_result = Result::Existing;
    finish(QDialog::Accepted);
}

void TFrm_Kimlik_Sec::reject()
{
    if (m_searching) return; // the progress window's "İptal" stops the search first
    m_result = Result::None;
    m_pickedId = -1;
    finish(QDialog::Rejected);
}

void TFrm_Kimlik_Sec::finish(int code)
{
    // Callers set m_result and m_pickedId first. Closing here and reattaching leaves the dialog
    // empty for its next exec.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_kisiler->close();
    attachModel();
    done(code);
}
