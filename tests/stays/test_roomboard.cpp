// The room board on the demo company's guest database: check-in through the guest pick, the
// guest and state commands, the room definitions, and the board read again after each of them
// with the same room focused.
#include <QtTest>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include "TestSupport.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "lists/ReferenceListWindow.h"
#include "lists/TFrm_Not_Liste.h"
#include "lists/TFrm_Notlar.h"
#include "lists/TFrm_Oda_Durum.h"
#include "lists/TFrm_Oda_Tanimlari.h"
#include "lists/TFrm_Onemli_Tel.h"
#include "lists/TFrm_Takvim.h"
#include "lists/TFrm_Uyandirma.h"
#include "stays/GuestListPage.h"
#include "stays/RoomBoard.h"
#include "stays/TFrm_Ayrilma.h"
#include "stays/WatchListWindow.h"
#include "ui/CardView.h"
#include "ui/DataGrid.h"

using Result = TFrm_Kimlik_Sec::Result;
using Mode = TFrm_Kimlik::Mode;

// A Qt Test fixture that drives a single room board and the desk's list windows against the demo
// guest database. The board is built once in initTestCase and shared by every case, so each case
// focuses its own room. init swaps the board's dialogs for recording stubs, and cleanup rolls back
// the desk transaction. Anything a case commits stays for the cases after it, which is why they
// count rows afresh instead of assuming fixed figures.
class TestRoomBoard : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // The demo desk's data module from connectDemoDesk. The helpers read through its Tr2, while
    // the cases write through its Transaction.
    TFrm_DataModule *dm = nullptr;
    // Shown at 1360x700 and opened once in initTestCase; every case works on this instance.
    std::unique_ptr<RoomBoard> board;
    // Recreated in init and dropped in cleanup, so messages, answers and defaultAnswer never carry
    // over from one case to the next.
    std::unique_ptr<MessageLog> log;
    // Cleared in init, so a comparison with the expected window list sees only the windows of the
    // current case.
    QStringList opened; // the windows the board opened, in order

    // Commits Tr2 retaining its context before querying through it, so the value is read after any
    // pending work on Tr2 has been committed; params defaults to none.
    QVariant committed(const QString &sql, const QVariantList &params = {})
    {
        dm->Tr2.commitRetaining();
        return fb::queryValue(dm->Tr2, sql, params);
    }
    // A null result, such as no matching row, converts to 0. room() therefore yields 0 when
    // nothing matches, and focus() refuses that with its roomId > 0 check.
    int committedInt(const QString &sql, const QVariantList &params = {}) { return committed(sql, params).toInt(); }
    // A room by the figures of the board's own procedure; the last one by number, so that it
    // is never the first card.
    int room(const QString &condition)
    {
        // The condition is pasted into the SQL unquoted, so callers pass raw filters over the
        // procedure's columns; for example, room("op_bos_yatak > 0") gives the highest-numbered
        // room that still has a free bed.
        return committedInt(
            QStringLiteral("select first 1 op_id from sp_oda_durum where %1 order by op_odano desc").arg(condition));
    }
    // The room number as text, compared with the card title and with the ODANO copied into a
    // registration.
    QString roomNo(int id) { return committed(QStringLiteral("select odano from oda where id=?"), {id}).toString(); }
    // Counts stays with durumu=0 in the room; a check-out sets durumu to 1, so this is the
    // in-house count the card's "Dolu Yatak" line must match.
    int guestsIn(int id)
    {
        return committedInt(QStringLiteral("select count(*) from kimlik where durumu=0 and oda_id=?"), {id});
    }
    QString row(qint64 id) // a committed guest row as text
    {
        // Commits Tr2 first, like committed(), so the row is read after any pending work on Tr2
        // has been committed.
        dm->Tr2.commitRetaining();
        QStringList cells;
        for (const QVariant &v : fb::queryRow(dm->Tr2, QStringLiteral("select * from kimlik where id=?"), {id}))
            cells << Formats::text(v);
        return cells.join(QLatin1Char('|'));
    }
    static QList<qint64> ids(Dataset *d)
    {
        QList<qint64> out;
        // The return value is discarded; the loop below walks as many rows as fetchedCount reports
        // after this call.
        d->recordCount();
        for (int r = 0; r < d->fetchedCount(); ++r)
            out << d->valueAt(r, d->columnIndex(QStringLiteral("ID"))).toLongLong();
        return out;
    }

    // The board shows the committed state of the focused room and of the house.
    void verifyBoardCurrent(int roomId)
    {
        // Each figure is compared with a fresh committed count. For a room with two in-house
        // guests, the card line must read "Dolu Yatak : 2" and the room grid must hold two IDs.
        QCOMPARE(board->currentRoomId(), roomId);
        QCOMPARE(board->cards()->currentKey().toInt(), roomId);
        // The card at the current index must be the focused room's; lines.at(2) is taken as the
        // occupied-bed line.
        const CardView::Card &card = board->cards()->cards().at(board->cards()->currentIndex());
        QCOMPARE(card.title, QStringLiteral("Oda No : ") + roomNo(roomId));
        QCOMPARE(card.lines.at(2).text, QStringLiteral("Dolu Yatak : %1").arg(guestsIn(roomId)));
        // The house total of people must equal every in-house stay (durumu=0) across all rooms.
        QCOMPARE(board->totalText(QStringLiteral("OP_KISI")),
                 QString::number(committedInt(QStringLiteral("select count(*) from kimlik where durumu=0"))));
        const QList<qint64> roomGuests = ids(dm->Tbl_Oda_Kisiler);
        QCOMPARE(roomGuests.size(), guestsIn(roomId));
        // Today's arrivals are in-house stays whose gelistarihi is today by Clock; today's
        // departures below are checked-out stays whose ayrilistarihi is today.
        QCOMPARE(ids(dm->Tbl_Bugun_Giris).size(),
                 committedInt(QStringLiteral("select count(*) from kimlik where durumu=0 and gelistarihi=?"),
                              {Clock::today()}));
        QCOMPARE(ids(dm->Tbl_Bugun_Cikis).size(),
                 committedInt(QStringLiteral("select count(*) from kimlik where durumu=1 and ayrilistarihi=?"),
                              {Clock::today()}));
    }

    void focus(int roomId)
    {
        // Rejects the 0 that room() yields when no room meets its condition.
        QVERIFY(roomId > 0);
        QVERIFY(board->focusRoom(roomId));
        // room() picks the last room by number, so a real focus moves the current card off index
        // 0; this check relies on that choice.
        QVERIFY(board->cards()->currentIndex() > 0);
        QCOMPARE(board->currentRoomId(), roomId);
    }

private slots:
    void initTestCase()
    {
        // Registers the Decimal type before any dataset is read.
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        // On failure the installation's own error text is shown.
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        dm = connectDemoDesk(*inst);
        // When a test server is configured, the database is moved onto it and the desk is
        // reconnected through the server folder. Only the file name is kept from the local path,
        // because joinDb rebuilds the path under the server's database folder.
        if (!testServer().isEmpty()) {
            // Every desk of this run goes through the database server.
            const QString file = QFileInfo(inst->demoDatabase()).fileName();
            inst->useServer(testServer());
            QVERIFY(inst->installation().isServerFolder());
            dm->disconnectDatabase();
            dm->connectTo(inst->installation().connection(
                inst->installation().joinDb(inst->installation().databaseFolder(), file)));
        }
        // The board is shown before open() and sized wide enough to lay out its cards.
        board = std::make_unique<RoomBoard>();
        board->resize(1360, 700);
        board->show();
        board->open();
        // One card is expected per row of oda.
        QCOMPARE(board->cards()->count(), committedInt(QStringLiteral("select count(*) from oda")));
    }

    // Unless a case scripts them, the windows only note that they were opened.
    void init()
    {
        log = std::make_unique<MessageLog>();
        opened.clear();
        // Every stub only appends its window name. pickGuest returns a value-initialised Pick;
        // cases that need a real choice replace it.
        RoomBoard::Dialogs &d = board->dialogs();
        d.pickGuest = [this](QWidget *) {
            opened << QStringLiteral("TFrm_Kimlik_Sec");
            return RoomBoard::Pick{};
        };
        d.registration = [this](QWidget *, Mode, int) { opened << QStringLiteral("TFrm_Kimlik"); };
        d.checkOut = [this](QWidget *) { opened << QStringLiteral("TFrm_Ayrilma"); };
        d.stateNote = [this](QWidget *) { opened << QStringLiteral("TFrm_Oda_Durum"); };
        d.roomDefinitions = [this](QWidget *) { opened << QStringLiteral("TFrm_Oda_Tanimlari"); };
        d.legend = [this](QWidget *) { opened << QStringLiteral("TFrm_Simge"); };
    }
    // Rolls back uncommitted work on Transaction. Changes a case committed, through Tr2 or
    // commitRetaining, are not undone here.
    void cleanup()
    {
        log.reset();
        dm->Transaction.rollbackRetaining();
    }

    // A reference list: "İptal" undoes an addition and a deletion; a second desk that changed
    // the entry meanwhile is reported in Turkish and the clerk's change is kept for "Tamam".
    void referenceListCancelAndSecondDesk()
    {
        // The province table's size is taken before the scoped window adds and deletes rows.
        const int before = committedInt(QStringLiteral("select count(*) from il_tanim"));
        {
            // The window lives in its own scope, so it is destroyed before the counts are checked.
            TFrm_Il_Tanim w;
            w.kayitEkle();
            QVERIFY(w.dataset()->locate(QStringLiteral("KODU"), 34));
            w.kayitSil();
            w.iptal();
        }
        // After İptal, the added row is gone and the deleted plate code 34 is still stored exactly
        // once.
        QCOMPARE(committedInt(QStringLiteral("select count(*) from il_tanim")), before);
        QCOMPARE(committedInt(QStringLiteral("select count(*) from il_tanim where kodu=34")), 1);
        // Drops whatever the first window logged, so the check below sees only the conflict
        // report.
        log->clear();

        TFrm_Il_Tanim w;
        QVERIFY(w.dataset()->locate(QStringLiteral("KODU"), 6));
        const QVariant id = w.dataset()->value(QStringLiteral("ID"));
        {
            // A separate attachment with its own committed transaction plays the second desk,
            // changing the row after this window read it.
            fb::Attachment other;
            other.attach(inst->installation().connection(inst->demoDatabase()));
            fb::Transaction tr(other);
            fb::exec(tr, QStringLiteral("update il_tanim set il='Başka Masa' where id=?"), {id});
            tr.commit();
        }
        QAbstractItemModel *m = w.grid()->model();
        // The edit is refused (setData returns false) because the stored row changed since it was
        // read.
        QVERIFY(!m->setData(m->index(w.dataset()->position(), w.grid()->columnIndex(QStringLiteral("IL"))),
                            QStringLiteral("Bu Masa")));
        QCOMPARE(log->messages.size(), 1);
        QVERIFY2(log->messages[0].text.startsWith(
                     QStringLiteral("Kayıt siz düzenlerken başka bir bilgisayarda değiştirilmiş")),
                 qPrintable(log->messages[0].text));
        // "Tamam" then commits the clerk's value over the other desk's, as the next check shows.
        w.tamam();
        QCOMPARE(committed(QStringLiteral("select il from il_tanim where id=?"), {id}).toString(),
                 QStringLiteral("Bu Masa"));
    }

    // The districts under their provinces: the province is shown by name and picked from a
    // drop-down, stored as its plate code; one without a province shows an empty "İl Adı".
    void districtList()
    {
        TFrm_Ilce_Tanim w;
        QCOMPARE(w.windowTitle(), QStringLiteral("İlçe Bilgileri"));
        Dataset *d = w.dataset();
        DataGrid *g = w.grid();
        // The footer counts every district of the demo data.
        QCOMPARE(g->summaryText(QStringLiteral("ILCE")), QStringLiteral("Kayıt Sayısı : 973"));
        // The IL_ID column holds a plate code but is captioned "İl Adı" and displays the province
        // name.
        const int ilAdi = g->columnIndex(QStringLiteral("IL_ID"));
        const int ilceAdi = g->columnIndex(QStringLiteral("ILCE"));
        QCOMPARE(g->columnCaption(ilAdi), QStringLiteral("İl Adı"));
        QCOMPARE(g->cellText(0, ilAdi), QStringLiteral("ADANA")); // in plate-code order
        QVERIFY(d->locate(QStringLiteral("ILCE"), QStringLiteral("KADIKÖY")));
        QCOMPARE(g->cellText(d->position(), ilAdi), QStringLiteral("İSTANBUL"));

        w.kayitEkle();
        const int row = d->position();
        // A new row has no province yet, so its name cell is empty.
        QCOMPARE(g->cellText(row, ilAdi), QString());
        // The new row opens its "İl Adı" cell in a drop-down of the provinces; the one picked is
        // stored by its plate code and shown by its name.
        QTableView *v = g->view();
        // The drop-down editor is found as a child of the view once the new row's cell is being
        // edited.
        auto *combo = v->findChild<QComboBox *>();
        QVERIFY(combo);
        // One entry per province.
        QCOMPARE(combo->count(), 81);
        combo->setCurrentIndex(combo->findText(QStringLiteral("İZMİR")));
        // Return commits the editor; QTRY waits for the editor to close before the model is read.
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_VERIFY(!v->findChild<QComboBox *>());
        QAbstractItemModel *m = g->model();
        // The edit role gives the stored plate code (35), while the display shows the name.
        QCOMPARE(m->data(m->index(row, ilAdi), Qt::EditRole), QVariant(35));
        QCOMPARE(g->cellText(row, ilAdi), QStringLiteral("İZMİR"));
        QVERIFY(m->setData(m->index(row, ilceAdi), QStringLiteral("YENİ İLÇE")));
        QVERIFY(d->locate(QStringLiteral("ILCE"), QStringLiteral("KADIKÖY")));
        // A plate code with no province is accepted and shown as an empty name.
        QVERIFY(m->setData(m->index(d->position(), ilAdi), 99)); // a code without a province
        QCOMPARE(g->cellText(d->position(), ilAdi), QString());
        w.tamam();
        QCOMPARE(committedInt(QStringLiteral("select il_id from ilce_tanim where ilce='YENİ İLÇE'")), 35);
        QCOMPARE(committedInt(QStringLiteral("select il_id from ilce_tanim where ilce='KADIKÖY'")), 99);
        // Restores KADIKÖY to 34 and removes the new district, committing on Tr2, because
        // committed changes survive cleanup's rollback.
        fb::exec(dm->Tr2, QStringLiteral("update ilce_tanim set il_id=34 where ilce='KADIKÖY'"));
        fb::exec(dm->Tr2, QStringLiteral("delete from ilce_tanim where ilce='YENİ İLÇE'"));
        dm->Tr2.commitRetaining();
        QVERIFY2(log->messages.isEmpty(), qPrintable(log->texts().join(QLatin1Char('|'))));
    }

    // A clerk with EKLE alone adds entries and types into them, but changes and deletes no
    // entry that was there; with DEGISTIR every entry takes typing.
    void listEditorsFollowTheRights_data()
    {
        // One row per list window under test.
        QTest::addColumn<QString>("window");
        for (const char *w : {"TFrm_Il_Tanim", "TFrm_Ilce_Tanim", "TFrm_Misafir_Tipi", "TFrm_Kara_Liste"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void listEditorsFollowTheRights()
    {
        QFETCH(QString, window);
        // The dialog is owned through its QDialog base, so either window type is deleted the same
        // way.
        struct Opened {
            std::unique_ptr<QDialog> dialog;
            DataGrid *grid;
            Dataset *dataset;
            std::function<void()> add;
            QPushButton *deleteButton;
        };
        // TFrm_Kara_Liste exposes its rows through entries(); each of the other three windows is a
        // ReferenceListWindow with dataset().
        auto open = [&window]() -> Opened {
            if (window == QLatin1String("TFrm_Kara_Liste")) {
                auto *w = new TFrm_Kara_Liste;
                return {std::unique_ptr<QDialog>(w), w->grid(), w->entries(), [w] { w->kayitEkle(); },
                        w->findChild<QPushButton *>(QStringLiteral("btnSil"))};
            }
            // Each data row names one of the three windows handled below.
            ReferenceListWindow *w = nullptr;
            if (window == QLatin1String("TFrm_Il_Tanim")) w = new TFrm_Il_Tanim;
            if (window == QLatin1String("TFrm_Ilce_Tanim")) w = new TFrm_Ilce_Tanim;
            if (window == QLatin1String("TFrm_Misafir_Tipi")) w = new TFrm_Misafir_Tipi;
            return {std::unique_ptr<QDialog>(w), w->grid(), w->dataset(), [w] { w->kayitEkle(); },
                    w->findChild<QPushButton *>(QStringLiteral("btnSil"))};
        };
        struct Case {
            QList<Right> rights;
            bool changesStored, adds, deletes;
        };
        // Three rights sets: EKLE alone (adds, no stored edits), DEGISTIR alone (stored edits, no
        // adds), and all three (everything, delete included).
        for (const Case &c : {Case{{Right::Ekle}, false, true, false}, Case{{Right::Degistir}, true, false, false},
                              Case{{Right::Ekle, Right::Degistir, Right::Sil}, true, true, true}}) {
            UserRights rights;
            for (Right r : c.rights) rights.set(r, true);
            // Rights are made current before the window is opened.
            UserRights::setCurrent(rights);
            Opened o = open();
            QAbstractItemModel *m = o.grid->model();
            Dataset *d = o.dataset;
            // The watch list starts empty, so an entry is inserted on Transaction and re-read;
            // cleanup rolls it back.
            if (d->isEmpty()) { // the watch list starts empty: an entry that was there before
                fb::exec(dm->Transaction, QStringLiteral("insert into kara_liste (adi) values ('ESKİ')"));
                d->fullRefresh();
            }
            QVERIFY(d->first());
            // Row 0 is the pre-existing entry whose editability is under test.
            const int stored = 0;
            int editable = -1;
            // Finds the first editable column of that row, if any.
            for (int col = 0; col < m->columnCount() && editable < 0; ++col)
                if (m->flags(m->index(stored, col)) & Qt::ItemIsEditable) editable = col;
            QCOMPARE(editable >= 0, c.changesStored);
            QCOMPARE(o.deleteButton->isEnabled(), c.deletes);
            // add() must grow the dataset by exactly one row when EKLE is held, and leave it
            // unchanged otherwise.
            const int before = d->recordCount();
            o.add();
            QCOMPARE(d->recordCount(), before + (c.adds ? 1 : 0));
            if (c.adds) {
                const int added = d->position();
                bool typing = false;
                // The added row must take typing in at least one column, even without DEGISTIR.
                for (int col = 0; col < m->columnCount(); ++col)
                    typing = typing || (m->flags(m->index(added, col)) & Qt::ItemIsEditable);
                QVERIFY(typing);
            }
            o.dialog->reject(); // İptal
            // The window is destroyed before the next rights set is applied.
            o.dialog.reset();
        }
        // Restores full rights for the cases that follow.
        UserRights::setCurrent(UserRights::all());
        QVERIFY2(log->messages.isEmpty(), qPrintable(log->texts().join(QLatin1Char('|'))));
    }

    // A country is written once its code is typed; a code typed over a stored country is refused
    // with a message (the guests carry it) and the country keeps it.
    void countryCodes()
    {
        const int before = committedInt(QStringLiteral("select count(*) from ulke"));
        TFrm_Ulke_Tanimlari w;
        Dataset *d = w.dataset();
        QAbstractItemModel *m = w.grid()->model();
        const int kodu = w.grid()->columnIndex(QStringLiteral("KODU"));
        const int ulke = w.grid()->columnIndex(QStringLiteral("ULKE"));
        QVERIFY(d->first());
        const QString stored = d->text(QStringLiteral("KODU"));
        // Row 0's code cannot be overwritten: setData returns false and one message is logged.
        QVERIFY(!m->setData(m->index(0, kodu), QStringLiteral("ZZ")));
        QVERIFY2(log->messages.size() == 1, qPrintable(log->texts().join(QLatin1Char('|'))));
        QVERIFY(log->messages[0].text.startsWith(QStringLiteral("Kayıtlı bir ülkenin kodu değiştirilmez")));

        w.kayitEkle();
        const int row = d->position();
        QVERIFY(m->setData(m->index(row, ulke), QStringLiteral("Yeni Ülke")));
        // A new country with a name but no code stays in Insert state; typing the code below moves
        // it to Browse, which writes it.
        QCOMPARE(d->state(), Dataset::State::Insert); // waits for its code
        QVERIFY(m->setData(m->index(row, kodu), QStringLiteral("YU")));
        QCOMPARE(d->state(), Dataset::State::Browse);
        // A second new row is left without a code; "Tamam" drops it, so the count grows by one
        // only.
        w.kayitEkle(); // left without a code: dropped
        w.tamam();
        QCOMPARE(committedInt(QStringLiteral("select count(*) from ulke")), before + 1);
        QCOMPARE(committed(QStringLiteral("select ulke from ulke where kodu='YU'")).toString(),
                 QStringLiteral("Yeni Ülke"));
        // The refused overwrite left the original code stored exactly once.
        QCOMPARE(committedInt(QStringLiteral("select count(*) from ulke where kodu=?"), {stored}), 1);
        // Still only the refusal message from the start of the case.
        QVERIFY2(log->messages.size() == 1, qPrintable(log->texts().join(QLatin1Char('|'))));
    }

    // A note for the focused room: "İptal" leaves none, "Kaydet" stores it with the room's
    // number; the room's list is titled by it and marks a note read through "Düzenle".
    void roomNotes()
    {
        // The room number is taken from the current row of Tbl_Odalar.
        const QString room = dm->Tbl_Odalar->text(QStringLiteral("OP_ODANO"));
        auto count = [this, room] {
            return committedInt(QStringLiteral("select count(*) from notlar where oda_no=?"), {room});
        };
        auto inWindow = [](const std::function<void(TFrm_Notlar *)> &act) {
            // addNote blocks in a modal loop, so the action is queued with a zero timer to run
            // inside that loop on the active modal window.
            QTimer::singleShot(0, [act] {
                auto *w = qobject_cast<TFrm_Notlar *>(QApplication::activeModalWidget());
                QVERIFY(w);
                act(w);
            });
        };
        const int before = count();
        // Queued before addNote, so it cancels the window addNote opens.
        inWindow([](TFrm_Notlar *w) { w->iptal(); });
        TFrm_Notlar::addNote(nullptr, room);
        QCOMPARE(count(), before);
        inWindow([](TFrm_Notlar *w) {
            TFrm_Notlar::Fields f = w->fields();
            f.to = QStringLiteral("Müdür");
            f.text = QStringLiteral("Klima arızalı");
            w->setFields(f);
            QVERIFY(w->kaydet());
        });
        TFrm_Notlar::addNote(nullptr, room);
        QCOMPARE(count(), before + 1);
        // The highest note id for the room is the note just saved.
        const QVariant id = committed(QStringLiteral("select max(id) from notlar where oda_no=?"), {room});

        TFrm_Not_Liste list(room);
        QCOMPARE(list.windowTitle(), room + QStringLiteral(" nolu odaya ait notlar."));
        QVERIFY(list.list()->locate(QStringLiteral("ID"), id));
        // Queued before duzenle, so it acts on the editor that duzenle opens for the located note.
        inWindow([](TFrm_Notlar *w) {
            TFrm_Notlar::Fields f = w->fields();
            QCOMPARE(f.text, QStringLiteral("Klima arızalı"));
            f.read = true;
            w->setFields(f);
            QVERIFY(w->kaydet());
        });
        list.duzenle();
        // The read flag is compared through its text form.
        QCOMPARE(committed(QStringLiteral("select okundu from notlar where id=?"), {id}).toString(),
                 QStringLiteral("True"));
        QVERIFY(log->messages.isEmpty());
    }

    // The phone book and the wake-up calls on the desk tools' transaction: what is saved is
    // committed, a deletion at once, and an entry left unsaved is gone when the window closes, so
    // that a later commit on that transaction (another tool's "Kaydet") does not keep it.
    void deskToolsLeaveNothingPending()
    {
        // Counts committed phone entries by number.
        auto count = [this](const QString &number) {
            return committed(QStringLiteral("select count(*) from onemli_telefonlar where telefon_no=?"), {number})
                .toInt();
        };
        {
            TFrm_Onemli_Tel w;
            w.kayitEkle();
            // The first entry is cancelled, and the second is left unsaved when the window is
            // rejected.
            w.setFields(QStringLiteral("0312 000 00 01"), QStringLiteral("Vazgeçilen"));
            w.iptal();
            w.kayitEkle();
            w.setFields(QStringLiteral("0312 000 00 02"), QStringLiteral("Kapatılan"));
            w.reject(); // closed without "Kaydet"
        }
        // A commit on Tr2 stands for another tool's "Kaydet"; neither unsaved entry may appear
        // after it.
        dm->Tr2.commitRetaining();
        QCOMPARE(count(QStringLiteral("0312 000 00 01")), 0);
        QCOMPARE(count(QStringLiteral("0312 000 00 02")), 0);
        {
            TFrm_Onemli_Tel w;
            w.kayitEkle();
            w.setFields(QStringLiteral("0312 000 00 03"), QStringLiteral("İtfaiye"));
            QVERIFY(w.kaydet());
            // After "Kaydet" the window is no longer editing.
            QVERIFY(!w.isEditing());
        }
        QCOMPARE(count(QStringLiteral("0312 000 00 03")), 1);
        {
            TFrm_Onemli_Tel w;
            // The entry is located on the shared table before the window deletes it.
            QVERIFY(dm->Tbl_Onemli_Tel->locate(QStringLiteral("TELEFON_NO"), QStringLiteral("0312 000 00 03")));
            w.kayitSil();
        }
        // Rolling back Tr2 stands for another tool's "İptal"; the deletion was already committed,
        // so the entry stays gone.
        dm->Tr2.rollbackRetaining(); // another tool's "İptal" does not bring it back
        QCOMPARE(count(QStringLiteral("0312 000 00 03")), 0);
        // The only message is the deletion confirmation; the deletion proceeded with the log's
        // answer.
        QCOMPARE(log->texts(), QStringList{"Seçili kaydı silmek istiyor musunuz?"});

        // A wake-up call closed without "Kaydet" leaves nothing; saved, it carries the focused room.
        log->clear();
        const QString room = dm->Tbl_Odalar->text(QStringLiteral("OP_ODANO"));
        auto calls = [this, room] {
            return committed(QStringLiteral("select count(*) from uyandirma where odano=?"), {room}).toInt();
        };
        const int before = calls();
        {
            // A wake-up call closed without "Kaydet" must leave the count unchanged.
            TFrm_Uyandirma w;
            w.ekle();
            w.setFields(QDate(2026, 2, 28), QTime(6, 30));
            w.reject();
        }
        QCOMPARE(calls(), before);
        {
            TFrm_Uyandirma w;
            w.ekle();
            w.setFields(QDate(2026, 2, 28), QTime(6, 30));
            QVERIFY(w.kaydet());
        }
        QCOMPARE(calls(), before + 1);
        // The saved call carries the focused room and the entered time for that date.
        QCOMPARE(committed(QStringLiteral("select saat from uyandirma where odano=? and tarih=?"),
                           {room, QDate(2026, 2, 28)})
                     .toTime(),
                 QTime(6, 30));
        QVERIFY(log->messages.isEmpty());

        // The clock is fixed only while the calendar is built. The check below shows the calendar
        // takes its date at construction, since the clock is reset before it is read.
        Clock::setFixed(QDateTime(QDate(2026, 2, 27), QTime(8, 0)));
        TFrm_Takvim takvim;
        Clock::setFixed({});
        QCOMPARE(takvim.calendar()->selectedDate(), QDate(2026, 2, 27));
    }

    void newGuestTakesTheFocusedRoom()
    {
        // A room with at least one free bed, so check-in is allowed.
        const int roomId = room(QStringLiteral("op_bos_yatak > 0"));
        focus(roomId);
        const int before = guestsIn(roomId);
        // NewGuest with -1 asks for a blank registration and no earlier stay.
        board->dialogs().pickGuest = [this](QWidget *) {
            opened << QStringLiteral("TFrm_Kimlik_Sec");
            return RoomBoard::Pick{Result::NewGuest, -1};
        };
        QVariantMap seen;
        // Builds the real registration window and records the stay's ID and room fields right
        // after construction; at that point they already carry the focused room.
        board->dialogs().registration = [&](QWidget *parent, Mode mode, int r) {
            TFrm_Kimlik w(mode, r, parent);
            Dataset *k = dm->Tbl_Kimlik;
            seen = {{"mode", int(mode)},
                    {"ID", k->value("ID")},
                    {"ODA_ID", k->value("ODA_ID")},
                    {"ODANO", k->value("ODANO")}};
            w.bilgiKontrolBox()->click(); // saved without the mandatory fields
            w.tamam();
        };
        // Only the pick stub appends to opened here, so the list must hold just the pick window.
        board->konaklayanGiris();
        QCOMPARE(opened, QStringList{QStringLiteral("TFrm_Kimlik_Sec")});
        QCOMPARE(seen.value("mode").toInt(), int(Mode::New));
        QCOMPARE(seen.value("ODA_ID").toInt(), roomId);
        QCOMPARE(seen.value("ODANO").toString(), roomNo(roomId));
        // The forced save reports "Bilgiler kaydedildi.".
        QVERIFY(log->texts().contains(QStringLiteral("Bilgiler kaydedildi.")));
        QCOMPARE(guestsIn(roomId), before + 1);
        verifyBoardCurrent(roomId);
        QVERIFY(ids(dm->Tbl_Oda_Kisiler).contains(seen.value("ID").toLongLong()));
        QVERIFY(ids(dm->Tbl_Bugun_Giris).contains(seen.value("ID").toLongLong()));
    }

    // Two desks on one database, each with its own attachment, board and in-house list: what one
    // commits the other shows at its next refresh, and not before.
    void twoDesksSeeEachOther()
    {
        const int roomId = room(QStringLiteral("op_bos_yatak > 0"));
        // Desk B is a second data module on the same connection parameters, with its own
        // attachment. The guard makes dm current again and deletes desk B however the case ends.
        auto *deskB = new TFrm_DataModule(qApp);
        deskB->connectTo(dm->Database.params());
        auto guard = qScopeGuard([&] {
            DataModules::replaceGuest(dm);
            deskB->disconnectDatabase();
            delete deskB;
        });
        // DataModules::replaceGuest swaps the current data module. Board B and its in-house list
        // are built while desk B is current, and onB makes desk B current only for the work it
        // runs.
        DataModules::replaceGuest(deskB);
        auto boardB = std::make_unique<RoomBoard>();
        boardB->resize(1360, 700);
        boardB->show();
        boardB->open();
        GuestListPage inHouseB(GuestListPage::Mode::InHouse, deskB->Tbl_Konaklayan);
        inHouseB.enter();
        DataModules::replaceGuest(dm);
        GuestListPage inHouseA(GuestListPage::Mode::InHouse, dm->Tbl_Konaklayan);
        inHouseA.enter();
        auto onB = [&](const std::function<void()> &work) {
            DataModules::replaceGuest(deskB);
            work();
            DataModules::replaceGuest(dm);
        };
        // Desk A registers a guest into the room.
        focus(roomId);
        // Desk A registers a new guest through the real window; stayId gives the new stay's id.
        board->dialogs().pickGuest = [](QWidget *) { return RoomBoard::Pick{Result::NewGuest, -1}; };
        qint64 stay = -1;
        board->dialogs().registration = [&](QWidget *parent, Mode mode, int r) {
            TFrm_Kimlik w(mode, r, parent);
            stay = w.stayId();
            w.bilgiKontrolBox()->click();
            w.tamam();
        };
        board->konaklayanGiris();
        QVERIFY(log->texts().contains(QStringLiteral("Bilgiler kaydedildi.")));
        QVERIFY(stay > 0);
        // Desk B's in-house list still holds its earlier read.
        QVERIFY(!ids(deskB->Tbl_Konaklayan).contains(stay)); // desk B has not refreshed yet
        onB([&] {
            boardB->refresh();
            inHouseB.reload();
        });
        QVERIFY(ids(deskB->Tbl_Konaklayan).contains(stay));
        QVERIFY(boardB->focusRoom(roomId));
        QVERIFY(ids(deskB->Tbl_Oda_Kisiler).contains(stay));
        // After its refresh, desk B's house total matches desk A's.
        QCOMPARE(boardB->totalText(QStringLiteral("OP_KISI")), board->totalText(QStringLiteral("OP_KISI")));

        // Desk B checks the guest out; desk A shows the guest gone after its refresh.
        inHouseA.reload();
        QVERIFY(ids(dm->Tbl_Konaklayan).contains(stay));
        // Selects the new guest on desk B's room grid, so the check-out works on that stay.
        QVERIFY(deskB->Tbl_Oda_Kisiler->locate(QStringLiteral("ID"), stay));
        boardB->dialogs().checkOut = [&](QWidget *parent) {
            TFrm_Ayrilma w(parent);
            // Checks out this guest only, dated today.
            w.setWholeRoom(false);
            w.setDate(Clock::today());
            w.tamam();
        };
        onB([&] { boardB->konaklayanCikis(); });
        // The check-out is committed as durumu=1.
        QCOMPARE(committedInt(QStringLiteral("select durumu from kimlik where id=?"), {stay}), 1);
        QVERIFY(!ids(deskB->Tbl_Oda_Kisiler).contains(stay));
        // Desk A has not refreshed, so it still lists the guest.
        QVERIFY(ids(dm->Tbl_Konaklayan).contains(stay)); // desk A still shows its last read
        board->refresh();
        inHouseA.reload();
        QVERIFY(!ids(dm->Tbl_Konaklayan).contains(stay));
        focus(roomId);
        QVERIFY(!ids(dm->Tbl_Oda_Kisiler).contains(stay));
        verifyBoardCurrent(roomId);
    }

    void returningGuestIsCopied_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("İptal rolls the copy back") << false;
        QTest::newRow("Tamam keeps the copy") << true;
    }
    void returningGuestIsCopied()
    {
        QFETCH(bool, save);
        // The lowest-id checked-out stay that has a name serves as the returning guest.
        const qint64 earlier = committed(QStringLiteral("select first 1 id from kimlik where durumu=1 and "
                                                        "adi is not null order by id"))
                                   .toLongLong();
        // Its full row is kept as text, to prove the copy leaves it untouched.
        const QString earlierRow = row(earlier);
        const int stays = committedInt(QStringLiteral("select count(*) from kimlik"));
        const int roomId = room(QStringLiteral("op_bos_yatak > 0"));
        focus(roomId);
        // Existing with that id asks the board to copy the earlier stay.
        board->dialogs().pickGuest = [earlier](QWidget *) { return RoomBoard::Pick{Result::Existing, earlier}; };
        QVariantMap copy;
        // Records the mode, the stay id and every column of the copy, then saves or cancels.
        board->dialogs().registration = [&](QWidget *parent, Mode mode, int r) {
            TFrm_Kimlik w(mode, r, parent);
            Dataset *k = dm->Tbl_Kimlik;
            copy.insert("mode", int(mode));
            copy.insert("stayId", w.stayId());
            for (const QString &c : k->columns()) copy.insert(c, k->value(c));
            if (save) {
                w.bilgiKontrolBox()->click();
                w.tamam();
            } else {
                w.iptal();
            }
        };
        board->konaklayanGiris();

        // Edit mode means the copy is already a row when the window opens.
        QCOMPARE(copy.value("mode").toInt(), int(Mode::Edit));
        const qint64 copyId = copy.value("ID").toLongLong();
        // The copy gets a new, higher id, and the window edits that copy, not the earlier stay.
        QVERIFY(copyId > earlier);
        QCOMPARE(copy.value("stayId").toLongLong(), copyId);
        // The stay fields are reset: in-house, arriving today with a time, departure date today,
        // and no departure time.
        QCOMPARE(copy.value("DURUMU").toInt(), 0);
        QCOMPARE(copy.value("GELISTARIHI").toDate(), Clock::today());
        QVERIFY(copy.value("GELISSAATI").toTime().isValid());
        QCOMPARE(copy.value("AYRILISTARIHI").toDate(), Clock::today());
        QVERIFY(copy.value("AYRILISSAATI").isNull());
        QCOMPARE(copy.value("ODA_ID").toInt(), roomId);
        QCOMPARE(copy.value("ODANO").toString(), roomNo(roomId));
        // The identity fields must equal the earlier stay's.
        const QVariantList source = fb::queryRow(
            dm->Tr2,
            QStringLiteral("select adi, soyadi, tckimlikno, serino, uyruk, dogumtarihi from kimlik where id=?"),
            {earlier});
        QCOMPARE((QVariantList{copy.value("ADI"), copy.value("SOYADI"), copy.value("TCKIMLIKNO"), copy.value("SERINO"),
                               copy.value("UYRUK"), copy.value("DOGUMTARIHI")}),
                 source);

        // The earlier stay's row is unchanged in both rows of data.
        QCOMPARE(row(earlier), earlierRow);
        // After İptal, the copy is gone and the stay count returns to what it was.
        QCOMPARE(committedInt(QStringLiteral("select count(*) from kimlik where id=?"), {copyId}), save ? 1 : 0);
        QCOMPARE(committedInt(QStringLiteral("select count(*) from kimlik")), stays + (save ? 1 : 0));
        verifyBoardCurrent(roomId);
        QCOMPARE(ids(dm->Tbl_Oda_Kisiler).contains(copyId), save);
    }

    // The commands that cannot start say so, and open nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("roomCondition");
        QTest::addColumn<QString>("message");
        // A full room has guests but no free bed; an empty room has no guests.
        const QString full = QStringLiteral("op_bos_yatak = 0 and op_dolu_yatak > 0");
        const QString empty = QStringLiteral("op_dolu_yatak = 0");
        const QString none = QStringLiteral("Kayıt bulunamadı !");
        QTest::newRow("check-in, full room") << "giris" << full << QStringLiteral("Boş Yatak Yok !");
        QTest::newRow("correct, empty room") << "guncelle" << empty << none;
        QTest::newRow("check-out, empty room") << "cikis" << empty << none;
        QTest::newRow("delete, empty room") << "sil" << empty << none;
    }
    void refusals()
    {
        QFETCH(QString, command);
        QFETCH(QString, roomCondition);
        QFETCH(QString, message);
        const int roomId = room(roomCondition);
        focus(roomId);
        // Runs the one command named by the data row.
        if (command == QLatin1String("giris")) board->konaklayanGiris();
        if (command == QLatin1String("guncelle")) board->kayitGuncelle();
        if (command == QLatin1String("cikis")) board->konaklayanCikis();
        if (command == QLatin1String("sil")) board->kayitSil();
        QCOMPARE(opened, QStringList());
        // Exactly one information message titled "Bilgi", and the focus stays on the room.
        QCOMPARE(log->messages.size(), 1);
        QCOMPARE(log->messages[0].text, message);
        QCOMPARE(log->messages[0].title, QStringLiteral("Bilgi"));
        QCOMPARE(log->messages[0].icon, Messages::Icon::Information);
        QCOMPARE(board->currentRoomId(), roomId);
    }

    // Each command ends with the board read again, the same room focused and its figures current.
    void commandsKeepTheFocusedRoom_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        // guestsLeaving is how many in-house guests the command removes from the focused room.
        QTest::addColumn<int>("guestsLeaving"); // of the focused room
        QTest::newRow("Kayıt Güncelle") << "Kayıt Güncelle"
                                        << "TFrm_Kimlik" << 0;
        QTest::newRow("Konaklayan Çıkış") << "Konaklayan Çıkış"
                                          << "TFrm_Ayrilma" << 1;
        // Kayıt Sil opens no window, so its expected list is empty.
        QTest::newRow("Kayıt Sil") << "Kayıt Sil"
                                   << "" << 1;
        QTest::newRow("Oda Durum (Kirli)") << "Oda Durum (Kirli)"
                                           << "TFrm_Oda_Durum" << 0;
        // Oda Tanımla uses init's stub, which only records its name, so no guest leaves.
        QTest::newRow("Oda Tanımla") << "Oda Tanımla"
                                     << "TFrm_Oda_Tanimlari" << 0;
    }
    void commandsKeepTheFocusedRoom()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(int, guestsLeaving);
        // At least two guests, so row 1 of the room grid exists.
        const int roomId = room(QStringLiteral("op_dolu_yatak >= 2"));
        focus(roomId);
        const int before = guestsIn(roomId);
        // The second guest of the grid is the one the command works on.
        QVERIFY(dm->Tbl_Oda_Kisiler->setPosition(1));
        const qint64 guest = dm->Tbl_Oda_Kisiler->value("ID").toLongLong();
        qint64 loaded = 0;
        RoomBoard::Dialogs &d = board->dialogs();
        // The registration must open in Edit mode, on the guest selected in the grid.
        d.registration = [&](QWidget *, Mode mode, int) {
            opened << QStringLiteral("TFrm_Kimlik");
            QCOMPARE(mode, Mode::Edit);
            loaded = dm->Tbl_Kimlik->value("ID").toLongLong();
        };
        // Checks out with the window's initial settings and records which stay it loaded.
        d.checkOut = [&](QWidget *parent) {
            opened << QStringLiteral("TFrm_Ayrilma");
            loaded = dm->Tbl_Kimlik->value("ID").toLongLong();
            TFrm_Ayrilma w(parent);
            w.tamam();
        };
        d.stateNote = [&](QWidget *parent) {
            opened << QStringLiteral("TFrm_Oda_Durum");
            TFrm_Oda_Durum w(parent);
            w.setNote(QStringLiteral("Temizlik bekliyor"));
            w.kaydet();
        };
        // The action is looked up by its visible text.
        QAction *action = board->action(command);
        QVERIFY(action);
        action->trigger();

        QCOMPARE(opened, window.isEmpty() ? QStringList() : QStringList{window});
        // Correction and check-out must load the selected guest, not the grid's first row.
        if (window == QLatin1String("TFrm_Kimlik") || window == QLatin1String("TFrm_Ayrilma")) QCOMPARE(loaded, guest);
        QCOMPARE(guestsIn(roomId), before - guestsLeaving);
        if (guestsLeaving) QVERIFY(!ids(dm->Tbl_Oda_Kisiler).contains(guest));
        verifyBoardCurrent(roomId);
        // A checked-out guest joins today's departures, and a deleted one leaves kimlik entirely.
        if (command == QStringLiteral("Konaklayan Çıkış")) QVERIFY(ids(dm->Tbl_Bugun_Cikis).contains(guest));
        if (command == QStringLiteral("Kayıt Sil"))
            QCOMPARE(committedInt(QStringLiteral("select count(*) from kimlik where id=?"), {guest}), 0);
    }

    void roomStates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("answer");
        // Empty when no note window is expected.
        QTest::addColumn<QString>("noteWindow"); // "", "Kaydet" or "İptal"
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("state");       // afterwards
        QTest::addColumn<QString>("description"); // afterwards; empty = none
        const QString old = QStringLiteral("Çıkış yapıldı, temizlik bekliyor");
        // Declined: no window opens and the room keeps KIRLI with its old description.
        QTest::newRow("declined") << "ARIZALI" << false << ""
                                  << ""
                                  << "KIRLI" << old;
        // Confirmed but the note window is cancelled: the old state and description are kept.
        QTest::newRow("İptal keeps the old state") << "ARIZALI" << true << "İptal"
                                                   << "Klima"
                                                   << "KIRLI" << old;
        QTest::newRow("Kaydet with a note") << "ARIZALI" << true << "Kaydet"
                                            << "Klima"
                                            << "ARIZALI"
                                            << "Klima";
        // Saved with an empty note: the description is stored as null.
        QTest::newRow("Kaydet without a note") << "SATIS_KAPALI" << true << "Kaydet"
                                               << ""
                                               << "SATIS_KAPALI"
                                               << "";
        // TEMIZ opens no note window and clears the description.
        QTest::newRow("TEMIZ clears the description") << "TEMIZ" << true << ""
                                                      << ""
                                                      << "TEMIZ"
                                                      << "";
    }
    void roomStates()
    {
        QFETCH(QString, code);
        QFETCH(bool, answer);
        QFETCH(QString, noteWindow);
        QFETCH(QString, note);
        QFETCH(QString, state);
        QFETCH(QString, description);
        const QString old = QStringLiteral("Çıkış yapıldı, temizlik bekliyor");
        // Chosen once, on the first data row. After a row sets ARIZALI, a fresh lookup of KIRLI
        // rooms would pick another room, so every row reuses this one and resets it below.
        static const int roomId = room(QStringLiteral("op_oda_durum = 'KIRLI'"));
        fb::exec(dm->Transaction, QStringLiteral("update oda set oda_durum='KIRLI', durum_aciklama=? where id=?"),
                 {old, roomId});
        // Committed so that cleanup's rollback keeps the reset and board->refresh reads it.
        dm->Transaction.commitRetaining();
        board->refresh();
        focus(roomId);
        QVERIFY(board->descriptionBar()->isVisibleTo(board.get()));

        // One scripted answer is consumed by the single confirmation question.
        log->answers = {answer};
        // "-" tells a note window that never opened apart from one that showed an empty note.
        QString shownNote = QStringLiteral("-");
        board->dialogs().stateNote = [&](QWidget *parent) {
            opened << QStringLiteral("TFrm_Oda_Durum");
            TFrm_Oda_Durum w(parent);
            shownNote = w.note();
            w.setNote(note);
            if (noteWindow == QLatin1String("Kaydet"))
                w.kaydet();
            else
                w.iptal();
        };
        board->setRoomState(code);

        QCOMPARE(log->messages.size(), 1);
        QCOMPARE(log->messages[0].title, QStringLiteral("Uyarı"));
        QCOMPARE(log->messages[0].icon, Messages::Icon::Information);
        QVERIFY(log->messages[0].text.startsWith(QStringLiteral("Oda durumunu ")));
        QCOMPARE(opened, noteWindow.isEmpty() ? QStringList() : QStringList{QStringLiteral("TFrm_Oda_Durum")});
        // The note window opens empty rather than showing the old description.
        if (!noteWindow.isEmpty()) QCOMPARE(shownNote, QString()); // the old note is cleared with the new state
        const QVariantList stored =
            fb::queryRow(dm->Tr2, QStringLiteral("select oda_durum, durum_aciklama from oda where id=?"), {roomId});
        QCOMPARE(stored.value(0).toString(), state);
        QCOMPARE(stored.value(1).toString(), description);
        // An empty expected description means the column is null, not an empty string.
        QCOMPARE(stored.value(1).isNull(), description.isEmpty());
        QCOMPARE(board->currentRoomId(), roomId);
        QCOMPARE(board->descriptionBar()->isVisibleTo(board.get()), !description.isEmpty());
        if (!description.isEmpty())
            QCOMPARE(board->descriptionBar()->text(), QStringLiteral("Oda Durum Açıklama: ") + description);
        // The dirty-room total follows the committed states.
        QCOMPARE(board->totalText(QStringLiteral("OP_KIRLI")),
                 QString::number(committedInt(QStringLiteral("select count(*) from oda where oda_durum='KIRLI'"))));
    }

    void stateQuestions()
    {
        // Any room, taken as the last by number.
        const int roomId = room(QStringLiteral("1=1"));
        focus(roomId);
        // Every question is declined, so the state never changes and all seven codes are asked in
        // turn.
        log->defaultAnswer = false;
        for (const char *code : {"TEMIZ", "KIRLI", "ARIZALI", "PERSONEL", "BLOKE", "SATIS_KAPALI", "RAHATSIZ_ETMEYIN"})
            board->setRoomState(QLatin1String(code));
        // The questions spell the codes as display names, with Turkish letters and spaces.
        QCOMPARE(log->texts(), (QStringList{
                                   "Oda durumunu TEMİZ olarak değiştirmek istiyor musunuz?",
                                   "Oda durumunu KİRLİ olarak değiştirmek istiyor musunuz?",
                                   "Oda durumunu ARIZALI olarak değiştirmek istiyor musunuz?",
                                   "Oda durumunu PERSONEL olarak değiştirmek istiyor musunuz?",
                                   "Oda durumunu BLOKE olarak değiştirmek istiyor musunuz?",
                                   "Oda durumunu SATIŞA KAPALI olarak değiştirmek istiyor musunuz?",
                                   "Oda durumunu RAHATSIZ ETMEYİN olarak değiştirmek istiyor musunuz?",
                               }));
    }

    void roomDefinitions_data()
    {
        QTest::addColumn<QString>("change"); // "Ekle" or "Sil"
        QTest::addColumn<bool>("confirm");   // "Tamam" or "İptal"
        QTest::newRow("Ekle, İptal") << "Ekle" << false;
        QTest::newRow("Sil, İptal") << "Sil" << false;
        QTest::newRow("Ekle, Tamam") << "Ekle" << true;
        QTest::newRow("Sil, Tamam") << "Sil" << true;
    }
    void roomDefinitions()
    {
        QFETCH(QString, change);
        QFETCH(bool, confirm);
        // rooms is the committed count, and lastRoom the highest id that Sil is expected to
        // remove.
        const int rooms = committedInt(QStringLiteral("select count(*) from oda"));
        const int lastRoom = committedInt(QStringLiteral("select max(id) from oda"));
        int touched = 0;
        QString footer;
        // The stub works the real definitions window on Tbl_Oda_Tanim and records the row it
        // touched.
        board->dialogs().roomDefinitions = [&](QWidget *parent) {
            TFrm_Oda_Tanimlari w(parent);
            w.show();
            Dataset *oda = dm->Tbl_Oda_Tanim;
            if (change == QLatin1String("Ekle")) {
                w.odaEkle();
                touched = oda->value("ID").toInt();
            } else {
                // The dataset's last row is expected to be the highest id; this is checked below.
                QVERIFY(oda->last());
                touched = oda->value("ID").toInt();
                w.odaSil();
            }
            // The footer is read before Tamam or İptal, so it counts the pending change; with 40
            // rooms, Ekle shows "Kayıt Sayısı : 41".
            footer = w.grid()->summaryText(QStringLiteral("ODANO"));
            if (confirm)
                w.tamam();
            else
                w.iptal();
        };
        board->odaTanimla();

        const int delta = change == QLatin1String("Ekle") ? 1 : -1;
        QCOMPARE(footer, QStringLiteral("Kayıt Sayısı : %1").arg(rooms + delta));
        if (change == QLatin1String("Sil")) {
            QCOMPARE(touched, lastRoom);
            // A deletion asks for confirmation first.
            QCOMPARE(log->texts(), QStringList{QStringLiteral("Seçili oda tanımını silmek istiyor musunuz?")});
        }
        const int after = confirm ? rooms + delta : rooms;
        QCOMPARE(committedInt(QStringLiteral("select count(*) from oda")), after);
        // The card count and the OP_ODA total follow the committed count.
        QCOMPARE(board->cards()->count(), after);
        QCOMPARE(board->totalText(QStringLiteral("OP_ODA")), QString::number(after));
        if (change == QLatin1String("Ekle") && confirm) {
            // Stored as typed: nothing.
            const QVariantList r =
                fb::queryRow(dm->Tr2, QStringLiteral("select odano, yatak from oda where id=?"), {touched});
            QVERIFY(r.value(0).isNull() && r.value(1).isNull());
        }
    }

    // The desk tools open windows of their own: each entry is disabled until something listens
    // to its request, never silent.
    void deskToolsFollowTheirListeners()
    {
        QAction *takvim = board->action(QStringLiteral("Takvim"));
        QAction *kara = board->action(QStringLiteral("Kara Listeye Ekle"));
        QVERIFY(takvim && kara);
        // Both entries start disabled while nothing is connected to their signals.
        QVERIFY(!takvim->isEnabled());
        QVERIFY(!kara->isEnabled());
        int asked = 0;
        const auto listener = connect(board.get(), &RoomBoard::takvimRequested, this, [&] { ++asked; });
        // QTRY waits because the entry may be enabled later, from the event loop.
        QTRY_VERIFY(takvim->isEnabled());
        // Connecting to the calendar signal leaves the watch-list entry disabled.
        QVERIFY(!kara->isEnabled());
        takvim->trigger();
        QCOMPARE(asked, 1);
        disconnect(listener);
        // Disconnecting the listener disables the entry again.
        QTRY_VERIFY(!takvim->isEnabled());
    }

    void mainWindowPage()
    {
        TFRMANAFORM w;
        // The room board is looked up as a child of the rooms page once the stays pages are wired.
        wireStays(&w);
        auto *page = w.page(TFRMANAFORM::PageOdalar)->findChild<RoomBoard *>();
        QVERIFY(page);
        // A tick under a fixed clock sets the board's time and date texts, in hh:mm:ss and
        // dd.MM.yyyy form.
        Clock::setFixed(QDateTime(QDate(2018, 7, 19), QTime(8, 5, 9)));
        emit w.tick();
        Clock::setFixed(QDateTime());
        QCOMPARE(page->timeText(), QStringLiteral("08:05:09"));
        QCOMPARE(page->dateText(), QStringLiteral("19.07.2018"));
        w.odaDurum();
        const int rooms = committedInt(QStringLiteral("select count(*) from oda"));
        QCOMPARE(page->cards()->count(), rooms);

        // "Oda Tanımları" of the "Tanımlar" menu reads the board again only while it is shown.
        fb::exec(dm->Transaction, QStringLiteral("insert into oda (odano, yatak) values ('999', 1)"));
        dm->Transaction.commitRetaining();
        QAction *menu = w.command(TFRMANAFORM::Command::OdaTanimlari);
        QVERIFY(menu->isEnabled());
        // Queued before each trigger, so it cancels the definitions window the trigger opens.
        auto closeRoomDefinitions = [] {
            QTimer::singleShot(0, [] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<TFrm_Oda_Tanimlari *>(top)) d->iptal();
            });
        };
        // With another page shown, the menu leaves the board's card count unchanged.
        w.showPage(TFRMANAFORM::PageCikis);
        closeRoomDefinitions();
        menu->trigger();
        QCOMPARE(page->cards()->count(), rooms);
        // With the rooms page shown, the same menu command reads the board again and adds the new
        // card.
        w.showPage(TFRMANAFORM::PageOdalar);
        closeRoomDefinitions();
        menu->trigger();
        QCOMPARE(page->cards()->count(), rooms + 1);
    }
};

// QTEST_MAIN supplies main() and the QApplication the widgets need.
QTEST_MAIN(TestRoomBoard)
#include "test_roomboard.moc"
