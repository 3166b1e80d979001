#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "data/UserRights.h"

namespace fb {
class Transaction;
}

// The statements of the company registry screens (companies, users and their rights).
namespace AdminQueries {

// The select texts of the registry datasets as the screens open them.
extern const QString kCompaniesSql; // every company, in the order they were added
extern const QString kUsersSql;     // every user, in the order they were added

struct UserRow {
    QVariant id;
    QString name;
    QVariantList rights; // the five stored columns, in the order of UserRights::columns()
};
// Every user as committed or pending in tr, in the order they were added.
QList<UserRow> users(fb::Transaction &tr);
// The names held by more than one user (compared exactly, letter case included).
QSet<QString> duplicateNames(const QList<UserRow> &rows);
// Whether a user other than exceptId already has this name (compared exactly).
bool userNameTaken(fb::Transaction &tr, const QString &name, const QVariant &exceptId);
// The users other than exceptId who hold the administrator's right (a user with five empty
// rights columns holds every right).
int otherAdministrators(fb::Transaction &tr, const QVariant &exceptId);
// The user's rights as stored now.
UserRights rightsOf(fb::Transaction &tr, const QVariant &userId);

// Whether a company already names this guest database.
bool dataYolTaken(fb::Transaction &tr, const QString &dataYol);

} // namespace AdminQueries
