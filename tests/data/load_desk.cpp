// One desk of the load test: a process that works on the shared database through the
// program's dataset layer and the steps the screens take (registration with the free-bed
// check, correction, check-out of one guest or a whole room all or nothing, deletion, the
// notification file), reporting every committed result, conflict and retry on its log.
//   load_desk ROOT DATABASE DESK OPERATIONS LOG FOLDER
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include "app/Installation.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "data/EngineFault.h"
#include "data/fb/Statement.h"
#include "data/queries/GuestQueries.h"
#include "notify/NotificationJob.h"
#include "stays/RoomBeds.h"

namespace {

struct Desk {
    TFrm_DataModule *dm;
    int number;
    QRandomGenerator random;
    QTextStream log;
    int conflicts = 0, retries = 0;
    QDate day = Clock::today();

    // Runs one operation; a conflict with another desk is reported (logged), everything of the
    // attempt rolled back, and the operation tried again.
    void attempt(const std::function<void()> &operation)
    {
        // Runs the operation until it returns. A conflict is a RowConflict, or an engine fault of
        // kind HeldElsewhere or ChangedElsewhere. tries counts failures, so one operation gets at
        // most 201 attempts.
        for (int tries = 0;; ++tries) {
            try {
                operation();
                return;
            } catch (const fb::Error &e) {
                const auto kind = EngineFault::kindOf(e);
                const bool conflict = dynamic_cast<const RowConflict *>(&e) ||
                                      kind == EngineFault::Kind::HeldElsewhere ||
                                      kind == EngineFault::Kind::ChangedElsewhere;
                // Any pending insert or edit on the two datasets the operations use is cancelled,
                // so the next attempt starts from Browse instead of tripping over a half-made row.
                for (Dataset *d : {dm->Tbl_Kimlik, dm->Tbl_Oda_Cikis})
                    if (d->state() != Dataset::State::Browse && d->isOpen()) d->cancel();
                // This undoes whatever the failed attempt wrote since its last commit. Work that
                // was committed before the fault stays.
                dm->Transaction.rollbackRetaining();
                // Any other fault, or a conflict still failing after 200 retries, goes up to main,
                // which logs an E line and exits 1.
                if (!conflict || tries >= 200) throw;
                ++conflicts;
                ++retries;
                // bounded(1, 15) excludes its upper end, so the pause is 1 to 14 ms. Desks that
                // collided then try again at different moments.
                QThread::msleep(random.bounded(1, 15));
            }
        }
    }

    // Tbl_Kimlik is shared by every operation of this desk, so each call replaces its select text
    // and parameter. Registration opens it with id 0 only to insert a new row.
    Dataset &guest(qint64 id)
    {
        Dataset &k = *dm->Tbl_Kimlik;
        k.setSelectSql(Queries::guestById());
        k.setParam(QStringLiteral("p1"), id);
        k.open();
        return k;
    }
    // Runs the query on the desk's main transaction with positional parameters and returns the
    // first column of every row.
    QList<qint64> ids(const QString &sql, const QVariantList &params = {})
    {
        QList<qint64> out;
        fb::Statement s(dm->Transaction, sql);
        for (int i = 0; i < params.size(); ++i) s.setParam(i, params.at(i));
        s.open();
        QVector<QVariant> row;
        while (s.fetch(row)) out << row.value(0).toLongLong();
        return out;
    }
    // An empty list gives 0. checkOut and deletion treat 0 as nothing to do.
    qint64 pick(const QList<qint64> &list) { return list.isEmpty() ? 0 : list.at(random.bounded(int(list.size()))); }

    void registration(int op)
    {
        // Room r stands for ODA_ID 900 + r and ODANO "Y" + r. For example, r = 3 gives 903 and
        // "Y3".
        const int room = random.bounded(1, 7);
        // Arrival falls one day before, on, or one day after the desk's day.
        const QDate arrival = day.addDays(random.bounded(-1, 2));
        attempt([&] {
            Dataset &k = guest(0);
            k.insert();
            k.setValue(QStringLiteral("ADI"), QStringLiteral("YUK"));
            k.setValue(QStringLiteral("SOYADI"), QStringLiteral("D%1N%2").arg(number).arg(op));
            k.setValue(QStringLiteral("ODA_ID"), 900 + room);
            k.setValue(QStringLiteral("ODANO"), QStringLiteral("Y%1").arg(room));
            k.setValue(QStringLiteral("DURUMU"), 0);
            k.setValue(QStringLiteral("GELISTARIHI"), arrival);
            k.post();
            const qint64 id = k.value(QStringLiteral("ID")).toLongLong();
            // The free-bed check runs after the post, so the new guest counts among the occupants.
            // An overfilled room rolls the registration back and logs an F line.
            const QList<int> rooms = RoomBeds::roomsTaken(dm->Transaction, dm->Tr2, {id});
            if (RoomBeds::overfilledRoom(dm->Transaction, rooms) != 0) {
                dm->Transaction.rollbackRetaining(); // "Boş Yatak Yok !"
                log << "F " << room << '\n';
                return;
            }
            dm->Transaction.commitRetaining();
            log << "R " << id << '\n';
        });
    }
    void leave(Dataset &d)
    {
        // The departure date is never before arrival. A guest arriving tomorrow leaves tomorrow,
        // not today.
        const QDate arrival = d.value(QStringLiteral("GELISTARIHI")).toDate();
        d.edit();
        d.setValue(QStringLiteral("DURUMU"), 1);
        d.setValue(QStringLiteral("AYRILISTARIHI"), std::max(arrival, day));
        d.post();
    }
    void checkOut()
    {
        attempt([&] {
            const qint64 id = pick(ids(QStringLiteral("select id from kimlik where adi='YUK' and durumu=0")));
            if (!id) return;
            Dataset &k = guest(id);
            // The guest may have been checked out or deleted by another desk between the id query
            // and this read.
            if (k.isEmpty() || k.integer(QStringLiteral("DURUMU")) != 0) return; // gone meanwhile
            leave(k);
            dm->Transaction.commitRetaining();
            log << "O " << id << '\n';
        });
    }
    void checkOutRoom()
    {
        // The room is drawn outside attempt, so every retry checks out the same room.
        const QString room = QStringLiteral("Y%1").arg(random.bounded(1, 7));
        attempt([&] {
            Dataset &r = *dm->Tbl_Oda_Cikis;
            r.setSelectSql(Queries::inHouseByRoomNumber());
            r.setParam(QStringLiteral("oda"), room);
            r.open();
            QStringList left;
            // All departures of the room sit inside one savepoint. If any leave throws, attempt
            // rolls back the whole transaction, so the room is left all at once or not at all.
            fb::exec(dm->Transaction, QStringLiteral("SAVEPOINT AYRILMA"));
            for (r.first(); !r.eof(); r.next()) {
                leave(r);
                left << r.text(QStringLiteral("ID"));
            }
            fb::exec(dm->Transaction, QStringLiteral("RELEASE SAVEPOINT AYRILMA"));
            dm->Transaction.commitRetaining();
            if (!left.isEmpty()) log << "W " << left.join(QLatin1Char(',')) << '\n';
        });
    }
    void correction()
    {
        attempt([&] {
            // Every desk edits the same ORTAK rows. Each committed correction adds exactly one to
            // ISLEMNO and logs a C line. A lost update would show as fewer increments than C
            // lines.
            const qint64 id = pick(ids(QStringLiteral("select id from kimlik where adi='ORTAK'")));
            Dataset &k = guest(id);
            k.edit();
            k.setValue(QStringLiteral("ISLEMNO"), k.integer(QStringLiteral("ISLEMNO")) + 1);
            k.setValue(QStringLiteral("MESLEGI"), QStringLiteral("Masa %1").arg(number));
            k.post(); // a change made meanwhile on another desk is a conflict: read again, add again
            dm->Transaction.commitRetaining();
            log << "C " << id << '\n';
        });
    }
    void deletion()
    {
        attempt([&] {
            // Only test guests that have already checked out are deleted.
            const qint64 id = pick(ids(QStringLiteral("select id from kimlik where adi='YUK' and durumu=1")));
            if (!id) return;
            Dataset &k = guest(id);
            if (k.isEmpty()) return;
            k.remove();
            dm->Transaction.commitRetaining();
            log << "D " << id << '\n';
        });
    }
    bool notification(const QString &folder)
    {
        // Notification runs on Tr1, not on the desk's main transaction, and commits there. A
        // failure is logged as E and makes main stop.
        NotificationJob job(dm->Tr1);
        const NotificationJobResult r = job.run(day, QStringLiteral("12345"), folder);
        dm->Tr1.commitRetaining();
        if (!r.ok) log << "E " << r.error.simplified() << '\n';
        return r.ok;
    }
};

} // namespace

int main(int argc, char **argv)
{
    prepareEmbeddedEngine();
    QCoreApplication app(argc, argv);
    Decimal::registerType();
    // Fewer than six arguments, or a log file that cannot be opened, ends with exit 2.
    if (argc < 7) return 2;
    const QString root = QString::fromLocal8Bit(argv[1]), database = QString::fromLocal8Bit(argv[2]);
    const int number = QString::fromLocal8Bit(argv[3]).toInt(), operations = QString::fromLocal8Bit(argv[4]).toInt();
    QFile logFile(QString::fromLocal8Bit(argv[5]));
    const QString folder = QString::fromLocal8Bit(argv[6]);
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    Installation::setCurrent(root);
    DataModules::create(&app);
    // The seed depends only on the desk number. Desks draw different sequences, and a rerun with
    // the same number repeats them.
    Desk desk{DataModules::guest(), number, QRandomGenerator(quint32(number * 7919)), QTextStream(&logFile)};
    try {
        desk.dm->connectTo(Installation(root).connection(database));
        for (int op = 1; op <= operations; ++op) {
            // Dice 0–39 register, 40–59 correct, 60–77 check out one guest, 78–87 check out a
            // room, 88–99 delete. That is 40, 20, 18, 10 and 12 percent.
            const int dice = int(desk.random.bounded(100));
            if (dice < 40)
                desk.registration(op);
            else if (dice < 60)
                desk.correction();
            else if (dice < 78)
                desk.checkOut();
            else if (dice < 88)
                desk.checkOutRoom();
            else
                desk.deletion();
            // Every 50th operation writes the notification file. With 120 operations, that happens
            // after operations 50 and 100.
            if (op % 50 == 0 && !desk.notification(folder)) return 1;
        }
    } catch (const std::exception &e) {
        desk.log << "E " << EngineFault::describe(e).simplified() << '\n';
        return 1;
    }
    // The closing S line gives the operation count, the conflicts and the retries. attempt raises
    // the last two together, so they are equal.
    desk.log << "S " << operations << ' ' << desk.conflicts << ' ' << desk.retries << '\n';
    desk.log.flush();
    DataModules::destroy();
    return 0;
}
