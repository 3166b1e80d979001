/*
 * Checks the installation and reads its backup settings. It picks the target folder, where an
 * absolute --klasor path replaces the folder from the settings. It then lists the databases to
 * back up and backs them up one by one. A failure while listing stops the command before any
 * backup is made. A failed backup is reported and the loop goes on, so every success is printed on
 * stdout and the exit status is 1 if any backup failed.
 */
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Backups.h"
#include "app/Installation.h"
#include "cli/Commands.h"
#include "cli/CompanyDatabase.h"
#include "core/Clock.h"
#include "data/fb/Error.h"

// Online backups of the registry and every company's guest database (or one company's) through
// the engine's service manager, one .fbk file each.
int runYedek(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args, {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("klasor")}, {});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    if (const QString problem = cl.problem({QStringLiteral("kurulum")}); !problem.isEmpty()) {
        err << problem << '\n' << usage();
        return 2;
    }
    const std::optional<Installation> checked = checkedInstallation(root, err);
    if (!checked) return 1;
    const Installation &inst = *checked;
    const Backups::Settings settings = Backups::settings(inst);
    QString folder = settings.folder;
    if (cl.options.contains(QStringLiteral("klasor")))
        folder = QFileInfo(cl.options.value(QStringLiteral("klasor"))).absoluteFilePath();

    QList<Backups::Database> databases;
    try {
        QString error;
        // Without --firma an empty code is passed, and Backups::databases chooses the set itself.
        databases = Backups::databases(inst, cl.options.value(QStringLiteral("firma")), &error);
        if (!error.isEmpty()) {
            err << error << '\n';
            return 1;
        }
    } catch (const fb::Error &e) {
        // When openOnDesk gives no message, the engine's own text is shown after a generic
        // heading.
        const QString open = Backups::openOnDesk(e.text(), Backups::registry(inst));
        err << (open.isEmpty() ? QStringLiteral("Firma kayıtları okunamadı:\n") + e.text() : open) << '\n';
        return 1;
    }
    int failed = 0;
    for (const Backups::Database &db : std::as_const(databases)) {
        // Each backup gets its own Clock::now(), taken when that backup starts.
        const Backup::Result r = Backups::run(db, folder, settings, Clock::now());
        if (r.ok) {
            out << QDir::toNativeSeparators(r.path) << '\n';
            continue;
        }
        ++failed;
        err << Backups::failureText(r.error, db) << '\n';
    }
    return failed ? 1 : 0;
}
