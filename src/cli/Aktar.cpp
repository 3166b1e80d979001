/*
 * Command that exports a guest list to a spreadsheet. It checks the options, maps --liste to a
 * list kind, requires an .xls or .xlsx output, and accepts an optional date range that must have
 * both ends. It then picks the matching query and runs the export inside a company-database
 * transaction that is rolled back afterwards. Exit codes: 0 with the file path and row count, 1 on
 * a database or export failure, 2 on wrong options.
 */
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "cli/CompanyDatabase.h"
#include "core/Spreadsheet.h"
#include "data/EngineFault.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "stays/GuestLists.h"

// Writes a list to a spreadsheet file as "Excel'e Aktar" does on its page: the same statement,
// the same columns, every row.
int runAktar(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl =
        CommandLine::parse(args,
                           {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("liste"),
                            QStringLiteral("ilk"), QStringLiteral("son"), QStringLiteral("cikti")},
                           {});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    const QString firma = cl.options.value(QStringLiteral("firma"));
    const QString liste = cl.options.value(QStringLiteral("liste"));
    const QString output = cl.options.value(QStringLiteral("cikti"));
    // Prints the reason and the usage text; each option error returns exit code 2.
    auto wrong = [&err](const QString &why) {
        err << why << '\n' << usage();
        return 2;
    };
    if (const QString problem = cl.problem(
            {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("liste"), QStringLiteral("cikti")});
        !problem.isEmpty())
        return wrong(problem);
    GuestLists::List list;
    if (liste == QLatin1String("konaklayan"))
        list = GuestLists::List::InHouse;
    else if (liste == QLatin1String("ayrilan"))
        list = GuestLists::List::Departures;
    else if (liste == QLatin1String("tum"))
        list = GuestLists::List::Guests;
    else
        return wrong(QStringLiteral("Geçersiz liste: %1 (konaklayan, ayrilan veya tum)").arg(liste));
    // The spreadsheet format is chosen from the output file's extension; any other extension is
    // rejected before the database is opened.
    if (!Spreadsheet::formatOf(output))
        return wrong(QStringLiteral("Dosya uzantısı .xls veya .xlsx olmalı: %1").arg(output));
    // dates[0] comes from --ilk and dates[1] from --son. Each is parsed only when given, and an
    // unparsable date fails at once.
    QDate dates[2];
    const QString names[2] = {QStringLiteral("ilk"), QStringLiteral("son")};
    for (int i = 0; i < 2; ++i) {
        if (!cl.options.contains(names[i])) continue;
        QString problem;
        dates[i] = commandDate(cl.options.value(names[i]), &problem);
        if (!dates[i].isValid()) return wrong(problem);
    }
    // Example: only --ilk given means one valid date and one invalid, so exit 2.
    if (dates[0].isValid() != dates[1].isValid()) return wrong(QStringLiteral("--ilk ve --son birlikte verilmelidir."));

    ListQueries::Query query;
    const bool dated = dates[0].isValid();
    switch (list) {
    case GuestLists::List::InHouse:
        query = dated ? ListQueries::inHouseByArrival(dates[0], dates[1]) : ListQueries::inHouseAll();
        break;
    case GuestLists::List::Departures:
        query = dated ? ListQueries::departuresByDate(dates[0], dates[1]) : ListQueries::departuresAll();
        break;
    // The full guest list takes no date range; --ilk and --son are checked but not used.
    case GuestLists::List::Guests:
        query = ListQueries::guestList(0, {}, {});
        break;
    }

    try {
        const std::unique_ptr<fb::Attachment> company = openCompanyDatabase(root, firma, err);
        if (!company) return 1;
        fb::Attachment &guest = *company;
        fb::Transaction tr(guest);
        const Spreadsheet::Result r = GuestLists::exportList(tr, query, list, QFileInfo(output).absoluteFilePath());
        // The export only reads, so the transaction is rolled back whether or not the export
        // succeeded.
        tr.rollback();
        if (!r.ok) {
            err << r.error << '\n';
            return 1;
        }
        out << r.path << " (" << r.rows << " kayıt)\n";
        return 0;
    } catch (const fb::Error &e) {
        err << EngineFault::message(e) << '\n';
        return 1;
    }
}
