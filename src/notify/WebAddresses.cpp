#include "notify/WebAddresses.h"

#include "app/IniFile.h"
#include "app/Installation.h"

namespace WebAddresses {
namespace {
QString setting(const QString &key, const QString &fallback)
{
    IniFile ini(Installation::current().dbSettingsPath());
    ini.load();
    const QString value = ini.value(QStringLiteral("WEB"), key).trimmed();
    return value.isEmpty() ? fallback : value;
}
} // namespace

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
