/*
 * Command that lists a company's archived notification files. It reads the company record to find
 * the data folder, opens the archive folder and journal there, and prints one tab-separated line
 * per file. Days with no archive file are reported on standard error. With --dogrula the exit code
 * is 1 when any file's digest is not "matches".
 */
#include <QDir>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "cli/CompanyDatabase.h"
#include "core/Formats.h"
#include "data/fb/Error.h"
#include "notify/NotificationArchive.h"

namespace {

// Unreadable falls out of the switch, as would any value not listed, and gets the file's problem
// text appended.
QString digestText(const ArchivedFile &f)
{
    switch (f.digest) {
    case ArchivedFile::Digest::Matches:
        return QStringLiteral("özet doğru");
    case ArchivedFile::Digest::Differs:
        return QStringLiteral("ÖZET UYUŞMUYOR");
    case ArchivedFile::Digest::Unreadable:
        break;
    }
    return QStringLiteral("OKUNAMADI: ") + f.problem;
}

} // namespace

// Lists a company's archived notification files, one line each: day, time of writing, persons,
// digest state, path. With --dogrula every file's digest is recomputed and the command exits 1
// naming each file that does not hold (exit 2: wrong options).
int runArsiv(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args, {QStringLiteral("kurulum"), QStringLiteral("firma")}, {QStringLiteral("dogrula")});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    const QString firma = cl.options.value(QStringLiteral("firma"));
    if (const QString problem = cl.problem({QStringLiteral("kurulum"), QStringLiteral("firma")}); !problem.isEmpty()) {
        err << problem << '\n' << usage();
        return 2;
    }
    ReportRecord company;
    try {
        // Only engine errors are caught here; readCompany returning false means it has already
        // written its message to err.
        if (!readCompany(root, firma, err, &company)) return 1;
    } catch (const fb::Error &e) {
        err << "Veritabanı hatası:\n" << e.text() << '\n';
        return 1;
    }
    const Installation inst = Installation::current();
    // The archive folder and journal both come from the company's data path in the current
    // installation.
    const NotificationArchive archive(inst.archiveFolder(dataYolOf(company)), inst.archiveJournal(dataYolOf(company)));
    const QList<ArchivedFile> files = archive.files();
    QStringList bad;
    for (const ArchivedFile &f : files) {
        out << Formats::date(f.day) << '\t' << Formats::time(f.writtenAt.time()) << '\t' << f.persons << '\t'
            << digestText(f) << '\t' << QDir::toNativeSeparators(f.path) << '\n';
        // Both differing and unreadable digests count as bad.
        if (f.digest != ArchivedFile::Digest::Matches) bad << QDir::toNativeSeparators(f.path);
    }
    // Missing days are printed whether or not --dogrula is given and never change the exit code.
    for (const QDate &d : archive.missingDays())
        err << "Arşivde eksik gün: " << Formats::date(d) << " (dosyası silinmiş)\n";
    // Without --dogrula the listing always ends with exit 0, even when some digests fail.
    if (!cl.flags.contains(QStringLiteral("dogrula"))) return 0;
    if (bad.isEmpty()) {
        out << files.size() << " dosya doğrulandı.\n";
        return 0;
    }
    err << "Özeti uyuşmayan dosyalar:\n";
    for (const QString &p : bad) err << p << '\n';
    return 1;
}
