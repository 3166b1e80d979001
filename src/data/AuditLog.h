#pragma once
#include <QList>
#include <QString>

namespace fb {
class Attachment;
}

// Who changes the guest table: the log's triggers read the user's name and the desk's name from
// the attachment's session, where every attachment of this run puts them.
namespace AuditLog {

// The user and desk of this run (the signed-in user and this machine; kimlik-cli: the
// operating system's user). Attachments made afterwards carry them.
void setIdentity(const QString &user, const QString &desk);
QString user();
QString desk();
// Puts the identity into the attachment's session (nothing when no user is set).
void applyIdentity(fb::Attachment &att);

// The operations the log records: the stored code and the text shown.
struct Operation {
    QString code;
    QString caption;
};
const QList<Operation> &operations();
QString operationCaption(const QString &code);

// One changed column of a log row, values as stored text (dates YYYY-MM-DD, times HH:MM:SS).
struct Change {
    QString column;
    QString before;
    QString after;
};
QList<Change> changes(const QString &stored);

} // namespace AuditLog
