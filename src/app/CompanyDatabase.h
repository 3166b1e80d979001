#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class Installation;

// The guest database of a new company: a copy of the installation's template.
namespace CompanyDatabase {

// The base name (DATA_YOL) for a company added at `at`: the year, then hours, minutes and
// seconds, joined by "_" (2014_09_05_07).
QString baseName(const QDateTime &at);

struct Result {
    QString dataYol; // the base name given to the new file
    QString path;    // the new file
    QString error;   // why no file was made; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Copies the template to a name that is free: the base name, or - when a file of that name
// exists or `taken` says a company already holds it - the base name with "_2", "_3" ...
// An existing file is never replaced.
Result create(const Installation &inst, const QDateTime &at, const std::function<bool(const QString &)> &taken);

} // namespace CompanyDatabase
