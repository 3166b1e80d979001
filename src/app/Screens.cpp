#include "app/Screens.h"

#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/IniFile.h"
#include "app/Installation.h"
#include "app/TFRMANAFORM.h"
#include "data/DataModules.h"
#include "lists/TFrm_Oda_Durum.h"
#include "lists/TFrm_Oda_Tanimlari.h"
#include "lists/TFrm_Simge.h"
#include "notify/KimlikSorgula.h"
#include "notify/SendReminder.h"
#include "notify/TFrm_Cari_Excel.h"
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Gonderim.h"
#include "notify/TFrm_Xml_Aktar.h"
#include "notify/WebAddresses.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTab.h"
#include "reports/TFRMTANIMLIRAPOR.h"
#include "stays/GuestListPage.h"
#include "stays/RoomBoard.h"
#include "stays/TFrm_Kimlik_Sec.h"
#include "ui/Messages.h"

using Command = TFRMANAFORM::Command;

void wireMainWindow(TFRMANAFORM *window)
{
    wireWebAddresses();
    wireStays(window);
    wireNotify(window);
    wireReports(window);
    wireImports();
    wirePrinting();
    window->connectCommand(Command::CiktiTasarla, window, [window] { TFRMTANIMLIRAPOR::open(window); });
    wireLists(window);
}

// The guest pick's import buttons open the notification subsystem's import windows.
void wireImports() { TFrm_Kimlik_Sec::setImportScreens(&TFrm_Xml_Aktar::open, &TFrm_Cari_Excel::open); }

void wireWebAddresses()
{
    WebAddresses::setSettingsReader([](const QString &key) {
        IniFile ini(Installation::current().dbSettingsPath());
        ini.load();
        return ini.value(QStringLiteral("WEB"), key);
    });
}

void wireStays(TFRMANAFORM *window)
{
    QWidget *page = window->page(TFRMANAFORM::PageOdalar);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *board = new RoomBoard(page);
    layout->addWidget(board);
    window->setBoardReloader([board] { board->open(); });
    QObject::connect(window, &TFRMANAFORM::tick, board, &RoomBoard::updateClock);

    // The board's windows and the menu command that belong to the reference lists.
    RoomBoard::Dialogs &dialogs = board->dialogs();
    dialogs.stateNote = [](QWidget *parent) {
        TFrm_Oda_Durum w(parent);
        w.exec();
    };
    dialogs.roomDefinitions = [](QWidget *parent) {
        TFrm_Oda_Tanimlari w(parent);
        w.exec();
    };
    dialogs.legend = [](QWidget *parent) {
        TFrm_Simge w(parent);
        w.exec();
    };
    board->setKimlikSorgulaMenu(createKimlikSorgulaMenu(board));

    window->connectCommand(Command::OdaTanimlari, board, [window, board] {
        Messages::guard(window, [window, board] {
            {
                TFrm_Oda_Tanimlari w(window);
                w.exec();
            }
            if (window->currentPage() == TFRMANAFORM::PageOdalar) board->reloadRooms();
        });
    });
}

void wireNotify(TFRMANAFORM *window)
{
    window->connectCommand(Command::EmniyetDosyasi, window, [window] { TFrm_Gonderim::open(window); });
    window->connectCommand(Command::GenelTanimlar, window, [window] { TFrm_Genel_Tanimlar::open(window); });

    auto *reminder = new SendReminder(window);
    QObject::connect(window, &TFRMANAFORM::tick, reminder, &SendReminder::tick);
    window->addFirstShowHook([window, reminder] { Messages::guard(window, [reminder] { reminder->arm(); }); });
}

void wireReports(TFRMANAFORM *window)
{
    QWidget *page = window->page(TFRMANAFORM::PageRapor);
    QLayout *layout = page->layout();
    if (!layout) layout = new QVBoxLayout(page);
    // The page's title stood in for the tab until now.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tab = new ReportTab(DataModules::guest(), page);
    layout->addWidget(tab);

    using P = ReportTab::Page;
    const auto item = [window, tab](Command c, std::function<void(ReportTab *)> open) {
        window->connectCommand(c, tab, [window, tab, open] {
            window->showPage(TFRMANAFORM::PageRapor);
            Messages::guard(window, [tab, open] { open(tab); });
        });
    };
    const QList<std::pair<Command, P>> monthly = {{Command::AylikOdaDurumListesi, P::AylikOdaDurum},
                                                  {Command::AylikKonaklayanListesi, P::AylikKonaklayan},
                                                  {Command::KonaklayanTipiBazindaAylikListe, P::KonaklayanTipiBazinda},
                                                  {Command::UlkeBazindaKonaklayanListesi, P::UlkeBazinda},
                                                  {Command::SehirBazindaKonaklayanListesi, P::SehirBazinda},
                                                  {Command::CinsiyetBazindaKonaklayanListesi, P::CinsiyetBazinda}};
    for (const auto &[command, p] : monthly) item(command, [p](ReportTab *t) { t->openMonthly(p); });
    item(Command::YillaraGoreKonaklayanSayisi, [](ReportTab *t) { t->openYearly(P::YillaraGoreKonaklayan); });
    item(Command::YillaraGoreKonaklayanTipiSayisi, [](ReportTab *t) { t->openYearly(P::YillaraGoreKonaklayanTipi); });
    item(Command::OdaDurumListesi, [](ReportTab *t) { t->openRoomStates(); });
}

void wirePrinting()
{
    ReportPrinting::setTemplateFolder(Installation::current().reportFolder());
    // The day's notification printout: the persons of TEMP as they are, without the empty-list
    // guard of the lists.
    TFrm_Gonderim::setPrintHooks(
        [](QWidget *owner, Dataset *temp) {
            Messages::guard(owner, [owner, temp] {
                ReportPrinting::preview(owner, QStringLiteral("Egm.fr3"), ReportPrinting::rowsOf(temp), false);
            });
        },
        [](QWidget *owner, Dataset *temp) {
            Messages::guard(owner, [owner, temp] {
                TFrm_Tasarim::open(QDir(ReportPrinting::templateFolder()).filePath(QStringLiteral("Egm.fr3")),
                                   ReportPrinting::rowsOf(temp), owner);
            });
        });
}

namespace {

// Puts a list page in place of the page's title placeholder.
GuestListPage *placeListPage(TFRMANAFORM *window, TFRMANAFORM::Page p, GuestListPage::Mode mode, Dataset *dataset)
{
    QWidget *page = window->page(p);
    QLayout *layout = page->layout();
    if (!layout) layout = new QVBoxLayout(page);
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new GuestListPage(mode, dataset, page);
    layout->addWidget(list);
    list->setKimlikSorgulaMenu(createKimlikSorgulaMenu(list));
    list->setNotificationFile([](QWidget *parent) { TFrm_Gonderim::open(parent); });
    return list;
}

} // namespace

void wireLists(TFRMANAFORM *window)
{
    TFrm_DataModule *dm = DataModules::guest();
    if (!dm) return;
    GuestListPage *inHouse =
        placeListPage(window, TFRMANAFORM::PageGiris, GuestListPage::Mode::InHouse, dm->Tbl_Konaklayan);
    GuestListPage *departures =
        placeListPage(window, TFRMANAFORM::PageCikis, GuestListPage::Mode::Departures, dm->Tbl_Ayrilan);
    // The guest list is page 6 of the report tab.
    auto *tab = window->page(TFRMANAFORM::PageRapor)->findChild<ReportTab *>();
    Q_ASSERT(tab);
    auto *guests = new GuestListPage(GuestListPage::Mode::Guests, dm->Tbl_KRaporlar, tab);
    guests->setKimlikSorgulaMenu(createKimlikSorgulaMenu(guests));
    guests->setNotificationFile([](QWidget *parent) { TFrm_Gonderim::open(parent); });
    tab->setGuestListPage(guests);
    guests->dialogs().afterRegistration = [inHouse] { inHouse->reload(); };

    window->connectCommand(Command::Konaklayanlar, inHouse, [window, inHouse] {
        window->showPage(TFRMANAFORM::PageGiris);
        Messages::guard(window, [inHouse] { inHouse->enter(); });
    });
    window->connectCommand(Command::Ayrilanlar, departures, [window, departures] {
        window->showPage(TFRMANAFORM::PageCikis);
        Messages::guard(window, [departures] { departures->enter(); });
    });
    window->connectCommand(Command::KonaklayanListesi, guests, [window, tab, guests] {
        window->showPage(TFRMANAFORM::PageRapor);
        tab->showGuestList();
        Messages::guard(window, [guests] { guests->enter(); });
    });
    window->connectCommand(Command::GunSonu, guests, [window, tab, guests] {
        window->showPage(TFRMANAFORM::PageRapor);
        tab->showGuestList();
        Messages::guard(window, [guests] { guests->enterEndOfDay(); });
    });
}
