/*
 * Reads and writes the desk's nationality code overrides in the [UYRUK] section of
 * Uyruk_Kodlari.ini. load lays each key of that section onto the built-in table, with values
 * trimmed and upper-cased. save rewrites only that section from the overrides and keeps the file's
 * other sections.
 */
#include "app/NationalityMapping.h"

#include <QDir>

#include "app/IniFile.h"
#include "app/Installation.h"

namespace NationalityMapping {
namespace {
const QString kSection = QStringLiteral("UYRUK");
}

QString path(const Installation &installation)
{
    return QDir(installation.settingsFolder()).filePath(QStringLiteral("Uyruk_Kodlari.ini"));
}

NationalityCodes load(const Installation &installation)
{
    NationalityCodes codes;
    IniFile ini(path(installation));
    if (!ini.load()) return codes;
    for (const QString &key : ini.keys(kSection)) codes.set(key, ini.value(kSection, key).trimmed().toUpper());
    return codes;
}

bool save(const Installation &installation, const NationalityCodes &codes, QString *error)
{
    IniFile ini(path(installation));
    ini.load();
    // Old keys are removed first, so an override dropped from codes also leaves the file.
    for (const QString &key : ini.keys(kSection)) ini.remove(kSection, key);
    QStringList keys = codes.overrides().keys();
    // Sorted keys give the same file order whatever order overrides() returns them in.
    keys.sort();
    for (const QString &key : keys) ini.setValue(kSection, key, codes.overrides().value(key));
    // The settings folder is made before saving, so that the file can be written even when Ayarlar
    // is missing.
    if (!QDir().mkpath(installation.settingsFolder())) {
        if (error)
            *error = QStringLiteral("Ayarlar klasörü oluşturulamadı: %1")
                         .arg(QDir::toNativeSeparators(installation.settingsFolder()));
        return false;
    }
    QString reason;
    if (ini.save(&reason)) return true;
    if (error)
        *error =
            QStringLiteral("Uyruk kodları kaydedilemedi: %1\n%2").arg(QDir::toNativeSeparators(ini.path()), reason);
    return false;
}

} // namespace NationalityMapping
