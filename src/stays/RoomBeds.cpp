#include "stays/RoomBeds.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/queries/GuestQueries.h"

namespace RoomBeds {

namespace {

// A desk saving stays holds a room's lock only from its check to its commit. A longer hold (the
// room's state being edited on that desk) ends in the engine's conflict error.
constexpr int kLockWaitMs = 3000;

QVector<QVariant> lockRoom(fb::Transaction &tr, int roomId)
{
    QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        try {
            return fb::queryRow(tr, Queries::lockRoomBeds(), {roomId});
        } catch (const fb::Error &e) {
            if (!e.isLockConflict() || deadline.hasExpired()) throw;
        }
        QThread::msleep(50);
    }
}

} // namespace

QList<int> roomsTaken(fb::Transaction &tr, fb::Transaction &committedView, const QList<qint64> &stayIds)
{
    const QString &sql = Queries::stayStateAndRoom();
    QList<int> rooms;
    for (qint64 id : stayIds) {
        const QVector<QVariant> now = fb::queryRow(tr, sql, {id});
        if (now.isEmpty() || now.at(0).toInt() != 0 || now.at(1).isNull()) continue;
        const int room = now.at(1).toInt();
        const QVector<QVariant> before = fb::queryRow(committedView, sql, {id});
        if (!before.isEmpty() && !before.at(0).isNull() && before.at(0).toInt() == 0 && !before.at(1).isNull() &&
            before.at(1).toInt() == room)
            continue; // already had its bed there
        if (!rooms.contains(room)) rooms.append(room);
    }
    return rooms;
}

int overfilledRoom(fb::Transaction &tr, QList<int> roomIds)
{
    if (roomIds.isEmpty()) return 0;
    // One order on every desk.
    std::sort(roomIds.begin(), roomIds.end());
    fb::exec(tr, QStringLiteral("SAVEPOINT ODA_YATAK"));
    try {
        for (int room : std::as_const(roomIds)) {
            const QVector<QVariant> beds = lockRoom(tr, room);
            if (beds.isEmpty()) continue;
            const int guests = fb::queryValue(tr, Queries::inHouseCountOfRoom(), {room}).toInt();
            if (guests > beds.at(0).toInt()) {
                fb::exec(tr, QStringLiteral("ROLLBACK TO SAVEPOINT ODA_YATAK"));
                return room;
            }
        }
    } catch (...) {
        fb::exec(tr, QStringLiteral("ROLLBACK TO SAVEPOINT ODA_YATAK"));
        throw;
    }
    fb::exec(tr, QStringLiteral("RELEASE SAVEPOINT ODA_YATAK"));
    return 0;
}

} // namespace RoomBeds
