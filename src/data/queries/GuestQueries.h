#pragma once
#include <QString>

// The statements that screens, jobs and the bench run on a company's guest database, each
// written once. A screen points a shared dataset at one of these by name; the bench times the
// same texts the desk runs.
namespace Queries {

// One stay by its key (:p1).
const QString &guestById();
// The stays of one room number that are in house (:oda), for a whole room's check-out.
const QString &inHouseByRoomNumber();
// Today's arrivals still in house and today's departures (:bugun, the desk's date); each
// condition is the leading part of an index on KIMLIK.
const QString &arrivalsOn();
const QString &departuresOn();
// A stay's state and room (?), and the guests in house in a room (?).
const QString &stayStateAndRoom();
const QString &inHouseCountOfRoom();

// The rooms with their occupancy and state, by room number; optionally only rooms with a free bed.
const QString &roomStates();
const QString &roomStatesWithFreeBeds();
// A room's bed count, locked for the saving transaction (?).
const QString &lockRoomBeds();
// The room definitions in the order they were made.
const QString &roomDefinitions();

// The persons of the notification file being prepared, in the order they were selected.
const QString &notificationRows();
const QString &clearNotificationRows();
// The facility settings row.
const QString &facilitySettings();

// Two search texts (?, ?) upper-cased as the guest search upper-cases what the clerk typed.
const QString &raisedSearchTexts();
// How many stays a name trigram (field ?, trigram ?) has entries for, counted up to 2,000.
const QString &nameTrigramEntries();

} // namespace Queries
