#include "app/Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/IniFile.h"
#include "app/Installation.h"
#include "app/Passwords.h"
#include "core/Clock.h"
#include "data/AuditLog.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "reports/Report.h"

namespace {

void createDatabase(const fb::ConnectionParams &params, const QString &script, SchemaUpgrade::Kind kind)
{
    fb::Attachment att;
    att.create(params);
    fb::Transaction tr(att);
    att.executeScript(tr, script);
    // A new company's database starts with the provinces and districts of Turkey.
    if (kind == SchemaUpgrade::Kind::Guest) att.executeScript(tr, Schema::provincesScript());
    // The script makes the first version; the upgrade steps take it to this program's.
    SchemaUpgrade::bringUpToDate(att, SchemaUpgrade::steps(kind));
}

// A folder shared by a group is marked set-group-ID, so that what is made in it belongs to
// that group.
QFileDevice::Permissions settingsPermissions(const QString &root)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(root).constData(), &st) == 0 && (st.st_mode & S_ISGID)) p |= QFileDevice::ReadGroup;
#else
    Q_UNUSED(root)
#endif
    return p;
}

} // namespace

QString newDataName()
{
    const QDate d = Clock::today();
    const QTime t = Clock::time();
    return QStringLiteral("%1_%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(t.toString(QStringLiteral("HH_mm_ss")));
}

QString copyTemplate(const QString &templatePath, const QString &target)
{
    if (QFile::exists(target)) return QStringLiteral("%1 dosyası zaten var; üzerine yazılmaz.").arg(target);
    if (!QFile::exists(templatePath)) return QStringLiteral("Boş veri tabanı bulunamadı: %1").arg(templatePath);
    QFile src(templatePath);
    if (!src.copy(target)) {
        QFile::remove(target);
        return QStringLiteral("Boş veri tabanı kopyalanamadı: %1").arg(src.errorString());
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup);
    return {};
}

InstallResult createInstallation(const QString &rootIn, const InstallOptions &options)
{
    InstallResult result;
    const QString root = QDir(rootIn).absolutePath();
    QDir rootDir(root);
    if (rootDir.exists() && !rootDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        result.error = QStringLiteral("%1 klasörü boş değil; var olan bir kuruluma dokunulmaz.").arg(root);
        return result;
    }
    // Built under a temporary name beside the target and renamed when complete: a run stopped
    // half-way leaves nothing under the target's name that a later command could misread.
    const QFileInfo target(root);
    const QString parent = target.absolutePath();
    QDir().mkpath(parent);
    QTemporaryDir work(QDir(parent).filePath(QStringLiteral(".%1.kuruluyor-XXXXXX").arg(target.fileName())));
    if (!work.isValid()) {
        result.error = QStringLiteral("%1 klasörü oluşturulamadı: %2").arg(root, work.errorString());
        return result;
    }
    const QString building = work.path();
#ifdef Q_OS_UNIX
    // Made with the rights a new folder gets; an existing (empty) target folder, perhaps shared
    // by a group, is copied with its group and rights.
    const QByteArray buildingName = QFile::encodeName(building);
    struct stat st {};
    if (::stat(QFile::encodeName(root).constData(), &st) == 0) {
        [[maybe_unused]] const int owned = ::chown(buildingName.constData(), uid_t(-1), st.st_gid);
        ::chmod(buildingName.constData(), st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(buildingName.constData(), 0777 & ~mask);
    }
#endif
    Installation inst(building);
    const Installation placed(root);
    auto fail = [&](const QString &why) {
        result.ok = false;
        result.error = why;
        return result; // `work` removes everything made so far
    };
    const QString data = inst.defaultDataFolder();
    for (const QString &dir :
         {inst.settingsFolder(), inst.reportFolder(), data, QDir(data).filePath(QStringLiteral("Bos_Data"))})
        if (!QDir().mkpath(dir)) return fail(QStringLiteral("%1 klasörü oluşturulamadı.").arg(dir));
    {
        QString why;
        if (!Report::installDefaults(inst.reportFolder(), &why)) return fail(why);
    }

    // Db_Ayar.ini holds the engine password: only its owner (and the installation's group,
    // where one shares the folder) may read it. The file is made with those rights before
    // anything is written to it; rewriting it keeps them.
    {
        QFile settings(inst.dbSettingsPath());
        if (!settings.open(QIODevice::WriteOnly | QIODevice::NewOnly, settingsPermissions(building)))
            return fail(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(settings.errorString()));
    }
    IniFile ini(inst.dbSettingsPath());
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), QDir::toNativeSeparators(data));
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Kullanici"), QStringLiteral("SYSDBA"));
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Sifre"), QStringLiteral("plovidren"));
    QString err;
    if (!ini.save(&err)) return fail(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(err));

    QString password = options.password;
    if (password.isEmpty()) {
        password = Passwords::generate();
        result.generatedPassword = password;
    }
    try {
        createDatabase(inst.connection(inst.templatePath()), Schema::guestScript(), SchemaUpgrade::Kind::Guest);
        createDatabase(inst.connection(inst.registryPath()), Schema::registryScript(), SchemaUpgrade::Kind::Registry);

        fb::Attachment reg;
        reg.attach(inst.connection(inst.registryPath()));
        fb::Transaction tr(reg);
        fb::exec(tr,
                 QStringLiteral("insert into kullanici (id, kullanici_adi, sifre) "
                                "values (next value for gen_firma_tanim_id, ?, ?)"),
                 {options.user, Passwords::hash(password)});
        if (options.demo) {
            const QString name = newDataName();
            const QString file = inst.guestDatabasePath(name);
            const QString copyError = copyTemplate(inst.templatePath(), file);
            if (!copyError.isEmpty()) return fail(copyError);
            fb::Attachment guest;
            guest.attach(inst.connection(file));
            AuditLog::applyIdentity(guest);
            fb::Transaction gtr(guest);
            guest.executeScript(gtr, Schema::demoScript());
            QDir().mkpath(QDir(building).filePath(QStringLiteral("Xml")));
            fb::exec(gtr, QStringLiteral("update tanimlar set xml_dizin = ?"),
                     {QDir::toNativeSeparators(QDir(root).filePath(QStringLiteral("Xml")))});
            gtr.commit();
            guest.detach();
            fb::exec(tr,
                     QStringLiteral("insert into firma_tanim (id, firma_kodu, unvani, data_yol, tahsiskodu) "
                                    "values (next value for gen_firma_tanim_id, 'DEMO', ?, ?, '12345')"),
                     {QStringLiteral("Demo Otel"), name});
        }
        tr.commit();
        reg.detach();
    } catch (const fb::Error &e) {
        return fail(QStringLiteral("Veri tabanı oluşturulamadı: %1").arg(e.text()));
    }
    // The settings name the data folder under the installation's own name.
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"),
                 QDir::toNativeSeparators(placed.defaultDataFolder()));
    if (!ini.save(&err)) return fail(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(err));
    // An empty target folder gives way to the complete one.
    if (rootDir.exists() && !QDir().rmdir(root)) return fail(QStringLiteral("%1 klasörü yerine konamadı.").arg(root));
    if (!QDir().rename(building, root)) return fail(QStringLiteral("%1 klasörü yerine konamadı.").arg(root));
    work.setAutoRemove(false);
    result.ok = true;
    return result;
}
