#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include "data/Backup.h"
#include "data/fb/Attachment.h"

class Installation;
namespace fb {
class Error;
}

// The installation's backups: which databases, where, how many are kept, and when the daily
// one is due.
namespace Backups {

// Db_Ayar.ini [YEDEK]: "Klasor" (empty: Veri/Yedek of the installation folder, on this machine
// even when the databases are on a server), "Gunluk" (daily backups kept, 14) and "Aylik"
// (monthly ones kept, 12).
struct Settings {
    QString folder;
    int daily = 14;
    int monthly = 12;
};
Settings settings(const Installation &inst);

// A database to back up: each company's guest database (named by its DATA_YOL) and the
// registry ("FIRMA").
struct Database {
    QString firma; // the company code; empty for the registry
    QString dataYol;
    fb::ConnectionParams params;
    bool guest = true;
};
// The registry and every company's guest database, or only the named company's (no registry).
// Empty with *error set when the registry cannot be read or the company is not found.
QList<Database> databases(const Installation &inst, const QString &firma, QString *error);
Database registry(const Installation &inst);

// The daily backup is due when the folder holds none of the database made in the last day.
bool dailyDue(const Settings &s, const QString &dataYol, const QDateTime &now);

// Backs the database up into the folder; in the daily folder, the backups past the kept
// number are removed afterwards (never the one just made).
Backup::Result run(const Database &db, const QString &folder, const Settings &s, const QDateTime &at,
                   const Backup::Progress &progress = {});

// Where a backup of the company's database is restored before it replaces anything:
// <DATA_YOL>_geri_<stamp> in the database folder.
QString restoreTarget(const Installation &inst, const QString &dataYol, const QDateTime &at);
// Makes a restored file the company's database, keeping the current one as
// <DATA_YOL>_eski_<stamp>.Fdb beside it; only for database files of this machine, with no
// attachment on them. The empty text on success (*kept names the old file), else why not, with
// both files as they were.
QString replaceDatabase(const Installation &inst, const QString &dataYol, const QString &restored, const QDateTime &at,
                        QString *kept = nullptr);

// The message for a backup refused because a desk program on this machine holds the embedded
// database; empty when the error means something else.
QString openOnDesk(const QString &errorText, const Database &db);
// What a failed backup of the database is told with: openOnDesk's message when it applies, else
// the error text itself.
QString failureText(const QString &errorText, const Database &db);

} // namespace Backups
