/*
 * Makes a new company's database by copying the installation's template file to the first free
 * name built from a timestamp. create first checks that the template can be opened. It then tries
 * the base name and numbered variants, skipping a name when a file exists under any of three
 * extension spellings or when the caller's taken callback claims it.
 */
#include "app/CompanyDatabase.h"

#include <QFile>
#include <QFileInfo>

#include "app/Installation.h"

namespace CompanyDatabase {

QString baseName(const QDateTime &at)
{
    // The year is zero-padded to four digits and followed by HH_mm_ss; month and day are not part
    // of the name.
    return QStringLiteral("%1_%2").arg(at.date().year(), 4, 10, QLatin1Char('0')).arg(at.time().toString(u"HH_mm_ss"));
}

namespace {
// A file of the name in any letter case of its extension counts as taken.
bool fileExists(const Installation &inst, const QString &dataYol)
{
    const QString path = inst.guestDatabasePath(dataYol);
    // Strips the last four characters, the length of ".Fdb", from the path.
    const QString stem = path.left(path.size() - QStringLiteral(".Fdb").size());
    for (const QString &ext : {QStringLiteral(".Fdb"), QStringLiteral(".FDB"), QStringLiteral(".fdb")})
        if (QFileInfo::exists(stem + ext)) return true;
    return false;
}
} // namespace

Result create(const Installation &inst, const QDateTime &at, const std::function<bool(const QString &)> &taken)
{
    Result r;
    const QString source = inst.templatePath();
    QFile templ(source);
    if (!templ.exists()) {
        r.error = QStringLiteral("Boş veri tabanı bulunamadı: %1").arg(source);
        return r;
    }
    if (!templ.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Boş veri tabanı okunamadı: %1 (%2)").arg(source, templ.errorString());
        return r;
    }
    templ.close();
    const QString base = baseName(at);
    // At most 999 names are tried: the base, then base_2 up to base_999.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(n);
        if (fileExists(inst, name) || (taken && taken(name))) continue;
        const QString target = inst.guestDatabasePath(name);
        // copy() never replaces a file: one made meanwhile (on another desk) makes it fail.
        QFile copy(source);
        if (copy.copy(target)) {
            r.dataYol = name;
            r.path = target;
            return r;
        }
        // A failed copy with the target now present means the name was taken in the meantime, so
        // the next name is tried; any other failure is reported at once.
        if (QFileInfo::exists(target)) continue;
        r.error =
            QStringLiteral("Boş veri tabanı kopyalanamadı: %1 -> %2 (%3)").arg(source, target, copy.errorString());
        return r;
    }
    r.error = QStringLiteral("Yeni veri tabanı için boş bir ad bulunamadı: %1").arg(base);
    return r;
}

} // namespace CompanyDatabase
