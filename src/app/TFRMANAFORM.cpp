/*
 * Builds the main window: a toolbar of commands and drop-down menus above a stack of pages, kept
 * fitted to the screen's work area. The window also emits a tick every second and is reachable
 * through instance(). addCommand creates each command as a disabled QAction kept in m_commands;
 * connectCommand attaches a handler and enables it, so only commands that have a handler can be
 * used. On the first show the window shows and reloads the room board, then runs the first-show
 * hooks in the order they were added.
 */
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
#include <QMetaEnum>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWindow>

#include "app/Installation.h"
#include "app/Maker.h"
#include "data/DataModules.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_TFRMANAFORM.h"

namespace {
// QPointer clears itself when the QObject part is destroyed. The destructor clears it earlier, so
// instance() is already null while the window's children are torn down.
QPointer<TFRMANAFORM> g_main;
}

void applyProgramFormats()
{
    // English (United States) number forms give "1,200.50"; dates and times are always
    // written through the program's own formats.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Sets the process-wide default, so every QLocale built afterwards without arguments uses
    // these forms.
    QLocale::setDefault(locale);
}

TFRMANAFORM::TFRMANAFORM(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TFRMANAFORM>())
{
    g_main = this;
    // Closing the window also deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    Style::apply(this);
    initUiResources();
    applyProgramFormats();
    // Fixed border, system menu and minimise button, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildToolbar();
    // The list and report pages are filled by their screens; until then each shows its title.
    const QStringList titles = {QString(), QStringLiteral("KONAKLAYANLAR LİSTESİ"),
                                QStringLiteral("AYRILANLAR LİSTESİ"), QStringLiteral("RAPORLAR")};
    // The loop starts at 1, so page 0, the room page, gets no layout here. Pages 1 to 3 get a
    // layout that holds only a title and a stretch, which the screens later clear out and refill.
    for (int i = 1; i < titles.size(); ++i) {
        auto *layout = new QVBoxLayout(page(static_cast<Page>(i)));
        auto *title = new QLabel(titles[i], page(static_cast<Page>(i)));
        title->setObjectName(QStringLiteral("pageTitle"));
        title->setAlignment(Qt::AlignCenter);
        Style::setRole(title, "pageTitle");
        layout->addWidget(title);
        layout->addStretch();
    }
    // The clock runs for the window's lifetime, and its timeout is re-emitted as the tick signal.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TFRMANAFORM::tick);
    m_clock->start();
    // Before the first show there is no frame yet, so this first fit uses the primary screen with
    // zero margins.
    fitToWorkArea();
}

// The window with its frame fills the desktop's work area (the screen less the task bar). The
// frame is known only once the window manager has put it around the window, so the fit is made
// again whenever the window moves or is shown.
void TFRMANAFORM::fitToWorkArea()
{
    // Before the window is visible this measures the primary screen; after that, the screen the
    // window is on. Without a window handle the frame counts as zero.
    QScreen *s = isVisible() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // For example, a 1920×1040 work area with frame margins of 8, 31, 8 and 8 gives an inside of
    // 1904×1001.
    const QSize inside = area.size().shrunkBy(frame);
    // setFixedSize makes the minimum and maximum equal, which also stops resizing. The check skips
    // the call when everything already matches.
    if (size() != inside || minimumSize() != inside || maximumSize() != inside) setFixedSize(inside);
    // For a top-level window, move places the frame's corner, so the frame starts at the work
    // area's corner.
    if (pos() != area.topLeft()) move(area.topLeft());
}

void TFRMANAFORM::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    // m_fitting stops the recursion: the move inside fitToWorkArea can raise another moveEvent,
    // which then returns at once.
    if (m_fitting) return;
    m_fitting = true;
    fitToWorkArea();
    m_fitting = false;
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
    // The arrow opens the menu below the button, and a click on the button's face emits clicked.
    b->setPopupMode(QToolButton::MenuButtonPopup);
    b->setObjectName(caption);
    // A click on the button itself opens the same menu at the mouse pointer.
    connect(b, &QToolButton::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    ui->toolBar->addWidget(b);
    return b;
}

QAction *TFRMANAFORM::addCommand(Command c, const QString &caption, QWidget *to, const QString &icon)
{
    auto *a = new QAction(caption, this);
    // The object name is "cmd" followed by the enum key, so Command::Yedekle becomes cmdYedekle.
    a->setObjectName(QStringLiteral("cmd") + commandName(c));
    if (!icon.isEmpty()) a->setIcon(uiIcon(icon));
    // Every command starts disabled and is enabled only by connectCommand.
    a->setEnabled(false);
    to->addAction(a);
    m_commands.insert(c, a);
    return a;
}

void TFRMANAFORM::buildToolbar()
{
    QToolBar *tb = ui->toolBar;
    using C = Command;
    addCommand(C::OdaDurum, QStringLiteral("Oda Durum"), tb, QStringLiteral("oda_durum"));
    addCommand(C::Konaklayanlar, QStringLiteral("Konaklayanlar"), tb, QStringLiteral("konaklayanlar"));
    addCommand(C::Ayrilanlar, QStringLiteral("Ayrılanlar"), tb, QStringLiteral("ayrilanlar"));
    tb->addSeparator();
    addCommand(C::GunSonu, QStringLiteral("Gün Sonu"), tb, QStringLiteral("gun_sonu"));

    m_raporlar = new QMenu(this);
    const QList<QPair<C, QString>> raporlar = {
        {C::KonaklayanListesi, QStringLiteral("Konaklayan Listesi")},
        {C::OdaDurumListesi, QStringLiteral("Oda Durum Listesi")},
        {C::AylikOdaDurumListesi, QStringLiteral("Aylık Oda Durum Listesi")},
        {C::AylikKonaklayanListesi, QStringLiteral("Aylık Konaklayan Listesi")},
        {C::YillaraGoreKonaklayanSayisi, QStringLiteral("Yıllara Göre Konaklayan Sayısı")},
        {C::YillaraGoreKonaklayanTipiSayisi, QStringLiteral("Yıllara Göre Konaklayan Tipi Sayısı")},
        {C::KonaklayanTipiBazindaAylikListe, QStringLiteral("Konaklayan Tipi Bazında Aylık Liste")},
        {C::UlkeBazindaKonaklayanListesi, QStringLiteral("Ülke Bazında Konaklayan Listesi")},
        {C::SehirBazindaKonaklayanListesi, QStringLiteral("Şehir Bazında Konaklayan Listesi")},
        {C::CinsiyetBazindaKonaklayanListesi, QStringLiteral("Cinsiyet Bazında Konaklayan Listesi")},
        {C::GonderimArsivi, QStringLiteral("Gönderim Arşivi")},
    };
    for (const auto &[command, caption] : raporlar) {
        // Separators go before Aylık Oda Durum Listesi, Konaklayan Tipi Bazında Aylık Liste and
        // Gönderim Arşivi, which splits the menu into groups.
        if (command == C::AylikOdaDurumListesi || command == C::KonaklayanTipiBazindaAylikListe ||
            command == C::GonderimArsivi)
            m_raporlar->addSeparator();
        addCommand(command, caption, m_raporlar);
    }
    dropDown(QStringLiteral("Raporlar"), QStringLiteral("raporlar"), m_raporlar);
    tb->addSeparator();
    addCommand(C::EmniyetDosyasi, QStringLiteral("Emniyet Dosyası Oluştur (XML)"), tb, QStringLiteral("emniyet_xml"));
    tb->addSeparator();

    m_tanimlar = new QMenu(this);
    const QList<QPair<C, QString>> tanimlar = {
        {C::GenelTanimlar, QStringLiteral("Genel Tanımlar")},
        {C::KaraListe, QStringLiteral("Kara Liste")},
        {C::VipListe, QStringLiteral("Vip Liste")},
        {C::OdaTanimlari, QStringLiteral("Oda Tanımları")},
        {C::KonaklayanTipi, QStringLiteral("Konaklayan Tipi")},
        {C::IlTanimlari, QStringLiteral("İl Tanımları")},
        {C::IlceTanimlari, QStringLiteral("İlçe Tanımları")},
        {C::UlkeTanimlari, QStringLiteral("Ülke Tanımları")},
        {C::CiktiTasarla, QStringLiteral("Çıktı Tasarla")},
        {C::KullaniciTanimlari, QStringLiteral("Kullanıcı Tanımları")},
        {C::TesisTanimlari, QStringLiteral("Tesis Tanımları")},
        {C::IslemGecmisi, QStringLiteral("İşlem Geçmişi")},
        {C::Yedekle, QStringLiteral("Yedekle")},
        {C::GeriYukle, QStringLiteral("Geri Yükle")},
    };
    for (const auto &[command, caption] : tanimlar) {
        if (command == C::OdaTanimlari || command == C::IlTanimlari || command == C::CiktiTasarla ||
            command == C::KullaniciTanimlari || command == C::IslemGecmisi || command == C::Yedekle)
            m_tanimlar->addSeparator();
        addCommand(command, caption, m_tanimlar);
    }
    dropDown(QStringLiteral("Tanımlar"), QStringLiteral("tanimlar"), m_tanimlar);
    tb->addSeparator();

    m_yardim = new QMenu(this);
    addCommand(C::Hakkinda, QStringLiteral("Zerav Yazılım  Hakkında"), m_yardim);
    m_yardim->addSeparator();
    addCommand(C::WebSayfasi, QStringLiteral("Zerav Yazılım Web Sayfası"), m_yardim);
    addCommand(C::UrunWebSayfasi, Maker::productSiteCaption, m_yardim);
    m_yardim->addSeparator();
    addCommand(C::EMailGonder, QStringLiteral("Zerav Yazılım'a E-Mail Gönder"), m_yardim);
    m_yardim->addSeparator();
    addCommand(C::ProgramKlasoru, QStringLiteral("Programın Çalıştığı Klasör"), m_yardim);
    dropDown(QStringLiteral("Yardım"), QStringLiteral("yardim"), m_yardim);
    tb->addSeparator();

    auto *spacer = new QWidget(this);
    // The expanding spacer pushes the exit command to the toolbar's far end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tb->addWidget(spacer);
    addCommand(C::ProgramdanCikis, QStringLiteral("Programdan Çıkış"), tb, QStringLiteral("cikis"));

    // What the window does itself; the screens are connected by the program (app/Screens.cpp).
    connectCommand(C::OdaDurum, this, [this] { odaDurum(); });
    // These handlers also enable their commands. wireLists adds a second handler to Konaklayanlar
    // and Ayrilanlar.
    connectCommand(C::Konaklayanlar, this, [this] { showPage(PageGiris); });
    connectCommand(C::Ayrilanlar, this, [this] { showPage(PageCikis); });
    connectCommand(C::Hakkinda, this, [this] { showAbout(); });
    connectCommand(C::WebSayfasi, this, [] { QDesktopServices::openUrl(QUrl(Maker::webSite)); });
    connectCommand(C::UrunWebSayfasi, this, [] { QDesktopServices::openUrl(QUrl(Maker::productSite)); });
    connectCommand(C::EMailGonder, this, [] {
        QUrl url(QStringLiteral("mailto:") + Maker::supportMail);
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("subject"), Maker::helpMailSubject);
        url.setQuery(q);
        QDesktopServices::openUrl(url);
    });
    connectCommand(C::ProgramKlasoru, this, [this] { showProgramFolder(); });
    connectCommand(C::ProgramdanCikis, this, [this] { programdanCikis(); });
}

QList<TFRMANAFORM::Command> TFRMANAFORM::commands()
{
    // Lists the keys of the Command enum through Qt's meta-enum, in declaration order; this needs
    // the enum registered with Q_ENUM.
    const QMetaEnum e = QMetaEnum::fromType<Command>();
    QList<Command> all;
    for (int i = 0; i < e.keyCount(); ++i) all << static_cast<Command>(e.value(i));
    return all;
}

QString TFRMANAFORM::commandName(Command c)
{
    // A value that is not a key gives a null key, and so an empty name.
    return QString::fromLatin1(QMetaEnum::fromType<Command>().valueToKey(static_cast<int>(c)));
}

QAction *TFRMANAFORM::command(Command c) const
{
    QAction *a = m_commands.value(c);
    // Ends the program when a command has no action. applyRights calls this for each command whose
    // mapped right the user lacks, so each such command must have been added.
    if (!a) qFatal("TFRMANAFORM: no action for the command %s", qPrintable(commandName(c)));
    return a;
}

void TFRMANAFORM::connectCommand(Command c, const QObject *context, std::function<void()> run)
{
    QAction *a = command(c);
    // The connection ends when context is destroyed. Connecting the same command again adds
    // another handler and does not replace the first one.
    connect(a, &QAction::triggered, context, [run = std::move(run)] { run(); });
    a->setEnabled(true);
    m_connected.insert(c);
}

void TFRMANAFORM::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The window is refitted on every show, because the frame is known only once it is on screen.
    fitToWorkArea();
    if (m_shown) return;
    m_shown = true;
    odaDurum();
    // The hooks run once, after the room board has been shown and reloaded.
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
    // The guest connection is dropped before close, which deletes the window because of
    // WA_DeleteOnClose.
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
    // The folder is first shown in a message, then opened in the system's file browser.
    Messages::information(this, QStringLiteral("Programın Çalıştığı Klasör :\n") + folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(Installation::current().root()));
}

TFRMHAKKINDA::TFRMHAKKINDA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFRMHAKKINDA"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Style::setRole(this, "aboutBox");
    Style::apply(this);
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
        // Each label's text is set in bold, and the values can be selected with the mouse for
        // copying.
        form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(r.first), this), value);
    }
    layout->addLayout(form);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Centres the dialog on the parent, using the size the dialog has at this point.
    if (parent) move(parent->geometry().center() - rect().center());
}
