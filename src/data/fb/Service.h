#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

#include "data/fb/Attachment.h"

// The engine's service manager, for online backups and restores in gbak's format. The service
// manager is the server's that holds the database ("host[/port]:path"), or the embedded
// engine's for a local path; either way the backup data travels through this process, so a
// backup of a server's database lands in a folder of this machine.
namespace fb::Service {

// Splits a database name into the service manager to ask and the path it knows the file by.
struct Target {
    QString serviceManager; // "service_mgr" or "host[/port]:service_mgr"
    QString path;
};
Target targetOf(const QString &database);

// Receives the backup as it is made; false stops it (the backup is then incomplete).
using Sink = std::function<bool(const QByteArray &chunk)>;
// Backs up the database while others keep working in it. Throws fb::Error on an engine error;
// returns false when the sink stopped it.
bool backup(const ConnectionParams &database, const Sink &sink);

// Gives up to `max` bytes of the backup (an empty array at its end); a null QByteArray stops.
using Source = std::function<QByteArray(qint64 max)>;
// Restores a backup into a new database file (never over an existing one). Throws fb::Error
// on an engine error; returns false when the source stopped it.
bool restore(const ConnectionParams &newDatabase, const Source &source);

} // namespace fb::Service
