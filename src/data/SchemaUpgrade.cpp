#include "data/SchemaUpgrade.h"
#include "data/Schema.h"

#include <QDir>

#include "data/NameTrigrams.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/queries/AuditQueries.h"

namespace SchemaUpgrade {

namespace {

bool hasVersionTable(fb::Transaction &tr)
{
    return fb::queryValue(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?"),
                          {QStringLiteral("SEMA_SURUMU")})
               .toInt() > 0;
}

// Adds the version table to a database of the first template. Another desk doing the same
// at the same moment makes one of the two fail; the table and its row are there either way.
void addVersionTable(fb::Attachment &att)
{
    fb::Transaction tr(att);
    try {
        if (!hasVersionTable(tr)) {
            fb::exec(tr, QStringLiteral("create table SEMA_SURUMU (ID smallint not null primary key, "
                                        "SURUM integer not null)"));
            tr.commit();
        }
        if (fb::queryValue(tr, QStringLiteral("select count(*) from SEMA_SURUMU")).toInt() == 0)
            fb::exec(tr, QStringLiteral("insert into SEMA_SURUMU (ID, SURUM) values (1, 1)"));
        tr.commit();
    } catch (const fb::Error &) {
        tr.rollback();
        const bool there =
            hasVersionTable(tr) && fb::queryValue(tr, QStringLiteral("select count(*) from SEMA_SURUMU")).toInt() > 0;
        tr.commit();
        if (!there) throw;
    }
}

QString tooNew(const fb::Attachment &att, int found, int known)
{
    return QStringLiteral("Veri tabanı bu programdan daha yeni bir sürümle hazırlanmış:\n%1\n\n"
                          "Veri tabanının sürümü %2, bu programın tanıdığı en son sürüm %3. Veri tabanına "
                          "dokunulmadı; programın yeni sürümünü kurunuz.")
        .arg(QDir::toNativeSeparators(att.params().database))
        .arg(found)
        .arg(known);
}

} // namespace

namespace {
std::optional<QList<Step>> g_guestOverride, g_registryOverride;
}

void overrideSteps(Kind kind, std::optional<QList<Step>> steps)
{
    (kind == Kind::Guest ? g_guestOverride : g_registryOverride) = std::move(steps);
}

QList<Step> steps(Kind kind)
{
    if (const auto &o = kind == Kind::Guest ? g_guestOverride : g_registryOverride) return *o;
    switch (kind) {
    case Kind::Guest:
        return {
            // The guest list runs in room order, newest first; with this index the engine streams
            // it instead of sorting the whole archive.
            {2, QStringLiteral("Konaklayan listesi için oda numarası dizini"),
             QStringLiteral("CREATE DESCENDING INDEX IX_KIMLIK_ODANO_DESC ON KIMLIK (ODANO)"), false},
            // Who registered, corrected, checked out or deleted which guest, written by triggers.
            {3, QStringLiteral("İşlem geçmişi"), AuditQueries::upgradeScript(), false},
            // A text inside a first name or surname is found through the names' trigrams.
            NameTrigrams::upgradeStep(4),
            // Turkey's provinces and districts, the missing ones added to a database made before.
            {5, QStringLiteral("İl ve ilçe listesi"), Schema::provincesScript(), false},
        };
    case Kind::Registry:
        return {};
    }
    return {};
}

int latestVersion(const QList<Step> &steps) { return steps.isEmpty() ? 1 : steps.last().version; }
int latestVersion(Kind kind) { return latestVersion(steps(kind)); }

int versionOf(fb::Attachment &att)
{
    fb::Transaction tr(att);
    int version = 1;
    if (hasVersionTable(tr)) {
        const QVariant v = fb::queryValue(tr, QStringLiteral("select SURUM from SEMA_SURUMU where ID = 1"));
        if (v.isValid() && !v.isNull()) version = v.toInt();
    }
    tr.commit();
    return version;
}

QString bringUpToDate(fb::Attachment &att, const QList<Step> &steps, const Progress &progress,
                      const StepAdvance &advance)
{
    const int latest = latestVersion(steps);
    const int start = versionOf(att);
    if (start > latest) return tooNew(att, start, latest);
    addVersionTable(att);
    QList<Step> pending;
    for (const Step &s : steps)
        if (s.version > start) pending << s;
    for (int i = 0; i < pending.size(); ++i) {
        const Step &step = pending[i];
        if (progress) progress(step, i, int(pending.size()));
        if (!step.prepare.isEmpty() && versionOf(att) < step.version) {
            for (const QString &sql : fb::splitScript(step.prepare)) {
                fb::Transaction own(att);
                try {
                    fb::exec(own, sql);
                    own.commit();
                } catch (const fb::Error &) {
                    own.rollback();
                    throw;
                }
            }
        }
        fb::Transaction tr(att);
        try {
            // The lock keeps a second desk out until this step is committed or rolled back.
            int now = 0;
            try {
                now =
                    fb::queryValue(tr, QStringLiteral("select SURUM from SEMA_SURUMU where ID = 1 with lock")).toInt();
            } catch (const fb::Error &e) {
                if (!e.isLockConflict()) throw;
                throw fb::Error(QStringLiteral("Veri tabanı şu anda başka bir masada güncelleniyor; biraz sonra "
                                               "yeniden deneyiniz."),
                                e.gdsCodes(), e.sqlCode(), e.sqlState());
            }
            if (now >= step.version) {
                tr.rollback(); // another desk has taken the database past this step
                continue;
            }
            for (const QString &sql : fb::splitScript(step.script)) fb::exec(tr, sql);
            if (step.fill)
                step.fill(tr, [&](int done, int total) {
                    if (advance) advance(step, done, total);
                });
            fb::exec(tr, QStringLiteral("update SEMA_SURUMU set SURUM = ? where ID = 1"), {step.version});
            tr.commit();
        } catch (const fb::Error &) {
            tr.rollback();
            throw;
        }
    }
    const int reached = versionOf(att);
    if (reached > latest) return tooNew(att, reached, latest);
    return {};
}

QString bringUpToDate(const fb::ConnectionParams &params, Kind kind, const Progress &progress,
                      const StepAdvance &advance)
{
    fb::Attachment att;
    att.attach(params);
    const QString problem = bringUpToDate(att, steps(kind), progress, advance);
    att.detach();
    return problem;
}

} // namespace SchemaUpgrade
