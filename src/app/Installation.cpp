/*
 * Builds the paths of an installation from its root folder, and reads Db_Ayar.ini for the database
 * folder and the engine account. setCurrent stores a root for the whole process, and current()
 * hands it out, falling back to locate() until one is set. Each database path (registry, guest,
 * template) and isServerFolder go through databaseFolder. databaseFolder checks dbSettingsProblem
 * first, so a damaged settings file gives an empty folder instead of Veri/. prepareEmbeddedEngine
 * stands apart and only sets the environment.
 */
#include "app/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/IniFile.h"

namespace {
// Empty until setCurrent is called; current() reads it again on each call.
QString g_current;
const QString kDbSection = QStringLiteral("DB_YOL");
const QString kFolderKey = QStringLiteral("Veri Tabani Yol");
} // namespace

QString Installation::locate(const QString &commandLineFolder)
{
    // Precedence: the command-line folder, then KIMLIK_KURULUM, then the executable's folder; the
    // first two are made absolute against the working directory.
    if (!commandLineFolder.isEmpty()) return QDir(commandLineFolder).absolutePath();
    const QString env = qEnvironmentVariable("KIMLIK_KURULUM");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void Installation::setCurrent(const QString &root) { g_current = root; }

Installation Installation::current() { return Installation(g_current.isEmpty() ? locate() : g_current); }

Installation::Installation(QString root) : m_root(std::move(root)) {}

QString Installation::settingsFolder() const { return QDir(m_root).filePath(QStringLiteral("Ayarlar")); }
QString Installation::dbSettingsPath() const { return QDir(settingsFolder()).filePath(QStringLiteral("Db_Ayar.ini")); }
QString Installation::signInPath() const { return QDir(settingsFolder()).filePath(QStringLiteral("Acilis.ini")); }
QString Installation::reportFolder() const { return QDir(m_root).filePath(QStringLiteral("Rapor")); }
QString Installation::defaultDataFolder() const { return QDir(m_root).filePath(QStringLiteral("Veri")); }
QString Installation::archiveFolder(const QString &dataYol) const
{
    return QDir(m_root).filePath(QStringLiteral("Arsiv/") + dataYol);
}
QString Installation::archiveJournal(const QString &dataYol) const
{
    return QDir(settingsFolder()).filePath(QStringLiteral("Arsiv_%1.lst").arg(dataYol));
}

QString Installation::dbSettingsProblem() const
{
    const QString path = dbSettingsPath();
    // A missing file is no problem here, because databaseFolder treats it as a first start.
    if (!QFileInfo::exists(path)) return {};
    const QString where = QDir::toNativeSeparators(path);
    IniFile ini(path);
    if (!ini.load())
        return QStringLiteral("Veri tabanı ayar dosyası okunamıyor:\n%1\n\nDosyayı okuma izniniz yok ya da dosya "
                              "açılamıyor. Program bu dosya düzeltilmeden açılmaz.")
            .arg(where);
    // A key that is present but empty passes this check; databaseFolder then falls back to Veri/.
    if (!ini.hasSection(kDbSection) || !ini.contains(kDbSection, kFolderKey))
        return QStringLiteral("Veri tabanı ayar dosyası bozuk:\n%1\n\n[DB_YOL] bölümünde \"Veri Tabani Yol\" "
                              "okunamadı; dosya boş, yarım kalmış ya da bozulmuş olabilir. Program bu dosya "
                              "düzeltilmeden açılmaz.")
            .arg(where);
    return {};
}

QString Installation::databaseFolder() const
{
    if (!QFileInfo::exists(dbSettingsPath())) return defaultDataFolder(); // a first start
    // Returning empty here, not the default folder, keeps a damaged file from sending the program
    // to Veri/.
    if (!dbSettingsProblem().isEmpty()) return {};
    IniFile ini(dbSettingsPath());
    ini.load();
    QString folder = ini.value(kDbSection, kFolderKey);
    // Trailing separators are cut, but never the last character: "C:\Data\\" becomes "C:\Data",
    // while "/" stays "/".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder.isEmpty() ? defaultDataFolder() : folder;
}

bool Installation::isServerFolder() const
{
    // host:/path, host/port:path; a Windows drive letter (C:\) is a local path.
    static const QRegularExpression re(QStringLiteral("^[^/\\\\:]{2,}(/\\d+)?:"));
    // "srv:/data" and "srv/3050:C:\Veri" match, because two or more characters without slash,
    // backslash or colon come before the colon; "C:\Veri" has only one, so it counts as local.
    return re.match(databaseFolder()).hasMatch();
}

QString Installation::joinDb(const QString &folder, const QString &file)
{
    // A folder already ending in a separator gets no second one; an empty folder yields "/"
    // followed by the file.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + file;
    return folder + QLatin1Char('/') + file;
}

QString Installation::registryPath() const { return joinDb(databaseFolder(), QStringLiteral("FIRMA.FDB")); }

QString Installation::guestDatabasePath(const QString &dataYol) const
{
    return joinDb(databaseFolder(), dataYol + QStringLiteral(".Fdb"));
}

QString Installation::templatePath() const
{
    // Two joins give <folder>/Bos_Data/DATA.FDB with a single separator at each step.
    return joinDb(joinDb(databaseFolder(), QStringLiteral("Bos_Data")), QStringLiteral("DATA.FDB"));
}

fb::ConnectionParams Installation::connection(const QString &database) const
{
    // The file is read on every call; when it is missing or lacks a key, the built-in account
    // fallbacks below are used.
    IniFile ini(dbSettingsPath());
    ini.load();
    fb::ConnectionParams p;
    p.database = database;
    p.user = ini.value(kDbSection, QStringLiteral("Kullanici"), QStringLiteral("SYSDBA"));
    p.password = ini.value(kDbSection, QStringLiteral("Sifre"), QStringLiteral("plovidren"));
    return p;
}

void prepareEmbeddedEngine()
{
    // A lock folder already chosen through FIREBIRD_LOCK is left alone.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Without a cache location the temporary folder is used; mkpath then creates every missing
    // parent.
    if (base.isEmpty()) base = QDir::tempPath();
    const QString lock = QDir(base).filePath(QStringLiteral("kimlik-bildirim/firebird-lock"));
    QDir().mkpath(lock);
    // Encoded with the file-name encoding, so a non-ASCII path keeps its bytes in the environment.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}
