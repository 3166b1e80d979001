#include "stays/TFrm_Kimlik_Sec.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <ibase.h>

#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/fb/Client.h"
#include "data/fb/Error.h"
#include "ui/DataGrid.h"
#include "ui/Icons.h"
#include "ui/Messages.h"

namespace {

// Rows read before the grid is shown; the grid reads on as it scrolls.
constexpr int kFirstPage = 100;

// Interrupts the statement the attachment is running on another thread.
void cancelRunningStatement(fb::Attachment &attachment)
{
    if (!attachment.handle()) return;
    fb::detail::Status status;
    attachment.handle()->cancelOperation(&status, fb_cancel_raise);
}

} // namespace

TFrm_Kimlik_Sec::TFrm_Kimlik_Sec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_Kimlik_Sec"));
    setWindowTitle(QStringLiteral("Konaklayan Bilgileri"));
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
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *fields = new QGridLayout;
    auto field = [&](int row, const QString &caption, int length, const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(length);
        e->setValidator(new GuestTextValidator(e));
        e->setMinimumWidth(220);
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(e, row, 1);
        connect(e, &QLineEdit::returnPressed, this, &TFrm_Kimlik_Sec::kayitSorgula);
        return e;
    };
    m_tcNo = field(0, QStringLiteral("T.C. No"), 30, QStringLiteral("TCNO"));
    m_seriNo = field(1, QStringLiteral("Kimlik Seri No"), 30, QStringLiteral("SERINO"));
    m_adi = field(2, QStringLiteral("Adı"), 200, QStringLiteral("ADI"));
    m_soyadi = field(3, QStringLiteral("Soyadı"), 200, QStringLiteral("SOYADI"));
    top->addLayout(fields);

    auto *sorgula = new QPushButton(uiIcon(QStringLiteral("ara")), QStringLiteral("Kayıt\nSorgula"), this);
    sorgula->setObjectName(QStringLiteral("kayitSorgula"));
    sorgula->setMinimumSize(100, 90);
    sorgula->setAutoDefault(false);
    connect(sorgula, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::kayitSorgula);
    top->addWidget(sorgula, 0, Qt::AlignTop);

    auto *hint = new QLabel(
        QStringLiteral(
            "* Aranacak değerleri giriş yapıp \"Kayıt Sorgula\" butonuna basınız.\n"
            "* Arşiv listesinin tümünü görmek için değer girişi yapmadan \"Kayıt Sorgula\" butonuna basınız.\n"
            "* Bulunan kişiye oda vermek için \"Seçili Kişiye Oda Ver\" butonuna basınız.\n"
            "* Aranan kişiye ait kayıt bulunamazsa \"Konaklayan Ekle\" butonuna basınız."),
        this);
    hint->setStyleSheet(QStringLiteral("color: #1f4fbf;"));
    hint->setWordWrap(true);
    top->addSpacing(12);
    top->addWidget(hint, 1, Qt::AlignTop);
    layout->addLayout(top);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    layout->addWidget(m_grid, 1);
    connect(m_grid, &DataGrid::rowActivated, this, &TFrm_Kimlik_Sec::odaVer);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TFrm_Kimlik_Sec::odaVer);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &caption, const QString &icon, const QString &name) {
        auto *b = new QPushButton(uiIcon(icon), caption, this);
        b->setObjectName(name);
        b->setMinimumSize(110, 44);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto *ekle = button(QStringLiteral("Konaklayan\nEkle"), QStringLiteral("ekle"), QStringLiteral("konaklayanEkle"));
    auto *odaVer = button(QStringLiteral("Seçili Kişiye\nOda Ver"), QStringLiteral("tamam"), QStringLiteral("odaVer"));
    // The two imports are opened from here; they come with their own windows.
    button(QStringLiteral("Excel'den\nAktar"), QStringLiteral("excel"), QStringLiteral("excelAktar"));
    button(QStringLiteral("XML'den\nAktar"), QStringLiteral("emniyet_xml"), QStringLiteral("xmlAktar"));
    buttons->addStretch(1);
    auto *kapat = button(QStringLiteral("Kapat"), QStringLiteral("kapat"), QStringLiteral("kapat"));
    layout->addLayout(buttons);
    connect(ekle, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::konaklayanEkle);
    connect(odaVer, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::odaVer);
    connect(kapat, &QPushButton::clicked, this, &TFrm_Kimlik_Sec::reject);

    attachModel();
    setFixedSize(860, 560);
}

void TFrm_Kimlik_Sec::attachModel()
{
    m_model = new DatasetModel(m_kisiler, this);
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
    return {m_tcNo->text(), m_seriNo->text(), m_adi->text(), m_soyadi->text()};
}

void TFrm_Kimlik_Sec::setCriteria(const GuestSearchCriteria &c)
{
    m_tcNo->setText(c.tcNo);
    m_seriNo->setText(c.seriNo);
    m_adi->setText(c.adi);
    m_soyadi->setText(c.soyadi);
}

// The statement runs on a worker thread while this window waits with a cancellable progress
// dialog: a search over a large archive may take a while before its first rows come, and only
// a statement running elsewhere can be interrupted. The grid is detached from the dataset
// meanwhile, so nothing on this thread touches it until the first page is in.
bool TFrm_Kimlik_Sec::kayitSorgula()
{
    if (m_searching) return false;
    m_searching = true;
    const GuestSearchQuery query = buildGuestSearch(criteria());
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;

    std::exception_ptr failure;
    std::atomic<bool> cancelled{false};
    Dataset *kisiler = m_kisiler;
    QThread *worker = QThread::create([&failure, kisiler, query] {
        try {
            kisiler->setSelectSql(query.sql);
            query.bind(*kisiler);
            kisiler->open();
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
    QTimer::singleShot(400, &progress, [&progress, worker] {
        if (!worker->isFinished()) progress.show();
    });
    connect(&progress, &QProgressDialog::canceled, this, [&cancelled] {
        cancelled = true;
        cancelRunningStatement(DataModules::guest()->Database);
    });
    worker->start();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    delete worker;
    progress.reset();
    m_searching = false;

    bool ok = true;
    if (failure) {
        try {
            kisiler->close();
        } catch (const std::exception &) {
        }
        if (!cancelled) Messages::guard(this, [&failure] { std::rethrow_exception(failure); });
        ok = false;
    }
    attachModel();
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
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_kisiler->close();
    attachModel();
    done(code);
}
