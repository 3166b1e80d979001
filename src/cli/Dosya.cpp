#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "cli/CompanyDatabase.h"
#include "core/Clock.h"
#include "core/Termination.h"
#include "data/EngineFault.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/FacilitySettings.h"
#include "notify/NotificationJob.h"
#include "reports/DayPrintout.h"

namespace {

void printProblems(QTextStream &out, const QList<GuestProblem> &problems)
{
    for (const GuestProblem &p : problems)
        out << p.id << '\t' << p.adi << ' ' << p.soyadi << '\t' << p.problems.join(QStringLiteral("; ")) << '\n';
}

} // namespace

// Writes a company's notification file of a day exactly as the wizard's last page does: the
// same check and selection into TEMP, the same file, the facility code and folder of the
// settings row, and the same copy into the archive with the day's printout. With --denetle it
// only lists the persons whose data would not pass, and writes nothing.
// Exit: 0 written (--denetle: nothing to report), 1 failure (an earlier file stays), 2 wrong
// options, 3 problems found (--denetle).
int runDosya(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CommandLine cl = CommandLine::parse(
        args, {QStringLiteral("kurulum"), QStringLiteral("firma"), QStringLiteral("tarih"), QStringLiteral("klasor")},
        {QStringLiteral("denetle")});
    const QString root = cl.options.value(QStringLiteral("kurulum"));
    const QString firma = cl.options.value(QStringLiteral("firma"));
    if (const QString problem = cl.problem({QStringLiteral("kurulum"), QStringLiteral("firma")}); !problem.isEmpty()) {
        err << problem << '\n' << usage();
        return 2;
    }

    QDate day = Clock::today();
    if (cl.options.contains(QStringLiteral("tarih"))) {
        QString problem;
        day = commandDate(cl.options.value(QStringLiteral("tarih")), &problem);
        if (!day.isValid()) {
            err << problem << '\n';
            return 2;
        }
    }

    try {
        ReportRecord record;
        const std::unique_ptr<fb::Attachment> company = openCompanyDatabase(root, firma, err, &record);
        if (!company) return 1;
        fb::Attachment &guest = *company;
        fb::Transaction tr(guest);
        if (cl.flags.contains(QStringLiteral("denetle"))) {
            const QList<GuestProblem> problems = NotificationJob(tr).check(day);
            tr.rollback();
            guest.detach();
            printProblems(out, problems);
            return problems.isEmpty() ? 0 : 3;
        }
        const FacilitySettings settings = FacilitySettings::read(tr);
        if (settings.tesisAdi.isEmpty()) {
            err << "Tesis Adı (Emniyetten alınan tesis kodu) tanımlanmamış: " << firma
                << "\n\"Genel Tanımlar\" ekranından giriniz.\n";
            tr.rollback();
            return 1;
        }
        if (!facilityCodeValid(settings.tesisAdi)) {
            err << facilityCodeMessage << " (" << firma << ": \"" << settings.tesisAdi
                << "\")\n\"Genel Tanımlar\" ekranından düzeltiniz.\n";
            tr.rollback();
            return 1;
        }
        QString folder = settings.xmlDizin;
        if (cl.options.contains(QStringLiteral("klasor"))) {
            folder = cl.options.value(QStringLiteral("klasor"));
            if (!folder.trimmed().isEmpty()) folder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
        }
        if (folder.trimmed().isEmpty()) {
            err << "EGM dosyasının oluşturulacağı klasör tanımlanmamış: " << firma
                << "\n\"Genel Tanımlar\" ekranından seçiniz veya --klasor veriniz.\n";
            tr.rollback();
            return 1;
        }

        if (Termination::requested()) {
            err << "Durduruldu; dosya yazılmadı.\n";
            return 1;
        }
        NotificationJob job(tr);
        const Installation inst = Installation::current();
        const QString dataYol = dataYolOf(record);
        job.setArchive(NotificationArchive(inst.archiveFolder(dataYol), inst.archiveJournal(dataYol)),
                       [&tr, &inst, &record](const QString &pdf, QString *error) {
                           return DayPrintout::writePdf(tr, inst.reportFolder(), record, pdf, error);
                       });
        const NotificationJobResult r = job.run(day, settings.tesisAdi, folder);
        // The exit status says whether the day's file is the new, complete one; what happens to
        // the connection after it is in place cannot change that. TEMP is this connection's
        // own; nothing else was changed.
        try {
            tr.rollback();
            guest.detach();
        } catch (const fb::Error &e) {
            if (!r.ok) throw;
            err << "Dosya yazıldı; veri tabanı bağlantısı sonradan kapandı:\n" << EngineFault::message(e) << '\n';
        }
        if (!r.ok) {
            err << r.error << '\n';
            return 1;
        }
        out << r.path << '\n';
        if (!r.problems.isEmpty()) {
            err << "Bilgileri eksik ya da hatalı kişiler (dosyaya yine de yazıldı):\n";
            printProblems(err, r.problems);
        }
        // The file is written; a copy that could not be archived is told, not a failure.
        if (!r.archived.ok) err << r.archived.error << '\n';
        return 0;
    } catch (const fb::Error &e) {
        err << EngineFault::message(e) << '\n';
        return 1;
    }
}
