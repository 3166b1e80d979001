/*
 * Puts the room board on the main window's rooms page, wires the window's tick to the board's
 * clock and its board reloader to open(), and runs the room-definitions window from the main
 * command.
 */
#include "stays/StaysScreens.h"

#include <QAction>
#include <QVBoxLayout>

#include "app/TFRMANAFORM.h"
#include "lists/TFrm_Oda_Tanimlari.h"
#include "stays/RoomBoard.h"
#include "ui/Messages.h"

void wireStays(TFRMANAFORM *window)
{
    QWidget *page = window->page(TFRMANAFORM::PageOdalar);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *board = new RoomBoard(page);
    layout->addWidget(board);
    window->setBoardReloader([board] { board->open(); });
    QObject::connect(window, &TFRMANAFORM::tick, board, &RoomBoard::updateClock);

    if (QAction *rooms = window->command(QStringLiteral("Oda Tanımları"))) {
        QObject::connect(rooms, &QAction::triggered, board, [window, board] {
            Messages::guard(window, [window, board] {
                {
                    // The window sits in its own block, so it is destroyed before the board reads
                    // the rooms again.
                    TFrm_Oda_Tanimlari w(window);
                    w.exec();
                }
                if (window->currentPage() == TFRMANAFORM::PageOdalar) board->reloadRooms();
            });
        });
    }
}
