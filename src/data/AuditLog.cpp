/*
 * Keeps this run's user and desk in two file-level strings that setIdentity fills and
 * applyIdentity writes into an attachment's session through the kSetSession query. It also offers
 * the fixed list of logged operations and a parser for the stored change text.
 */
#include "data/AuditLog.h"

#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "data/queries/AuditQueries.h"

namespace AuditLog {

namespace {
QString g_user, g_desk;
}

void setIdentity(const QString &user, const QString &desk)
{
    g_user = user;
    g_desk = desk;
}

QString user() { return g_user; }
QString desk() { return g_desk; }

void applyIdentity(fb::Attachment &att)
{
    // Nothing is written when no user was set or the attachment is closed; the names are cut to 60
    // and 100 characters before binding.
    if (g_user.isEmpty() || !att.isAttached()) return;
    fb::Transaction tr(att);
    fb::queryRow(tr, AuditQueries::kSetSession, {g_user.left(60), g_desk.left(100)});
    tr.commit();
}

const QList<Operation> &operations()
{
    static const QList<Operation> all{{QStringLiteral("KAYIT"), QStringLiteral("Kayıt")},
                                      {QStringLiteral("DUZELTME"), QStringLiteral("Düzeltme")},
                                      {QStringLiteral("CIKIS"), QStringLiteral("Çıkış")},
                                      {QStringLiteral("SILME"), QStringLiteral("Silme")}};
    return all;
}

QString operationCaption(const QString &code)
{
    for (const Operation &o : operations())
        if (o.code == code) return o.caption;
    // An unknown code is shown as it stands.
    return code;
}

QList<Change> changes(const QString &stored)
{
    QList<Change> out;
    // One change per line, with column, before and after separated by tabs; lines with fewer than
    // three fields are skipped. For example, "ODA_ID\t3\t5" gives column ODA_ID, before 3, after
    // 5.
    for (const QString &line : stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 3) continue;
        out << Change{parts[0], parts[1], parts[2]};
    }
    return out;
}

} // namespace AuditLog
