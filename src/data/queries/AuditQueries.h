#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "data/queries/ListQueries.h"

// The log of every change to the guest table (ISLEM_GECMISI), written by the table's triggers.
namespace AuditQueries {

// The schema step that makes the log, its triggers on KIMLIK and the guard that keeps it
// unchanged.
QString upgradeScript();

// Puts the signed-in user's name and the desk's name into the attachment's session, where the
// triggers read them.
extern const QString kSetSession;

// The viewer's rows, newest first. Empty texts and invalid dates narrow nothing; `guest` is a
// registration number or a part of a guest's name.
struct Filter {
    QString guest;
    QDate from, to;
    QString user;
    QString operation; // the stored code (KAYIT, DUZELTME, CIKIS, SILME)
};
ListQueries::Query entries(const Filter &filter);
// The user names found in the log, for the viewer's user list.
extern const QString kUsers;

// Switches the guest table's log triggers off or on (the bench compares a save without them).
QStringList setTriggersActive(bool active);

} // namespace AuditQueries
