/*
 * Answers the user registry's questions about uniqueness and rights by reading the KULLANICI rows
 * through fb::Statement and comparing them in client code. Each check re-reads every user in the
 * given transaction, so it also sees that transaction's uncommitted changes. The two exported
 * select texts are used by the screens' own datasets.
 */
#include "data/queries/AdminQueries.h"

#include <QHash>

#include "data/fb/Statement.h"

namespace AdminQueries {

const QString kCompaniesSql = QStringLiteral("SELECT * FROM FIRMA_TANIM ORDER BY ID");
const QString kUsersSql = QStringLiteral("select * from kullanici order by id");

namespace {
const QString kUserRowsSql =
    QStringLiteral("select ID, KULLANICI_ADI, EKLE, SIL, DEGISTIR, INCELE, YONETICI from KULLANICI order by ID");
const QString kUserRightsSql =
    QStringLiteral("select EKLE, SIL, DEGISTIR, INCELE, YONETICI from KULLANICI where ID = ?");
const QString kDataYolCountSql = QStringLiteral("select count(*) from FIRMA_TANIM where DATA_YOL = ?");
} // namespace

QList<UserRow> users(fb::Transaction &tr)
{
    QList<UserRow> rows;
    fb::Statement s(tr, kUserRowsSql);
    s.open();
    QVector<QVariant> r;
    while (s.fetch(r)) {
        UserRow u;
        u.id = r.at(0);
        u.name = r.at(1).toString();
        // The rights sit at columns 2 to 6, after ID and KULLANICI_ADI, so this loop takes exactly
        // the five rights columns.
        for (int i = 2; i < 7; ++i) u.rights << r.at(i);
        rows << u;
    }
    return rows;
}

QSet<QString> duplicateNames(const QList<UserRow> &rows)
{
    QHash<QString, int> count;
    // Counts each exact name. For example, names "a", "a", "b" give a=2 and b=1, so only "a" is
    // returned.
    for (const UserRow &u : rows) ++count[u.name];
    QSet<QString> names;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > 1) names.insert(it.key());
    return names;
}

bool userNameTaken(fb::Transaction &tr, const QString &name, const QVariant &exceptId)
{
    // Compared here rather than by the engine, whose collation may fold letter case.
    for (const UserRow &u : users(tr))
        if (u.name == name && u.id != exceptId) return true;
    return false;
}

int otherAdministrators(fb::Transaction &tr, const QVariant &exceptId)
{
    int n = 0;
    for (const UserRow &u : users(tr))
        if (u.id != exceptId && UserRights::fromStored(u.rights).has(Right::Yonetici)) ++n;
    return n;
}

UserRights rightsOf(fb::Transaction &tr, const QVariant &userId)
{
    const QVector<QVariant> r = fb::queryRow(tr, kUserRightsSql, {userId});
    // An empty row is treated as a missing user and gets no rights.
    if (r.isEmpty()) return UserRights::none();
    // The row is copied into a QVariantList, which fromStored takes.
    return UserRights::fromStored(QVariantList(r.cbegin(), r.cend()));
}

bool dataYolTaken(fb::Transaction &tr, const QString &dataYol)
{
    // Any count above zero means the path is already used by some company.
    return fb::queryValue(tr, kDataYolCountSql, {dataYol}).toInt() > 0;
}

} // namespace AdminQueries
