/*
 * Turns the options into a list kind, dates and a template path, then opens the company's guest
 * database through openCompanyDatabase. It fills a Report's rows from one query inside a
 * transaction that is rolled back, and finally loads the template and writes the PDF. The cheap
 * checks come first: options and dates are checked (exit 2) before any database is touched, and
 * the template's existence is checked before the query runs. The connection is detached before the
 * report is laid out.
 */
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "cli/CompanyDatabase.h"
#include "core/Clock.h"
#include "data/EngineFault.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Transaction.h"
#include "data/queries/GuestQueries.h"
#include "data/queries/ReportQueries.h"
#include "notify/NotificationSelection.h"
#include "reports/Report.h"

// Prints a list of a company to PDF without a display, as the desk's print buttons would
// lay it out, so that a nightly job can keep the day's printout beside its file.
int runYazdir(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl = CommandLine::parse(
        args,
        {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("liste"), QStringLiteral("sablon"),
         QStringLiteral("tarih"), QStringLiteral("ilk"), QStringLiteral("son"), QStringLiteral("pdf")},
        {});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    const QString firma = cl.options.value(QStringLiteral("firma"));
    const QString liste = cl.options.value(QStringLiteral("liste"));
    const QString pdf = cl.options.value(QStringLiteral("pdf"));
    // Only option mistakes go through here; each prints the reason followed by the usage text and
    // exits with 2.
    auto wrong = [&](const QString &why) {
        err << why << '\n' << usage();
        return 2;
    };
    if (const QString problem = cl.problem(
            {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("liste"), QStringLiteral("pdf")});
        !problem.isEmpty())
        return wrong(problem);
    const QStringList lists = {QStringLiteral("gun"), QStringLiteral("konaklayan"), QStringLiteral("ayrilan")};
    if (!lists.contains(liste))
        return wrong(QStringLiteral("Geçersiz liste: %1 (gun, konaklayan veya ayrilan)").arg(liste));

    QHash<QString, QDate> dates;
    // Every date that is given is validated, even though --tarih only matters to gun and
    // --ilk/--son only to ayrilan.
    for (const QString &name : {QStringLiteral("tarih"), QStringLiteral("ilk"), QStringLiteral("son")}) {
        if (!cl.options.contains(name)) continue;
        QString problem;
        const QDate d = commandDate(cl.options.value(name), &problem);
        if (!d.isValid()) return wrong(problem);
        dates.insert(name, d);
    }
    const QDate today = Clock::today();
    const QDate day = dates.value(QStringLiteral("tarih"), today);
    // With no dates given, the range is the current month, from its 1st to the day before the next
    // month's 1st. For a February in a leap year that is the 1st to the 29th.
    const QDate first = dates.value(QStringLiteral("ilk"), QDate(today.year(), today.month(), 1));
    const QDate last =
        dates.value(QStringLiteral("son"), QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1));
    // Checked for every list kind. An --ilk beyond the current month's end given without --son is
    // refused, because it falls after the default last day.
    if (first > last) return wrong(QStringLiteral("--ilk tarihi --son tarihinden sonra olamaz."));

    Report report;
    ReportRecord company;
    std::unique_ptr<fb::Attachment> guest;
    try {
        // A null result means the reason has already been written to err; an engine error is
        // caught here instead.
        guest = openCompanyDatabase(root, firma, err, &company);
    } catch (const fb::Error &e) {
        err << EngineFault::message(e) << '\n';
        return 1;
    }
    if (!guest) return 1;
    report.setCompany(company);
    const Installation inst = Installation::current();

    // Each list kind has its own default template in the installation's report folder.
    QString templateName = liste == QLatin1String("gun")          ? QStringLiteral("Egm.fr3")
                           : liste == QLatin1String("konaklayan") ? QStringLiteral("Konaklama_Listesi.fr3")
                                                                  : QStringLiteral("Ayrılanlar_Listesi.fr3");
    QString templatePath = QDir(inst.reportFolder()).filePath(templateName);
    if (cl.options.contains(QStringLiteral("sablon"))) {
        const QString given = cl.options.value(QStringLiteral("sablon"));
        // A bare name is looked up in the report folder. Anything containing a slash or backslash
        // is taken as a path relative to the working directory.
        const bool bare = !given.contains(QLatin1Char('/')) && !given.contains(QLatin1Char('\\'));
        templatePath = bare ? QDir(inst.reportFolder()).filePath(given) : QFileInfo(given).absoluteFilePath();
    }
    // A nightly job must not keep an empty page in place of the day's list.
    if (!QFileInfo(templatePath).isFile()) {
        err << "Şablon bulunamadı: " << QDir::toNativeSeparators(templatePath) << '\n';
        return 1;
    }

    try {
        fb::Transaction tr(*guest);
        if (liste == QLatin1String("gun")) {
            // The day's notification rows are first selected into TEMP and then read back in the
            // same transaction.
            NotificationSelection(tr).select(day);
            report.setRows(ReportRows::fromQuery(tr, Queries::notificationRows()));
        } else if (liste == QLatin1String("konaklayan")) {
            report.setRows(ReportRows::fromQuery(tr, ReportQueries::inHouse()));
        } else {
            // Departures are limited to the ilk..son range.
            report.setRows(ReportRows::fromQuery(tr, ReportQueries::departures(), {first, last}));
        }
        // TEMP is this connection's own; nothing else was changed.
        tr.rollback();
        guest->detach();
    } catch (const fb::Error &e) {
        err << EngineFault::message(e) << '\n';
        return 1;
    }

    // Load and prepare failures both report through report.problem(); writePdf gives its own error
    // text.
    if (!report.load(templatePath) || !report.prepare()) {
        err << report.problem() << '\n';
        return 1;
    }
    QString error;
    if (!report.writePdf(pdf, &error)) {
        err << error << '\n';
        return 1;
    }
    // The absolute path is printed so that a calling job knows where the PDF went.
    out << QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) << '\n';
    return 0;
}
