/*
 * Builds web addresses from host settings fetched through a reader function kept in a
 * function-local static; every host lookup calls the reader anew and falls back to the default
 * when no reader is set or it returns blank text.
 */
#include "notify/WebAddresses.h"

namespace WebAddresses {
namespace {
std::function<QString(const QString &)> &reader()
{
    static std::function<QString(const QString &)> r;
    return r;
}

QString setting(const QString &key, const QString &fallback)
{
    const QString value = reader() ? reader()(key).trimmed() : QString();
    return value.isEmpty() ? fallback : value;
}
} // namespace

void setSettingsReader(std::function<QString(const QString &key)> r) { reader() = std::move(r); }

QString registryHost() { return setting(QStringLiteral("Nufus Sorgu Adresi"), defaultRegistryHost); }
QString policeHost() { return setting(QStringLiteral("Emniyet Adresi"), defaultPoliceHost); }

QUrl page(const QString &host, const QString &path)
{
    QString h = host;
    while (h.endsWith(QLatin1Char('/'))) h.chop(1);
    return QUrl(h + path);
}

QUrl policeDownloadPage() { return page(policeHost(), QStringLiteral("/kimbildefault.asp")); }
} // namespace WebAddresses
