#pragma once
#include <QList>

namespace fb {
class Transaction;
}

// Free beds judged where stays are saved, not from the room board's last read: two desks may
// each have seen the same last bed.
namespace RoomBeds {

// The rooms that the given stays take a bed in as `tr` sees them (its own pending work
// included) and did not take one in as committed (`committedView`): new stays, stays moved to
// another room, stays back in house.
QList<int> roomsTaken(fb::Transaction &tr, fb::Transaction &committedView, const QList<qint64> &stayIds);

// Locks each room's row in `tr`, so that desks saving guests into the same room take turns,
// then counts the room's guests in house as `tr` sees them. Returns the first room that holds
// more guests than beds, with its lock given back; 0 when every room has its beds, locked until
// `tr` ends (the caller commits at once). A room being saved on another desk is waited for a
// moment; a room no longer defined is not judged.
int overfilledRoom(fb::Transaction &tr, QList<int> roomIds);

} // namespace RoomBeds
