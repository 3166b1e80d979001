/*
 * Reads the backup settings from the installation's database settings file and lists the databases
 * to back up from the registry's company table. It also fills in the installation's paths around
 * Backup's helpers. run prunes old backups only in the configured folder. replaceDatabase swaps
 * files by renaming and undoes the first rename if the second fails. failureText turns the
 * engine's lock errors into a message about a desk holding the file.
 */
#include "app/Backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/IniFile.h"
#include "app/Installation.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace Backups {

namespace {
const QString kSection = QStringLiteral("YEDEK");

int number(const IniFile &ini, const QString &key, int fallback)
{
    bool ok = false;
    const int n = ini.value(kSection, key).trimmed().toInt(&ok);
    // A value that does not parse, or is negative, falls back to the default; 0 is taken as given.
    return ok && n >= 0 ? n : fallback;
}
} // namespace

Settings settings(const Installation &inst)
{
    IniFile ini(inst.dbSettingsPath());
    ini.load();
    Settings s;
    s.folder = ini.value(kSection, QStringLiteral("Klasor")).trimmed();
    // An empty Klasor gives the Yedek subfolder of the installation's default data folder.
    if (s.folder.isEmpty()) s.folder = QDir(inst.defaultDataFolder()).filePath(QStringLiteral("Yedek"));
    s.daily = number(ini, QStringLiteral("Gunluk"), s.daily);
    s.monthly = number(ini, QStringLiteral("Aylik"), s.monthly);
    return s;
}

Database registry(const Installation &inst)
{
    Database d;
    d.dataYol = QStringLiteral("FIRMA");
    d.params = inst.connection(inst.registryPath());
    d.guest = false;
    return d;
}

QList<Database> databases(const Installation &inst, const QString &firma, QString *error)
{
    QList<Database> out;
    // The registry is listed first, and only when no company is named.
    if (firma.isEmpty()) out << registry(inst);
    fb::Attachment reg;
    reg.attach(inst.connection(inst.registryPath()));
    fb::Transaction tr(reg);
    fb::Statement s(tr, QStringLiteral("select firma_kodu, data_yol from firma_tanim order by id"));
    s.open();
    QVector<QVariant> row;
    bool found = false;
    while (s.fetch(row)) {
        const QString code = row[0].toString(), dataYol = row[1].toString().trimmed();
        // A named company must match the code exactly; the code is not trimmed, so surrounding
        // spaces make it differ.
        if (!firma.isEmpty() && code != firma) continue;
        found = true;
        // A company without a DATA_YOL counts as found but adds nothing, so a named company can
        // give an empty list with no error.
        if (dataYol.isEmpty()) continue;
        Database d;
        d.firma = code;
        d.dataYol = dataYol;
        d.params = inst.connection(inst.guestDatabasePath(dataYol));
        out << d;
    }
    s.closeCursor();
    tr.commit();
    reg.detach();
    // An unknown company code gives an empty list; the registry was not added, because a company
    // was named.
    if (!firma.isEmpty() && !found) {
        if (error) *error = QStringLiteral("Firma bulunamadı: %1").arg(firma);
        return {};
    }
    return out;
}

bool dailyDue(const Settings &s, const QString &dataYol, const QDateTime &now)
{
    const QList<Backup::Found> found = Backup::find(s.folder, dataYol);
    // Due when there is no backup, or when the first one find returns is at least 86400 seconds
    // old. A backup made at 08:00 makes the next one due from 08:00 the following day.
    return found.isEmpty() || found.first().at.secsTo(now) >= 24 * 3600;
}

Backup::Result run(const Database &db, const QString &folder, const Settings &s, const QDateTime &at,
                   const Backup::Progress &progress)
{
    Backup::Result r = Backup::backupDatabase(db.params, db.dataYol, folder, at, progress);
    // Pruning runs only after a success, and only when the target is the settings folder, compared
    // as absolute paths. A backup to any other folder removes nothing, and the file just made is
    // skipped even when expired lists it.
    if (r.ok && QFileInfo(folder).absoluteFilePath() == QFileInfo(s.folder).absoluteFilePath())
        for (const QString &old : Backup::expired(Backup::find(folder, db.dataYol), s.daily, s.monthly))
            if (old != r.path) QFile::remove(old);
    return r;
}

QString restoreTarget(const Installation &inst, const QString &dataYol, const QDateTime &at)
{
    // The stamp goes down to the second, so two restores in the same second would get the same
    // name.
    return inst.guestDatabasePath(QStringLiteral("%1_geri_%2").arg(dataYol, at.toString(u"yyyy-MM-dd_HHmmss")));
}

QString replaceDatabase(const Installation &inst, const QString &dataYol, const QString &restored, const QDateTime &at,
                        QString *kept)
{
    // Server folders are refused before any file is touched.
    if (inst.isServerFolder())
        return QStringLiteral("Veri tabanları bir sunucuda: dosyalar yalnızca sunucuda, bütün masalar kapalıyken "
                              "değiştirilebilir.");
    const QString current = inst.guestDatabasePath(dataYol);
    const QString old =
        inst.guestDatabasePath(QStringLiteral("%1_eski_%2").arg(dataYol, at.toString(u"yyyy-MM-dd_HHmmss")));
    if (!QFileInfo::exists(restored)) return QStringLiteral("Geri yüklenen dosya bulunamadı: %1").arg(restored);
    // An _eski_ file from the same second stops the swap rather than being overwritten.
    if (QFileInfo::exists(old)) return QStringLiteral("%1 zaten var; üzerine yazılmaz.").arg(old);
    // A missing current database is allowed; the restored file then simply takes its place.
    if (QFileInfo::exists(current) && !QFile::rename(current, old))
        return QStringLiteral("Şimdiki veri tabanının adı değiştirilemedi: %1").arg(QDir::toNativeSeparators(current));
    if (!QFile::rename(restored, current)) {
        // Puts the old database back under its own name before reporting the failure.
        QFile::rename(old, current);
        return QStringLiteral("Geri yüklenen dosya yerine konamadı: %1").arg(QDir::toNativeSeparators(restored));
    }
    if (kept) *kept = old;
    return {};
}

QString openOnDesk(const QString &errorText, const Database &db)
{
    // The engine's words for a file that another process's embedded engine holds.
    if (!errorText.contains(QStringLiteral("already opened"), Qt::CaseInsensitive) &&
        !errorText.contains(QStringLiteral("\"lock\" operation"), Qt::CaseInsensitive))
        return {};
    // The registry is named by its file, and a company by its code.
    const QString what = db.guest ? QStringLiteral("%1 firmasının veri tabanı").arg(db.firma)
                                  : QStringLiteral("Firma kayıtları (FIRMA.FDB)");
    return QStringLiteral("%1 bu bilgisayarda açık bir masa programında kullanılıyor: %2\n"
                          "Gömülü veri tabanı motoru bir dosyayı aynı anda tek programa açar. Yedeği masa programında "
                          "Tanımlar > Yedekle ile alınız; masalar çalışırken yedek almak için veri tabanlarını bir "
                          "Firebird sunucusuna taşıyınız (README, \"Several desks\").")
        .arg(what, QDir::toNativeSeparators(db.params.database));
}

QString failureText(const QString &errorText, const Database &db)
{
    const QString open = openOnDesk(errorText, db);
    return open.isEmpty() ? errorText : open;
}

} // namespace Backups
