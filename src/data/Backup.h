#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "data/fb/Attachment.h"

// Backups of one database in gbak's format, made online through the engine's service manager,
// and their restore into a new file.
namespace Backup {

// "<DATA_YOL>_<YYYY-MM-DD_HHMMSS>.fbk"
QString fileName(const QString &dataYol, const QDateTime &at);

// The backups of a folder (of one database, or of all when dataYol is empty), newest first.
struct Found {
    QString path;
    QString dataYol;
    QDateTime at;
};
QList<Found> find(const QString &folder, const QString &dataYol = {});

// Bytes written or read so far; false cancels.
using Progress = std::function<bool(qint64 bytes)>;

struct Result {
    bool ok = false;
    bool cancelled = false;
    QString path;  // the backup made, or the file restored
    QString error; // why not, in Turkish, naming the file
    qint64 bytes = 0;
    int guests = -1; // restore: the guests of the restored database
};

// Backs up the database into the folder (made when missing) as fileName(dataYol, at). The backup
// is written under a temporary name and renamed when complete, so a failure leaves no partial
// file and every earlier backup as it was.
Result backupDatabase(const fb::ConnectionParams &database, const QString &dataYol, const QString &folder,
                      const QDateTime &at, const Progress &progress = {});

// Restores a backup into a new database file (newDatabase.database must not exist), then opens
// it and, when countGuests, counts the guests in it. A failed or cancelled restore leaves no file.
Result restore(const QString &backupFile, const fb::ConnectionParams &newDatabase, bool countGuests,
               const Progress &progress = {});

// The backups to delete so that the newest one of each of the last `daily` days and the newest
// one of each of the last `monthly` months stay (each database on its own).
QStringList expired(const QList<Found> &backups, int daily, int monthly);

} // namespace Backup
