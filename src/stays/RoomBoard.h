#pragma once
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

#include "stays/TFrm_Kimlik.h"
#include "stays/TFrm_Kimlik_Sec.h"

class CardView;
class DataGrid;
class DatasetModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TFrm_DataModule;

namespace Ui {
class RoomBoard;
}

// The room board, the desk's home page: the house totals and the clock at the left, one card
// per room in the middle, the guests of the focused room and today's arrivals and departures
// at the right, and the desk's commands.
//
// The commands are plain methods; the modal windows they open go through dialogs(), which a
// test replaces to script the windows' answers.
class RoomBoard : public QWidget {
    Q_OBJECT
public:
    struct Pick {
        TFrm_Kimlik_Sec::Result result = TFrm_Kimlik_Sec::Result::None;
        qint64 id = -1;
    };
    // Each runs one modal window to its end. By default the program's windows, with exec(); the
    // windows of the reference lists (stateNote, roomDefinitions, legend) are given by the
    // program when it puts the board into the main window.
    struct Dialogs {
        std::function<Pick(QWidget *parent)> pickGuest;                                   // TFrm_Kimlik_Sec
        std::function<void(QWidget *parent, TFrm_Kimlik::Mode, int roomId)> registration; // TFrm_Kimlik
        std::function<void(QWidget *parent)> checkOut;                                    // TFrm_Ayrilma
        std::function<void(QWidget *parent)> stateNote;                                   // TFrm_Oda_Durum
        std::function<void(QWidget *parent)> roomDefinitions;                             // TFrm_Oda_Tanimlari
        std::function<void(QWidget *parent)> legend;                                      // TFrm_Simge
    };

    explicit RoomBoard(QWidget *parent = nullptr);
    ~RoomBoard() override;

    Dialogs &dialogs() { return m_dialogs; }

    // Opening the board ("Oda Durum" and start-up): every list read again, the cards focused.
    void open();
    // After a command: everything read again, the focused room kept.
    void refresh();
    // The rooms and the totals alone (after the room definitions were changed elsewhere).
    void reloadRooms();
    // Writes the clock labels from Clock.
    void updateClock();

    // The focused room's key (OP_ID), -1 when there is none.
    int currentRoomId() const;
    bool focusRoom(int roomId);
    bool focusRoomNo(const QString &roomNo);

    // The commands
    void konaklayanGiris();
    void kayitGuncelle();
    void konaklayanCikis();
    void kayitSil();
    void setRoomState(const QString &code);
    void odaTanimla();
    void simgeAciklama();

    // The drop-down menu of the "Kimlik Sorgula" button; the button is disabled until it has one.
    void setKimlikSorgulaMenu(QMenu *menu);

    // Parts of the page, for the pages and the tests that work with them.
    CardView *cards() const { return m_cards; }
    DataGrid *roomGuests() const { return m_roomGuests; }
    DataGrid *arrivals() const { return m_arrivals; }
    DataGrid *departures() const { return m_departures; }
    QLabel *descriptionBar() const { return m_description; }
    QString totalText(const QString &column) const; // e.g. "OP_KISI"
    QString timeText() const;
    QString dateText() const;
    // A command of the page's buttons and menus by its caption.
    QAction *action(const QString &caption) const { return m_actions.value(caption); }

signals:
    // Desk tools that live in their own windows; the board only offers their entries, each
    // enabled while something is connected to its request.
    void notEkleRequested();
    void odaNotlariRequested();
    void tumNotlarRequested();
    void uyandirmaRequested();
    void takvimRequested();
    void telefonlarRequested();
    void kameraRequested();
    void karaListeyeEkleRequested();
    void vipListeyeEkleRequested();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void updateDeskTools();
    void buildLeft();
    void buildCentre();
    void buildRight();
    QAction *makeAction(const QString &caption, const QString &icon, std::function<void()> run);
    void rebuildCards();
    void reopenRooms();
    void reopenGuestLists();
    void reopenTotals();
    void cardChanged(int index);
    void showFocusedRoom();
    bool roomGuestFocused();
    void loadFocusedGuest();
    DataGrid *makeGuestGrid(DatasetModel *model, const QString &name);
    void installDefaultDialogs();

    std::unique_ptr<Ui::RoomBoard> ui;
    TFrm_DataModule *m_dm;
    Dialogs m_dialogs;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QLineEdit *> m_totals;
    QLabel *m_time = nullptr;
    QLabel *m_date = nullptr;
    CardView *m_cards = nullptr;
    QLabel *m_description = nullptr;
    QToolButton *m_sorgula = nullptr;
    QLabel *m_roomNo = nullptr;
    DataGrid *m_roomGuests = nullptr;
    DataGrid *m_arrivals = nullptr;
    DataGrid *m_departures = nullptr;
    bool m_building = false;
};
