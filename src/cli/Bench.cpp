/*
 * Command that benchmarks the data layer on a synthetic guest database. It builds the database
 * once in the temporary folder at the requested size and brings it up to date with the schema
 * upgrades. Each bench operation is timed as the median of repeated runs, through the data module
 * and, where the operation has one, through the bare engine. Unless turned off, the first
 * operation is also timed on a small database with 1000 past stays. It ends by printing a table
 * with budgets, the program's startup time and the resident memory.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "app/Installation.h"
#include "cli/BenchOps.h"
#include "cli/Commands.h"
#include "data/DataModules.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"

namespace {

// These defaults match the fallback texts in runBench's option table.
struct BenchSize {
    int rooms = 500;
    int inHouse = 1000;
    int pastStays = 1000000;
    int years = 10;
};

// The file name holds the rooms, in-house and past-stay counts, so each size gets its own file;
// the defaults give bench_500_1000_1000000.fdb. years is not part of the name.
QString defaultFile(const BenchSize &s)
{
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kimlik-bench/bench_%1_%2_%3.fdb").arg(s.rooms).arg(s.inHouse).arg(s.pastStays));
}

fb::ConnectionParams params(const QString &file)
{
    fb::ConnectionParams p;
    p.database = file;
    p.user = QStringLiteral("SYSDBA");
    p.asyncWrites = true;
    return p;
}

// Builds the synthetic database unless a finished one is already there.
void ensureDatabase(const QString &file, const BenchSize &s, QTextStream &out)
{
    // The database is built under the ".yapiliyor" name and renamed only after its commit, so an
    // existing final file is always a finished build. A partial file left by an interrupted run is
    // removed first.
    if (QFileInfo::exists(file)) return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString partial = file + QStringLiteral(".yapiliyor");
    QFile::remove(partial);
    out << "Deneme veri tabanı hazırlanıyor: " << s.rooms << " oda, " << s.inHouse << " konaklayan, " << s.pastStays
        << " geçmiş konaklama (" << file << ") ..." << Qt::endl;
    QElapsedTimer t;
    t.start();
    {
        fb::Attachment att;
        att.create(params(partial));
        fb::Transaction tr(att);
        att.executeScript(tr, Schema::guestScript());
        QString fill = Schema::benchFillScript();
        // The fill script's placeholders are replaced as plain text with the requested counts.
        fill.replace(QStringLiteral(":rooms"), QString::number(s.rooms));
        fill.replace(QStringLiteral(":in_house"), QString::number(s.inHouse));
        fill.replace(QStringLiteral(":past_stays"), QString::number(s.pastStays));
        fill.replace(QStringLiteral(":years"), QString::number(s.years));
        att.executeScript(tr, fill);
        // Statistics as a desk's database has them after a backup and restore.
        fb::Statement idx(tr, QStringLiteral("select trim(rdb$index_name) from rdb$indices where rdb$system_flag = 0"));
        idx.open();
        QStringList names;
        QVector<QVariant> row;
        while (idx.fetch(row)) names << row[0].toString();
        for (const QString &n : names) fb::exec(tr, QStringLiteral("set statistics index %1").arg(n));
        tr.commit();
    }
    QFile::rename(partial, file);
    out << "Hazır (" << t.elapsed() / 1000 << " sn)." << Qt::endl;
}

// One untimed warm-up run comes first. If that run alone takes more than 10 s, its time is
// returned without repeats. Otherwise the repeated times are sorted and the middle one is
// returned: runs=5 gives index 2, and runs=4 gives index 2, the upper of the two middle values.
// runs is at least 1, so the vector is never empty.
double medianMs(const std::function<void()> &work, int runs)
{
    // The first run warms the cache; one that alone takes longer than any budget is the figure.
    QElapsedTimer warm;
    warm.start();
    work();
    const double warmMs = static_cast<double>(warm.nsecsElapsed()) / 1e6;
    if (warmMs > 10000) return warmMs;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Reads the VmRSS line of /proc/self/status, in kB; for example "VmRSS:   123456 kB" gives 123456.
// Returns -1 when the file cannot be opened or has no such line.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int runBench(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args,
                           {QStringLiteral("veri"), QStringLiteral("oda"), QStringLiteral("konaklayan"),
                            QStringLiteral("gecmis"), QStringLiteral("tekrar"), QStringLiteral("yalniz")},
                           {QStringLiteral("karsilastirmasiz")});
    if (!cl.error.isEmpty() || !cl.positional.isEmpty()) {
        err << cl.error << '\n' << usage();
        return 2;
    }
    BenchSize size;
    int runs = 5;
    // Each option is parsed from its value, or from the fallback text when absent, checked against
    // min..max, and written through value. A failure exits 2.
    const struct {
        const char *option;
        const char *fallback;
        int min, max;
        int *value;
    } counts[] = {{"oda", "500", 1, 100000, &size.rooms},
                  {"konaklayan", "1000", 0, 1000000, &size.inHouse},
                  {"gecmis", "1000000", 0, 100000000, &size.pastStays},
                  {"tekrar", "5", 1, 1000, &runs}};
    for (const auto &c : counts) {
        const QString option = QString::fromLatin1(c.option);
        QString problem;
        if (!commandCount(option, cl.options.value(option, QString::fromLatin1(c.fallback)), c.min, c.max, c.value,
                          &problem)) {
            err << problem << '\n';
            return 2;
        }
    }
    // --yalniz "TEXT|TEXT": only the operations whose name holds one of the texts (a long bench
    // in parts).
    const QStringList only = cl.options.value(QStringLiteral("yalniz")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QString file = cl.options.value(QStringLiteral("veri"), defaultFile(size));
    BenchSize small = size;
    small.pastStays = 1000;
    // The comparison runs only when the main database has more than 1000 past stays and
    // --karsilastirmasiz is not given.
    const bool compare = !cl.flags.contains(QStringLiteral("karsilastirmasiz")) && size.pastStays > small.pastStays;

    try {
        ensureDatabase(file, size, out);
        if (compare) ensureDatabase(defaultFile(small), small, out);
        // The synthetic database gets the upgrade steps (indexes) as a desk's database does at sign-in.
        SchemaUpgrade::bringUpToDate(params(file), SchemaUpgrade::Kind::Guest, upgradeProgress(), upgradeAdvance());
        if (compare)
            SchemaUpgrade::bringUpToDate(params(defaultFile(small)), SchemaUpgrade::Kind::Guest, upgradeProgress(),
                                         upgradeAdvance());

        QList<BenchResult> results;
        {
            TFrm_DataModule dm;
            dm.connectTo(params(file));
            QTextStream progress(stderr);
            for (const BenchOp &op : benchOperations()) {
                // An operation is kept when its name contains any of the --yalniz texts, ignoring
                // case.
                if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString &t) {
                        return op.name.contains(t, Qt::CaseInsensitive);
                    }))
                    continue;
                progress << op.name << " ..." << Qt::flush;
                // bareMs is -1 when the operation has no bare engine variant, and the table then
                // shows "-".
                BenchResult r{op.name, op.budget, medianMs([&] { op.layer(dm); }, runs),
                              op.bare ? medianMs([&] { op.bare(dm); }, runs) : -1.0, op.note(dm)};
                progress << QStringLiteral(" %1 ms").arg(r.layerMs, 0, 'f', 1) << Qt::endl;
                results << r;
            }
            // Memory is read after the main measurements and before the small database is
            // connected.
            const long rss = residentKb();
            if (compare) {
                TFrm_DataModule dmSmall;
                dmSmall.connectTo(params(defaultFile(small)));
                const BenchOp board = benchOperations().first();
                const double smallMs = medianMs([&] { board.layer(dmSmall); }, runs);
                // The small-database row is placed right after the first result, so the two sizes
                // appear next to each other.
                results.insert(
                    1, BenchResult{QStringLiteral("oda durum yenileme, %1 geçmiş konaklama").arg(small.pastStays),
                                   board.budget, smallMs, -1.0, QString()});
            }
            out << "\nKimlik Bildirim ölçümü: " << size.rooms << " oda, " << size.inHouse << " konaklayan, "
                << size.pastStays << " geçmiş konaklama; her ölçüm " << runs << " denemenin ortancası.\n\n";
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(QStringLiteral("işlem"), -58)
                       .arg(QStringLiteral("bütçe"), -22)
                       .arg(QStringLiteral("katman ms"), 10)
                       .arg(QStringLiteral("motor ms"), 10)
                       .arg(QStringLiteral("oran"), 6);
            for (const BenchResult &r : results) {
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(r.name, -58)
                           .arg(r.budget, -22)
                           .arg(r.layerMs, 10, 'f', 1)
                           .arg(r.bareMs < 0 ? QStringLiteral("-") : QString::number(r.bareMs, 'f', 1), 10)
                           .arg(r.bareMs > 0 ? QString::number(r.layerMs / r.bareMs, 'f', 2) : QStringLiteral("-"), 6);
                if (!r.note.isEmpty()) out << "  " << r.note;
                out << '\n';
            }
            QString startupError;
            // Startup is measured 3 times from the program's own executable; a negative result
            // means it could not be measured, and the error text is printed.
            const double startup = measureStartup(QCoreApplication::applicationFilePath(), 3, &startupError);
            if (startup >= 0)
                out << QStringLiteral("%1 %2 %3  (süreç başlangıcından oda durum sayfasına)\n")
                           .arg(QStringLiteral("açılıştan ana pencereye (demo kurulumu)"), -58)
                           .arg(QStringLiteral("1.5 s"), -22)
                           .arg(startup, 10, 'f', 1);
            else
                out << "açılış ölçülemedi: " << startupError << '\n';
            out << QStringLiteral("%1 %2 %3\n")
                       .arg(QStringLiteral("bellek (veri tabanı açık, ölçümlerden sonra)"), -58)
                       .arg(QStringLiteral("200 MB"), -22)
                       .arg(QStringLiteral("%1 MB").arg(rss / 1024.0, 0, 'f', 1), 10);
        }
    } catch (const fb::Error &e) {
        err << "Ölçüm yapılamadı: " << e.text() << '\n';
        return 1;
    } catch (const std::runtime_error &e) {
        err << "Ölçüm yapılamadı: " << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
    return 0;
}
