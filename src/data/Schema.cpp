/*
 * Reads the built-in data definition scripts from the Qt resource tree under :/schema/ as UTF-8
 * text, one function per script.
 */
#include "data/Schema.h"

#include <QFile>

static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace {
QString read(const QString &name)
{
    // The function-local static runs Q_INIT_RESOURCE exactly once, on the first read, before any
    // file is opened.
    static const bool ready = (initSchemaResources(), true);
    (void)ready;
    QFile f(QStringLiteral(":/schema/") + name);
    // A resource that cannot be opened gives an empty string, not an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
} // namespace

namespace Schema {
QString guestScript() { return read(QStringLiteral("guest.sql")); }
QString registryScript() { return read(QStringLiteral("registry.sql")); }
QString demoScript() { return read(QStringLiteral("demo.sql")); }
QString provincesScript() { return read(QStringLiteral("provinces.sql")); }
QString benchFillScript() { return read(QStringLiteral("bench_fill.sql")); }
} // namespace Schema
