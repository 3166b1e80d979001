/*
 * Test fixtures that build the program's environment and watch it from outside. TempInstallation
 * runs the real installer in a temporary folder and makes it current while it lives, and
 * connectDemoDesk connects the guest data module to its DEMO company. MessageLog, the in-memory
 * credential store and Watchdog stand in for or guard the interactive and blocking parts.
 * documentPicture, FileSizeLimit and the file helpers produce scanner images and full-disk
 * conditions. Most of these change process-wide state, so each is meant to be scoped to one test.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "app/CredentialStore.h"
#include "app/IniFile.h"
#include "app/Installer.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

// The embedded engine is prepared before the installer runs. The folder is made current even when
// creation failed, so tests check ok() and error() first.
TempInstallation::TempInstallation(bool demo, const QString &user, const QString &password)
{
    prepareEmbeddedEngine();
    InstallOptions o;
    o.demo = demo;
    o.user = user;
    o.password = password;
    const InstallResult r = createInstallation(m_dir.path(), o);
    m_ok = r.ok;
    m_error = r.error;
    Installation::setCurrent(m_dir.path());
}

// The current installation is cleared before m_dir is destroyed and deletes the folder.
TempInstallation::~TempInstallation() { Installation::setCurrent(QString()); }

// Reads the DEMO row's data_yol from the registry database and resolves it to a full path with
// guestDatabasePath.
QString TempInstallation::demoDatabase() const
{
    const Installation inst = installation();
    fb::Attachment att;
    att.attach(inst.connection(inst.registryPath()));
    fb::Transaction tr(att);
    const QString name =
        fb::queryValue(tr, QStringLiteral("select data_yol from firma_tanim where firma_kodu='DEMO'")).toString();
    tr.commit();
    return inst.guestDatabasePath(name);
}

void TempInstallation::useServer(const QString &hostPort)
{
    IniFile ini(installation().dbSettingsPath());
    ini.load();
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"),
                 hostPort + QLatin1Char(':') + installation().defaultDataFolder());
    ini.save();
}

MessageLog::MessageLog()
{
    // Every message is recorded and passed to onMessage before it is answered. Only questions
    // consume answers, falling back to defaultAnswer once the script is used up.
    Messages::setResponder([this](const Messages::Message &m) {
        messages << m;
        if (onMessage) onMessage(m);
        if (m.kind != Messages::Kind::Question) return true;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    });
    // Choice prompts take choices in order and pick index 0 when none is left.
    Messages::setChoiceResponder([this](const Messages::Message &m) {
        messages << m;
        if (onMessage) onMessage(m);
        return choices.isEmpty() ? 0 : choices.takeFirst();
    });
}

MessageLog::~MessageLog() { Messages::clearResponder(); }

QStringList MessageLog::texts() const
{
    QStringList out;
    for (const auto &m : messages) out << m.text;
    return out;
}

TFrm_DataModule *connectDemoDesk(const TempInstallation &inst)
{
    // The Decimal type is registered before the modules are created. The modules are parented to
    // the application object, so they outlive this call.
    Decimal::registerType();
    DataModules::create(qApp);
    TFrm_DataModule *dm = DataModules::guest();
    dm->connectTo(inst.installation().connection(inst.demoDatabase()));
    return dm;
}

const QStringList &kimlikColumns()
{
    static const QStringList columns = {
        "ID",          "ISLEMNO",       "ODANO",        "ADI",           "SOYADI",
        "BABAADI",     "EVTELEFONU",    "ISTELEFONU",   "CEPTELEFONU",   "MESLEGI",
        "OZELNOT",     "ILEV",          "ILCEEV",       "EMAILADRESI",   "ANAADI",
        "DOGUMYERI",   "DOGUMTARIHI",   "DINI",         "MAHALLEKOY",    "CILTNO",
        "AILENO",      "SIRANO",        "VERILDIGIYER", "VERILISTARIHI", "KAYDIALANKISI",
        "VELIDAHILI",  "REFERANSI",     "ARABAPLAKASI", "SOKAK",         "EVNO",
        "GELISTARIHI", "GELISSAATI",    "NUFKAYIL",     "NUFKAYILCE",    "NUFKAYKOY",
        "SERINO",      "UYRUK",         "KACINCISIRA",  "TCKIMLIKNO",    "CINSIYET",
        "MEDENIHALI",  "AYRILISTARIHI", "AYRILISSAATI", "IKAMETADRESI",  "KIMLIKBELGESITURU",
        "DURUMU",      "ODA_ID",        "MISAFIR_TIPI", "UCRET",         "BILGI_KONTROL"};
    return columns;
}

QString testServer() { return qEnvironmentVariable("KIMLIK_TEST_SERVER"); }

void useMemoryCredentialStore()
{
    // The map is static, so keys written in one test stay visible to later tests in the same
    // process. A lookup returns nullopt only for a missing key, which keeps an empty stored value
    // apart from none.
    static QHash<QString, QString> store;
    CredentialStore::setBackend(CredentialStore::Backend{[](const QString &k, const QString &v) {
                                                             store.insert(k, v);
                                                             return true;
                                                         },
                                                         [](const QString &k) -> std::optional<QString> {
                                                             if (!store.contains(k)) return std::nullopt;
                                                             return store.value(k);
                                                         },
                                                         [](const QString &k) { store.remove(k); }});
}

Watchdog::Watchdog(int seconds, const QString &what)
{
    // The wait uses a predicate, so neither a spurious wakeup nor a destructor that finished
    // before the wait began ends the run. Once the time passes with m_finished still false, qFatal
    // ends the whole process. The thread captures this, which is why copying is deleted.
    m_thread = std::thread([this, seconds, text = what.toStdString()] {
        std::unique_lock lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
            qFatal("%s: no answer within %d s (waiting on a lock instead of failing at once?)", text.c_str(), seconds);
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the mutex so that the waiting thread cannot miss it between
        // testing the predicate and sleeping.
        m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
}

QImage documentPicture(const QString &zone)
{
    static const int ocrb =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/ocr-b/OCRB.otf"));
    if (ocrb < 0) qFatal("The OCR-B font is missing: install fonts-ocr-b (scripts/deps.sh).");
    const QStringList lines = zone.split(u'\n');
    QFont mono(QFontDatabase::applicationFontFamilies(ocrb).value(0));
    mono.setPixelSize(34);
    const QFontMetrics fm(mono);
    // The width is the advance of 44 '<' plus 40 pixels of margin on each side. The height is 150
    // for the headings, 50 per line and 60 below, so three lines make 360, drawn at baselines 190,
    // 240 and 290. An empty zone still splits into one empty line, which gives 260 with no text
    // drawn.
    const int width = fm.horizontalAdvance(QString(44, u'<')) + 80;
    QImage picture(width, 150 + int(lines.size()) * 50 + 60, QImage::Format_RGB32);
    picture.fill(QColor(232, 236, 228));
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(40, 40, 60));
    QFont heading;
    heading.setPixelSize(26);
    heading.setBold(true);
    p.setFont(heading);
    p.drawText(40, 60, QStringLiteral("TÜRKİYE CUMHURİYETİ KİMLİK KARTI"));
    heading.setBold(false);
    heading.setPixelSize(20);
    p.setFont(heading);
    p.drawText(40, 100, QStringLiteral("Soyadı / Surname    Adı / Given Name(s)    Doğum Tarihi"));
    p.setPen(Qt::black);
    p.setFont(mono);
    if (!zone.isEmpty())
        for (int i = 0; i < lines.size(); ++i) p.drawText(40, 190 + i * 50, lines[i]);
    return picture;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Returns true only when every byte was written, so a write cut short by FileSizeLimit reports
    // false.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
#ifdef Q_OS_UNIX
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    m_earlier = qint64(limit.rlim_cur);
    rlimit small = limit;
    // Only the soft limit is lowered. If setrlimit refuses, m_ok stays false and the destructor
    // leaves the limit alone.
    small.rlim_cur = rlim_t(bytes);
    m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifdef Q_OS_UNIX
    if (!m_ok) return;
    rlimit limit{};
    // The limits are read again so that the hard limit in force is kept and only the soft limit is
    // put back.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_earlier);
    setrlimit(RLIMIT_FSIZE, &limit);
#endif
}
