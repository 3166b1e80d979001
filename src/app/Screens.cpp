#include "app/Screens.h"

#include <QDir>
#include <QMenu>
#include <QVBoxLayout>

#include "app/IniFile.h"
#include "app/Installation.h"
#include "app/TFRMANAFORM.h"
#include "lists/TFrm_Oda_Durum.h"
#include "lists/TFrm_Oda_Tanimlari.h"
#include "lists/TFrm_Simge.h"
#include "notify/KimlikSorgula.h"
#include "notify/SendReminder.h"
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Gonderim.h"
#include "notify/WebAddresses.h"
#include "reports/ReportPreview.h"
#include "reports/TFRMTANIMLIRAPOR.h"
#include "stays/RoomBoard.h"
#include "ui/Messages.h"

using Command = TFRMANAFORM::Command;

void wireMainWindow(TFRMANAFORM *window)
{
    wireWebAddresses();
    wireStays(window);
    wireNotify(window);
    wirePrinting();
    window->connectCommand(Command::CiktiTasarla, window, [window] { TFRMTANIMLIRAPOR::open(window); });
}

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
