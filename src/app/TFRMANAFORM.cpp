#include "app/TFRMANAFORM.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "app/Installation.h"
#include "app/Maker.h"
#include "data/DataModules.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui_TFRMANAFORM.h"

namespace {
QPointer<TFRMANAFORM> g_main;
}

void applyProgramFormats()
{
    // English (United States) number forms give "1,200.50"; dates and times are always
    // written through the program's own formats.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(locale);
}

TFRMANAFORM::TFRMANAFORM(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TFRMANAFORM>())
{
    g_main = this;
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    initUiResources();
    applyProgramFormats();
    // Fixed border, system menu and minimise button, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildToolbar();
    // The list and report pages are filled by their screens; until then each shows its title.
    const QStringList titles = {QString(), QStringLiteral("KONAKLAYANLAR LİSTESİ"),
                                QStringLiteral("AYRILANLAR LİSTESİ"), QStringLiteral("RAPORLAR")};
    for (int i = 1; i < titles.size(); ++i) {
        auto *layout = new QVBoxLayout(page(static_cast<Page>(i)));
        auto *title = new QLabel(titles[i], page(static_cast<Page>(i)));
        title->setObjectName(QStringLiteral("pageTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #1f4e79;"));
        layout->addWidget(title);
        layout->addStretch();
    }
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TFRMANAFORM::tick);
    m_clock->start();
    // Fill the desktop's work area (the screen less the task bar).
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area);
        setFixedSize(area.size());
        move(area.topLeft());
    }
}

TFRMANAFORM::~TFRMANAFORM()
{
    if (g_main == this) g_main = nullptr;
}

TFRMANAFORM *TFRMANAFORM::instance() { return g_main; }

QStackedWidget *TFRMANAFORM::pages() const { return ui->cxPageControl1; }

QWidget *TFRMANAFORM::page(Page p) const { return ui->cxPageControl1->widget(p); }

int TFRMANAFORM::currentPage() const { return ui->cxPageControl1->currentIndex(); }

void TFRMANAFORM::showPage(Page p) { ui->cxPageControl1->setCurrentIndex(p); }

QToolButton *TFRMANAFORM::dropDown(const QString &caption, const QString &icon, QMenu *menu)
{
    auto *b = new QToolButton(this);
    b->setText(caption);
    b->setIcon(uiIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setMenu(menu);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    b->setObjectName(caption);
    // A click on the button itself opens the same menu at the mouse pointer.
    connect(b, &QToolButton::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    ui->toolBar->addWidget(b);
    return b;
}

void TFRMANAFORM::buildToolbar()
{
    QToolBar *tb = ui->toolBar;
    auto button = [&](const QString &caption, const QString &icon, auto slot) {
        QAction *a = tb->addAction(uiIcon(icon), caption);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    button(QStringLiteral("Oda Durum"), QStringLiteral("oda_durum"), [this] { odaDurum(); });
    button(QStringLiteral("Konaklayanlar"), QStringLiteral("konaklayanlar"), [this] { showPage(PageGiris); });
    button(QStringLiteral("Ayrılanlar"), QStringLiteral("ayrilanlar"), [this] { showPage(PageCikis); });
    tb->addSeparator();
    button(QStringLiteral("Gün Sonu"), QStringLiteral("gun_sonu"), [] {});

    m_raporlar = new QMenu(this);
    for (const QString &item :
         {QStringLiteral("Konaklayan Listesi"), QStringLiteral("Oda Durum Listesi"), QString(),
          QStringLiteral("Aylık Oda Durum Listesi"), QStringLiteral("Aylık Konaklayan Listesi"),
          QStringLiteral("Yıllara Göre Konaklayan Sayısı"), QStringLiteral("Yıllara Göre Konaklayan Tipi Sayısı"),
          QString(), QStringLiteral("Konaklayan Tipi Bazında Aylık Liste"),
          QStringLiteral("Ülke Bazında Konaklayan Listesi"), QStringLiteral("Şehir Bazında Konaklayan Listesi"),
          QStringLiteral("Cinsiyet Bazında Konaklayan Listesi")}) {
        if (item.isEmpty())
            m_raporlar->addSeparator();
        else
            m_raporlar->addAction(item)->setObjectName(item);
    }
    dropDown(QStringLiteral("Raporlar"), QStringLiteral("raporlar"), m_raporlar);
    tb->addSeparator();
    button(QStringLiteral("Emniyet Dosyası Oluştur (XML)"), QStringLiteral("emniyet_xml"), [] {});
    tb->addSeparator();

    m_tanimlar = new QMenu(this);
    for (const QString &item :
         {QStringLiteral("Genel Tanımlar"), QStringLiteral("Kara Liste"), QStringLiteral("Vip Liste"), QString(),
          QStringLiteral("Oda Tanımları"), QStringLiteral("Konaklayan Tipi"), QString(), QStringLiteral("İl Tanımları"),
          QStringLiteral("İlçe Tanımları"), QStringLiteral("Ülke Tanımları"), QString(),
          QStringLiteral("Çıktı Tasarla"), QString(), QStringLiteral("Kullanıcı Tanımları"),
          QStringLiteral("Tesis Tanımları")}) {
        if (item.isEmpty())
            m_tanimlar->addSeparator();
        else
            m_tanimlar->addAction(item)->setObjectName(item);
    }
    dropDown(QStringLiteral("Tanımlar"), QStringLiteral("tanimlar"), m_tanimlar);
    tb->addSeparator();

    m_yardim = new QMenu(this);
    auto help = [&](const QString &caption, auto slot) {
        QAction *a = m_yardim->addAction(caption);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, slot);
    };
    help(QStringLiteral("Zerav Yazılım  Hakkında"), [this] { showAbout(); });
    m_yardim->addSeparator();
    help(QStringLiteral("Zerav Yazılım Web Sayfası"), [] { QDesktopServices::openUrl(QUrl(Maker::webSite)); });
    help(Maker::productSiteCaption, [] { QDesktopServices::openUrl(QUrl(Maker::productSite)); });
    m_yardim->addSeparator();
    help(QStringLiteral("Zerav Yazılım'a E-Mail Gönder"), [] {
        QUrl url(QStringLiteral("mailto:") + Maker::supportMail);
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("subject"), Maker::helpMailSubject);
        url.setQuery(q);
        QDesktopServices::openUrl(url);
    });
    m_yardim->addSeparator();
    help(QStringLiteral("Programın Çalıştığı Klasör"), [this] { showProgramFolder(); });
    dropDown(QStringLiteral("Yardım"), QStringLiteral("yardim"), m_yardim);
    tb->addSeparator();

    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tb->addWidget(spacer);
    button(QStringLiteral("Programdan Çıkış"), QStringLiteral("cikis"), [this] { programdanCikis(); });
}

QAction *TFRMANAFORM::command(const QString &caption) const
{
    for (QAction *a : ui->toolBar->actions())
        if (a->objectName() == caption) return a;
    for (QMenu *m : {m_raporlar, m_tanimlar, m_yardim})
        for (QAction *a : m->actions())
            if (a->objectName() == caption) return a;
    return nullptr;
}

void TFRMANAFORM::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    odaDurum();
    for (auto &hook : m_firstShow) hook();
}

void TFRMANAFORM::odaDurum()
{
    showPage(PageOdalar);
    if (m_reloadBoard) m_reloadBoard();
}

void TFRMANAFORM::programdanCikis()
{
    if (!Messages::question(this, QStringLiteral("Programdan çıkmak istiyor musunuz?"), QStringLiteral("Uyarı"),
                            Messages::Icon::Information))
        return;
    if (auto *guest = DataModules::guest()) guest->disconnectDatabase();
    close();
}

void TFRMANAFORM::showAbout()
{
    TFRMHAKKINDA about(this);
    about.exec();
}

void TFRMANAFORM::showProgramFolder()
{
    const QString folder = QDir::toNativeSeparators(Installation::current().root());
    Messages::information(this, QStringLiteral("Programın Çalıştığı Klasör :\n") + folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(Installation::current().root()));
}

TFRMHAKKINDA::TFRMHAKKINDA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFRMHAKKINDA"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TFRMHAKKINDA { background: white; border: 1px solid #8a9bb0; }"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(uiIcon(QStringLiteral("hakkinda")).pixmap(QSize(400, 80)));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto *form = new QFormLayout;
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Ürün Adı"), QStringLiteral(": ") + Maker::product},
        {QStringLiteral("Ürün Sürümü"), QStringLiteral(": ") + Maker::version},
        {QStringLiteral("E-Mail"), QStringLiteral(": ") + Maker::supportMail},
        {QStringLiteral("Web"), QStringLiteral(": ") + Maker::webSite},
        {QStringLiteral("Web"), QStringLiteral(": ") + Maker::productSite},
        {QStringLiteral("Gsm"), QStringLiteral(": ") + Maker::mobile},
        {QStringLiteral("Telefon"), QStringLiteral(": ") + Maker::phone},
    };
    for (const auto &r : rows) {
        auto *value = new QLabel(r.second, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(r.first), this), value);
    }
    layout->addLayout(form);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    if (parent) move(parent->geometry().center() - rect().center());
}
