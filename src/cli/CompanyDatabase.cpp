/*
 * Opens a company's data for a command in a fixed order: the installation's settings file is
 * checked, the installation is made current, the registry is attached and brought up to date, the
 * company's row is read by its code, and only then is the guest database named by that row's
 * DATA_YOL attached, given the audit identity and brought up to date. Each refusal is written to
 * the caller's error stream and returned as nullopt, false or null, so a command only has to
 * choose its exit status; other engine errors leave as fb::Error.
 */
#include "cli/CompanyDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "data/AuditLog.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/queries/ReportQueries.h"

QString dataYolOf(const ReportRecord &company)
{
    // indexOf gives -1 when the row has no DATA_YOL column, and QVector::value(-1) yields an empty
    // QVariant, so the result is then an empty string, which readCompany refuses.
    return company.values.value(company.names.indexOf(QStringLiteral("DATA_YOL"))).toString();
}

std::optional<Installation> checkedInstallation(const QString &root, QTextStream &err)
{
    const Installation inst(Installation::locate(root));
    // A missing settings file is reported with the folder as given, before the settings are
    // examined for other problems.
    if (!QFileInfo(inst.dbSettingsPath()).isFile()) {
        err << "Kurulum bulunamadı: " << QDir::toNativeSeparators(inst.root()) << " (Ayarlar/Db_Ayar.ini yok)\n";
        return std::nullopt;
    }
    const QString settingsProblem = inst.dbSettingsProblem();
    if (!settingsProblem.isEmpty()) {
        err << settingsProblem << '\n';
        return std::nullopt;
    }
    return inst;
}

bool readCompany(const QString &root, const QString &firma, QTextStream &err, ReportRecord *company)
{
    const std::optional<Installation> checked = checkedInstallation(root, err);
    if (!checked) return false;
    const Installation &inst = *checked;
    // Made current before anything else, since openCompanyDatabase later finds the guest database
    // through Installation::current().
    Installation::setCurrent(inst.root());

    fb::Attachment registry;
    registry.attach(inst.connection(inst.registryPath()));
    // The registry is brought up to date before the company query runs against it; a registry
    // newer than the program stops the command here.
    if (const QString tooNew = upgradeDatabase(registry, SchemaUpgrade::Kind::Registry); !tooNew.isEmpty()) {
        err << tooNew << '\n';
        return false;
    }
    fb::Transaction tr(registry);
    ReportRecord record;
    QVector<QVariant> row;
    bool found = false;
    {
        // The statement goes before the transaction ends and the registry is left.
        fb::Statement s(tr, ReportQueries::company());
        // Names are collected from the prepared statement whether or not a row is found, so names
        // and values line up by index once the row is copied in.
        for (const fb::Column &c : s.columns()) record.names << c.name;
        s.setParam(QStringLiteral("p1"), firma);
        try {
            s.open();
            found = s.fetch(row);
            s.closeCursor();
        } catch (const fb::Error &e) {
            // A code that no company can have (longer than the column, or characters the registry
            // cannot hold) fails the comparison itself: isc_arith_except.
            constexpr qint64 arithmeticException = 335544321;
            if (!e.hasGds(arithmeticException)) throw;
        }
    }
    // The lookup only read, so it is rolled back, and the registry is left before any guest
    // database is opened.
    tr.rollback();
    registry.detach();
    if (!found) {
        err << "Firma bulunamadı: " << firma << '\n';
        return false;
    }
    record.values = row;
    // A row with an empty DATA_YOL names no guest database, so it is refused here rather than
    // failing later in the attach.
    if (dataYolOf(record).isEmpty()) {
        err << "Firmanın veritabanı tanımlanmamış: " << firma << '\n';
        return false;
    }
    *company = record;
    return true;
}

std::unique_ptr<fb::Attachment> openCompanyDatabase(const QString &root, const QString &firma, QTextStream &err,
                                                    ReportRecord *company)
{
    ReportRecord record;
    if (!readCompany(root, firma, err, &record)) return nullptr;
    if (company) *company = record;
    const Installation inst = Installation::current();
    auto guest = std::make_unique<fb::Attachment>();
    guest->attach(inst.connection(inst.guestDatabasePath(dataYolOf(record))));
    // Applied right after attaching, before any upgrade step can write to the guest database.
    AuditLog::applyIdentity(*guest);
    // On refusal the attachment is released with `guest`, and the caller only sees null.
    if (const QString tooNew = upgradeDatabase(*guest, SchemaUpgrade::Kind::Guest); !tooNew.isEmpty()) {
        err << tooNew << '\n';
        return nullptr;
    }
    return guest;
}
