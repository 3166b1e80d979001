/*
 * Command that imports the persons of a notification file into a company's guest table. A read
 * failure stops it with exit 1; a read warning is printed and the import goes on. All rows are
 * imported in one transaction, committed only when the import reports success, so a failure writes
 * nothing. On success it prints how many persons were imported and lists each skipped person.
 */
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "cli/Commands.h"
#include "cli/CompanyDatabase.h"
#include "core/NotificationReader.h"
#include "data/EngineFault.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/NotificationImport.h"

// Takes the persons of a notification file over into a company's guest table as departed
// guests, with the checks of the desk's "XML Aktarım" and all or nothing.
int runAl(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args, {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("xml")}, {});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    const QString firma = cl.options.value(QStringLiteral("firma"));
    const QString xmlPath = cl.options.value(QStringLiteral("xml"));
    if (const QString problem = cl.problem({QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("xml")});
        !problem.isEmpty()) {
        err << problem << '\n' << usage();
        return 2;
    }

    const NotificationReadResult read = NotificationReader::readFile(xmlPath);
    if (!read.ok) {
        err << read.error << '\n';
        return 1;
    }
    // A warning alone does not stop the import.
    if (!read.warning.isEmpty()) err << "Uyarı: " << read.warning << '\n';

    try {
        const std::unique_ptr<fb::Attachment> company = openCompanyDatabase(root, firma, err);
        if (!company) return 1;
        fb::Attachment &guest = *company;
        fb::Transaction tr(guest);
        const NotificationImportResult r = NotificationImport(tr).run(read.rows);
        // The rollback discards every row written so far, so a failed import leaves the table as
        // it was.
        if (!r.ok) {
            tr.rollback();
            err << r.error << '\n';
            return 1;
        }
        // The commit comes before detach; the imported rows are final from this point.
        tr.commit();
        guest.detach();
        out << r.imported << " kişi aktarıldı.\n";
        // Skipped persons are only reported; the command still exits 0.
        if (!r.skipped.isEmpty()) {
            out << r.skipped.size() << " kişi aktarılmadı:\n";
            for (const QString &s : r.skipped) out << "  " << s << '\n';
        }
        return 0;
    } catch (const fb::Error &e) {
        err << EngineFault::message(e) << '\n';
        return 1;
    }
}
