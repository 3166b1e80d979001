/*
 * Connects the main window's commands, pages and first-show hooks to the screens of each
 * subsystem. Subsystems also reach one another through setter hooks here, not through direct
 * calls. wireMainWindow is the entry point: it runs the wire functions in a fixed order, and then
 * applyRights turns off what the signed-in user may not use. The order matters because wireReports
 * must put the ReportTab on the report page before wireLists looks it up, and wireStays returns
 * the board that applyRights needs. Many handlers run inside Messages::guard, with the window or
 * the board as the owner.
 */
#include "app/Screens.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/BackupDialog.h"
#include "app/DailyBackup.h"
#include "app/IniFile.h"
#include "app/Installation.h"
#include "app/NationalityMapping.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "app/TFrm_Kullanici.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Statement.h"
#include "data/queries/ListQueries.h"
#include "lists/ReferenceListWindow.h"
#include "lists/TFrm_Not_Liste.h"
#include "lists/TFrm_Notlar.h"
#include "lists/TFrm_Oda_Durum.h"
#include "lists/TFrm_Oda_Tanimlari.h"
#include "lists/TFrm_Onemli_Tel.h"
#include "lists/TFrm_Simge.h"
#include "lists/TFrm_Takvim.h"
#include "lists/TFrm_Uyandirma.h"
#include "notify/KimlikSorgula.h"
#include "notify/SendReminder.h"
#include "notify/TFrm_Cari_Excel.h"
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Gonderim.h"
#include "notify/TFrm_Gonderim_Arsivi.h"
#include "notify/TFrm_Xml_Aktar.h"
#include "notify/WebAddresses.h"
#include "reports/DayPrintout.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTab.h"
#include "reports/TFRMTANIMLIRAPOR.h"
#include "stays/AuditLogWindow.h"
#include "stays/GuestListPage.h"
#include "stays/RoomBoard.h"
#include "stays/TFrm_Belge_Oku.h"
#include "stays/TFrm_Kamera.h"
#include "stays/TFrm_Kimlik.h"
#include "stays/TFrm_Kimlik_Sec.h"
#include "stays/TFrm_Resim.h"
#include "stays/WatchListWindow.h"
#include "ui/Messages.h"
#include "ui/RoomIcons.h"

using Command = TFRMANAFORM::Command;

// applyRights comes last because connectCommand enables each action it connects; an action
// disabled before a later connect would be enabled again.
void wireMainWindow(TFRMANAFORM *window)
{
    wireWebAddresses();
    RoomBoard *board = wireStays(window);
    wireNotify(window);
    wireReports(window);
    wireImports();
    wirePrinting();
    window->connectCommand(Command::CiktiTasarla, window, [window] { TFRMTANIMLIRAPOR::open(window); });
    wireLists(window);
    wireAdmin(window);
    wireAudit(window);
    wireBackups(window);
    applyRights(window, board, UserRights::current());
}

void wireAdmin(TFRMANAFORM *window)
{
    window->connectCommand(Command::TesisTanimlari, window,
                           [window] { Messages::guard(window, [window] { TFrm_Firma_Tanimlari::open(window); }); });
    window->connectCommand(Command::KullaniciTanimlari, window,
                           [window] { Messages::guard(window, [window] { TFrm_Kullanici::open(window); }); });
}

void wireAudit(TFRMANAFORM *window)
{
    window->connectCommand(Command::IslemGecmisi, window,
                           [window] { Messages::guard(window, [window] { AuditLogWindow::open(window); }); });
}

// Describes the guest database in use. It holds the connection parameters, the file's base name as
// dataYol, and the company code from the registry's firma_tanim row with that data_yol. With no
// attached registry or no such row, firma stays the base name: a file OTEL1.FDB gives OTEL1 for
// both.
static Backups::Database signedInCompany()
{
    Backups::Database db;
    db.params = DataModules::guest()->Database.params();
    db.dataYol = QFileInfo(db.params.database).completeBaseName();
    db.firma = db.dataYol;
    if (auto *reg = DataModules::registry(); reg && reg->IBDatabase.isAttached()) {
        const QVariant code =
            fb::queryValue(reg->IBTransaction,
                           QStringLiteral("select first 1 firma_kodu from firma_tanim where data_yol=?"), {db.dataYol});
        if (!code.isNull()) db.firma = code.toString();
    }
    return db;
}

void wireBackups(TFRMANAFORM *window)
{
    window->connectCommand(Command::Yedekle, window, [window] {
        Messages::guard(window, [window] {
            // The company is read at the moment of the click, so it follows the database the desk
            // uses then.
            BackupDialog d(BackupDialog::Mode::Backup, signedInCompany(), window);
            d.exec();
        });
    });
    window->connectCommand(Command::GeriYukle, window, [window] {
        Messages::guard(window, [window] {
            // The company is read once, before the guest connection can be dropped, and it is
            // captured by value. The reconnect callback therefore goes back to the same
            // parameters.
            const Backups::Database company = signedInCompany();
            BackupDialog d(BackupDialog::Mode::Restore, company, window);
            // One callback drops the guest connection. The other reconnects with the saved
            // parameters and shows and reloads the room board through odaDurum.
            d.setDeskConnection([] { DataModules::guest()->disconnectDatabase(); },
                                [window, company] {
                                    DataModules::guest()->connectTo(company.params);
                                    window->odaDurum();
                                });
            d.exec();
        });
    });
    // Runs once, on the window's first show. Without an attached guest database it does nothing;
    // otherwise whether a backup is due is left to DailyBackup::startIfDue.
    window->addFirstShowHook([window] {
        Messages::guard(window, [window] {
            if (!DataModules::guest() || !DataModules::guest()->Database.isAttached()) return;
            auto *daily = new DailyBackup(window, signedInCompany());
            daily->startIfDue();
        });
    });
}

void applyRights(TFRMANAFORM *window, RoomBoard *board, const UserRights &rights)
{
    // Each command is matched to a right through its enum key name, and a command with no mapped
    // right is left as it is. This loop only disables actions and never turns one back on.
    for (Command c : TFRMANAFORM::commands()) {
        const std::optional<Right> needed = rightForCommand(TFRMANAFORM::commandName(c));
        if (needed && !rights.has(*needed)) window->command(c)->setEnabled(false);
    }
    if (!board) return;
    QList<QPair<QString, Right>> boardActions{
        {QStringLiteral("Konaklayan Giriş"), Right::Ekle},      {QStringLiteral("Konaklayan Çıkış"), Right::Degistir},
        {QStringLiteral("Kayıt Güncelle"), Right::Degistir},    {QStringLiteral("Kayıt Sil"), Right::Sil},
        {QStringLiteral("Oda Tanımla"), Right::Degistir},       {QStringLiteral("Odaya Not Ekle"), Right::Ekle},
        {QStringLiteral("Seçili Odaya Not Ekle"), Right::Ekle}, {QStringLiteral("Kara Listeye Ekle"), Right::Ekle},
        {QStringLiteral("Vip Listeye Ekle"), Right::Ekle},
    };
    // Each room state adds two captions, its plain menu text and "Oda Durum (text)", and both need
    // Degistir.
    for (const RoomIcons::State &s : RoomIcons::states()) {
        boardActions.append({s.menu, Right::Degistir});
        boardActions.append({QStringLiteral("Oda Durum (%1)").arg(s.menu), Right::Degistir});
    }
    // Board actions are found by caption; a caption the board has no action for is skipped.
    for (const auto &[caption, right] : boardActions)
        if (QAction *a = board->action(caption); a && !rights.has(right)) a->setEnabled(false);
}

// The guest pick's import buttons open the notification subsystem's import windows.
void wireImports() { TFrm_Kimlik_Sec::setImportScreens(&TFrm_Xml_Aktar::open, &TFrm_Cari_Excel::open); }

// The board's "Kamera / Resim" opens the picture archive.
void wirePhotos(RoomBoard *board)
{
    // The board is the connection's context, so the connection ends when the board is destroyed.
    QObject::connect(board, &RoomBoard::kameraRequested, board, [board] { TFrm_Resim::open(board); });
    // "Belge Oku" takes a document's picture through the same camera window; the picture taken
    // closes it.
    TFrm_Belge_Oku::setCameraSource([](QWidget *parent) {
        QImage picture;
        // The callback checks window because window is only set after the camera has been built.
        // If the camera closes without a shot, the returned image stays null.
        QDialog *window = nullptr;
        TFrm_Kamera camera(parent, [&picture, &window](const QByteArray &jpeg) {
            picture = QImage::fromData(jpeg, "JPEG");
            if (window) window->accept();
        });
        window = &camera;
        camera.exec();
        return picture;
    });
    // The nationality mapping is the installation's, kept beside its other settings; only an
    // administrator changes it.
    TFrm_Belge_Oku::setMappingStore(
        {[] { return NationalityMapping::load(Installation::current()); },
         [](QWidget *parent, const NationalityCodes &codes) {
             // Only a user with the Yonetici right may save; anyone else gets a warning and the
             // save reports false.
             if (!UserRights::currentHas(Right::Yonetici)) {
                 Messages::warning(parent, QStringLiteral("Uyruk kodlarını yalnız yönetici değiştirebilir."));
                 return false;
             }
             QString error;
             // On failure save fills error, which is then shown to the user.
             if (NationalityMapping::save(Installation::current(), codes, &error)) return true;
             Messages::error(parent, error);
             return false;
         }});
}

void wireWebAddresses()
{
    // The ini file is read again on every lookup, so changes made while the program runs are seen
    // at the next read.
    WebAddresses::setSettingsReader([](const QString &key) {
        IniFile ini(Installation::current().dbSettingsPath());
        ini.load();
        return ini.value(QStringLiteral("WEB"), key);
    });
}

RoomBoard *wireStays(TFRMANAFORM *window)
{
    // The room page has no layout from the window, so the board is given a margin-free one of its
    // own.
    QWidget *page = window->page(TFRMANAFORM::PageOdalar);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *board = new RoomBoard(page);
    layout->addWidget(board);
    // The window calls this reloader from odaDurum, including on the first show.
    window->setBoardReloader([board] { board->open(); });
    // tick fires every second from the window's clock, which keeps the board's clock current.
    QObject::connect(window, &TFRMANAFORM::tick, board, &RoomBoard::updateClock);

    // The board's windows and the menu command that belong to the reference lists.
    RoomBoard::Dialogs &dialogs = board->dialogs();
    // Each board window is a modal dialog built on the stack for that one request.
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

    // The reference lists of the "Tanımlar" menu.
    window->connectCommand(Command::IlTanimlari, window, [window] {
        Messages::guard(window, [window] {
            TFrm_Il_Tanim w(window);
            w.exec();
        });
    });
    window->connectCommand(Command::IlceTanimlari, window, [window] {
        Messages::guard(window, [window] {
            TFrm_Ilce_Tanim w(window);
            w.exec();
        });
    });
    window->connectCommand(Command::UlkeTanimlari, window, [window] {
        Messages::guard(window, [window] {
            TFrm_Ulke_Tanimlari w(window);
            w.exec();
        });
    });
    window->connectCommand(Command::KonaklayanTipi, window, [window] {
        Messages::guard(window, [window] {
            TFrm_Misafir_Tipi w(window);
            w.exec();
        });
    });

    // The watch lists, from the menu and from the guest menu of the room's guests.
    window->connectCommand(Command::KaraListe, window,
                           [window] { Messages::guard(window, [window] { openWatchList(WatchList::Kara, window); }); });
    window->connectCommand(Command::VipListe, window,
                           [window] { Messages::guard(window, [window] { openWatchList(WatchList::Vip, window); }); });
    // Adds the guest from Tbl_Oda_Kisiler to the given list and then refreshes the board so that
    // its marks follow.
    auto addToList = [board](WatchList list) {
        Messages::guard(board, [board, list] {
            addGuestToWatchList(list, *DataModules::guest()->Tbl_Oda_Kisiler, board);
            board->refresh();
        });
    };
    QObject::connect(board, &RoomBoard::karaListeyeEkleRequested, board, [addToList] { addToList(WatchList::Kara); });
    QObject::connect(board, &RoomBoard::vipListeyeEkleRequested, board, [addToList] { addToList(WatchList::Vip); });

    // The desk tools of the board.
    QObject::connect(board, &RoomBoard::telefonlarRequested, board, [board] {
        Messages::guard(board, [board] {
            TFrm_Onemli_Tel w(board);
            w.exec();
        });
    });
    // Notes: the board is read again afterwards so that its note marks follow.
    auto withBoard = [board](const std::function<void()> &open) {
        Messages::guard(board, [board, open] {
            open();
            board->refresh();
        });
    };
    // Reads the room number OP_ODANO from the rooms dataset as it stands.
    auto focusedRoom = [] { return DataModules::guest()->Tbl_Odalar->text(QStringLiteral("OP_ODANO")); };
    // A room-bound note needs a room: the rooms dataset must be open and on a row (position 0 or
    // more). Otherwise adding a note and listing the room's notes do nothing.
    auto boardHasRooms = [] {
        Dataset *rooms = DataModules::guest()->Tbl_Odalar;
        return rooms->isOpen() && rooms->position() >= 0;
    };
    QObject::connect(board, &RoomBoard::notEkleRequested, board, [=] {
        if (boardHasRooms()) withBoard([=] { TFrm_Notlar::addNote(board, focusedRoom()); });
    });
    QObject::connect(board, &RoomBoard::odaNotlariRequested, board, [=] {
        if (!boardHasRooms()) return;
        withBoard([=] {
            TFrm_Not_Liste w(focusedRoom(), board);
            w.exec();
        });
    });
    // Passes an empty room number in place of the focused room, and it runs even when the board
    // has no rooms.
    QObject::connect(board, &RoomBoard::tumNotlarRequested, board, [=] {
        withBoard([=] {
            TFrm_Not_Liste w(QString(), board);
            w.exec();
        });
    });
    QObject::connect(board, &RoomBoard::uyandirmaRequested, board, [board] {
        Messages::guard(board, [board] {
            {
                TFrm_Uyandirma w(board);
                w.exec();
            }
            board->refresh();
        });
    });
    QObject::connect(board, &RoomBoard::takvimRequested, board, [board] {
        TFrm_Takvim w(board);
        w.exec();
    });
    wirePhotos(board);

    // The board is the context, so this command stops working once the board is gone. The rooms
    // are reloaded only when the room page is the one showing.
    window->connectCommand(Command::OdaTanimlari, board, [window, board] {
        Messages::guard(window, [window, board] {
            {
                TFrm_Oda_Tanimlari w(window);
                w.exec();
            }
            if (window->currentPage() == TFRMANAFORM::PageOdalar) board->reloadRooms();
        });
    });
    return board;
}

void wireNotify(TFRMANAFORM *window)
{
    window->connectCommand(Command::EmniyetDosyasi, window, [window] { TFrm_Gonderim::open(window); });
    window->connectCommand(Command::GenelTanimlar, window, [window] { TFrm_Genel_Tanimlar::open(window); });

    wireArchive(window);

    // The reminder takes the window's one-second tick. It is armed on the first show, not at
    // wiring time.
    auto *reminder = new SendReminder(window);
    QObject::connect(window, &TFRMANAFORM::tick, reminder, &SendReminder::tick);
    window->addFirstShowHook([window, reminder] { Messages::guard(window, [reminder] { reminder->arm(); }); });
}

namespace {

// The archive of the company the user signed in to.
NotificationArchive signedInArchive()
{
    const ReportRecord company = ReportPrinting::signedInCompany();
    const QString dataYol = company.values.value(company.names.indexOf(QStringLiteral("DATA_YOL"))).toString();
    const Installation inst = Installation::current();
    return NotificationArchive(inst.archiveFolder(dataYol), inst.archiveJournal(dataYol));
}

} // namespace

// Every file the wizard writes goes into the archive with the day's printout; the wizard's check
// list opens the registration of a guest; "Gönderim Arşivi" shows the archive.
void wireArchive(TFRMANAFORM *window)
{
    // Each job the wizard runs gets the signed-in company's archive. It also gets a writer that
    // renders the day's printout to the PDF path it is given, reporting failure through error.
    TFrm_Gonderim::setArchiveHook([](NotificationJob &job) {
        job.setArchive(signedInArchive(), [](const QString &pdf, QString *error) {
            return DayPrintout::writePdf(DataModules::guest()->Transaction, Installation::current().reportFolder(),
                                         ReportPrinting::signedInCompany(), pdf, error);
        });
    });
    TFrm_Gonderim::setRegistrationHook([](QWidget *owner, qint64 guestId) {
        // Changing a registration needs Degistir; without it the user only gets a message.
        if (!UserRights::currentHas(Right::Degistir)) {
            Messages::information(owner, QStringLiteral("Kayıtları düzeltme yetkiniz yok."));
            return;
        }
        Messages::guard(owner, [owner, guestId] {
            // Tbl_Kimlik is reopened on the one guest whose id is p1 before the edit dialog reads
            // it.
            Dataset *k = DataModules::guest()->Tbl_Kimlik;
            k->setSelectSql(ListQueries::oneGuest());
            k->setParam(QStringLiteral("p1"), guestId);
            k->open();
            TFrm_Kimlik w(TFrm_Kimlik::Mode::Edit, 0, owner);
            w.exec();
        });
    });
    window->connectCommand(Command::GonderimArsivi, window,
                           [window] { TFrm_Gonderim_Arsivi::open(window, signedInArchive()); });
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
    // Each report command first shows the report page, then opens its tab page under guard. The
    // tab is the connection's context.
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
    // Every monthly report opens through openMonthly with its own page value.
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
                // The false here differs from the true that wireListPrint passes for the list
                // pages.
                ReportPrinting::preview(owner, QStringLiteral("Egm.fr3"), ReportPrinting::rowsOf(temp), false);
            });
        },
        [](QWidget *owner, Dataset *temp) {
            Messages::guard(owner, [owner, temp] {
                // The design hook opens the same Egm.fr3, from the template folder, with the same
                // rows for editing.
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
    // Same clearing as the report page: the constructor's title and stretch give way to the list.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new GuestListPage(mode, dataset, page);
    layout->addWidget(list);
    // Each list page gets its own Kimlik Sorgula menu and opens the notification wizard for its
    // notification file.
    list->setKimlikSorgulaMenu(createKimlikSorgulaMenu(list));
    list->setNotificationFile([](QWidget *parent) { TFrm_Gonderim::open(parent); });
    return list;
}

} // namespace

void wireListPrint(GuestListPage *page, const QString &templateName)
{
    page->setPrint([templateName](QWidget *parent, Dataset *rows) {
        // true is passed here, where the day's printout passes false.
        ReportPrinting::preview(parent, templateName, ReportPrinting::rowsOf(rows), true);
    });
}

void wireLists(TFRMANAFORM *window)
{
    TFrm_DataModule *dm = DataModules::guest();
    // Without the guest module no list page is placed, and the list commands stay unconnected and
    // so disabled.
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
    // A registration made from the guest list reloads the in-house list, so the new guest shows
    // there.
    guests->dialogs().afterRegistration = [inHouse] { inHouse->reload(); };
    wireListPrint(inHouse, QStringLiteral("Konaklama_Listesi.fr3"));
    wireListPrint(departures, QStringLiteral("Ayrılanlar_Listesi.fr3"));
    wireListPrint(guests, QStringLiteral("Egm.fr3"));

    // The window's constructor also connects this command to showPage, so one trigger runs both
    // handlers.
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
    // Gün Sonu uses the same guest list page as Konaklayan Listesi but enters it in its end-of-day
    // form.
    window->connectCommand(Command::GunSonu, guests, [window, tab, guests] {
        window->showPage(TFRMANAFORM::PageRapor);
        tab->showGuestList();
        Messages::guard(window, [guests] { guests->enterEndOfDay(); });
    });
}
