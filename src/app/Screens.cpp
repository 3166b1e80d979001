#include "app/Screens.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "app/IniFile.h"
#include "app/Installation.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Firma_Tanimlari.h"
#include "app/TFrm_Kullanici.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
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
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Gonderim.h"
#include "notify/WebAddresses.h"
#include "stays/RoomBoard.h"
#include "stays/WatchListWindow.h"
#include "ui/Messages.h"
#include "ui/RoomIcons.h"

using Command = TFRMANAFORM::Command;

void wireMainWindow(TFRMANAFORM *window)
{
    wireWebAddresses();
    RoomBoard *board = wireStays(window);
    wireNotify(window);
    wireAdmin(window);
    applyRights(window, board, UserRights::current());
}

void wireAdmin(TFRMANAFORM *window)
{
    window->connectCommand(Command::TesisTanimlari, window,
                           [window] { Messages::guard(window, [window] { TFrm_Firma_Tanimlari::open(window); }); });
    window->connectCommand(Command::KullaniciTanimlari, window,
                           [window] { Messages::guard(window, [window] { TFrm_Kullanici::open(window); }); });
}

void applyRights(TFRMANAFORM *window, RoomBoard *board, const UserRights &rights)
{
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
    for (const RoomIcons::State &s : RoomIcons::states()) {
        boardActions.append({s.menu, Right::Degistir});
        boardActions.append({QStringLiteral("Oda Durum (%1)").arg(s.menu), Right::Degistir});
    }
    for (const auto &[caption, right] : boardActions)
        if (QAction *a = board->action(caption); a && !rights.has(right)) a->setEnabled(false);
}

void wireWebAddresses()
{
    WebAddresses::setSettingsReader([](const QString &key) {
        IniFile ini(Installation::current().dbSettingsPath());
        ini.load();
        return ini.value(QStringLiteral("WEB"), key);
    });
}

RoomBoard *wireStays(TFRMANAFORM *window)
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

    // The reference lists of the "Tanımlar" menu.
    window->connectCommand(Command::IlTanimlari, window, [window] {
        Messages::guard(window, [window] {
            TFrm_Il_Tanim w(window);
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
    auto focusedRoom = [] { return DataModules::guest()->Tbl_Odalar->text(QStringLiteral("OP_ODANO")); };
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

    auto *reminder = new SendReminder(window);
    QObject::connect(window, &TFRMANAFORM::tick, reminder, &SendReminder::tick);
    window->addFirstShowHook([window, reminder] { Messages::guard(window, [reminder] { reminder->arm(); }); });
}
