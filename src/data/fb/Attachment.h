#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;

struct ConnectionParams {
    QString database; // a local path (embedded engine) or host[/port]:path (a server)
    QString user = QStringLiteral("SYSDBA");
    QString password;
    bool asyncWrites = false; // switches forced writes off (bulk loads of throw-away databases only)
};

// One attachment to a database, with the connection character set UTF8 and dialect 3.
class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void attach(const ConnectionParams &params);
    // Creates a new database in the Turkish character set and attaches to it.
    void create(const ConnectionParams &params, int pageSize = 16384);
    void detach();
    bool isAttached() const { return m_att != nullptr; }
    const ConnectionParams &params() const { return m_params; }

    // The columns of a table in their stored order (cached).
    QStringList tableColumns(Transaction &tr, const QString &table);
    // The next value of a generator (outside transaction control).
    qint64 nextValue(Transaction &tr, const QString &generator);
    // Runs a script of statements separated by ';' (SET TERM changes the terminator),
    // each in tr and committed at once.
    void executeScript(Transaction &tr, const QString &script);

    // Interrupts the statement this attachment is running on another thread; harmless when
    // nothing runs.
    void cancelRunning();

    Firebird::IAttachment *handle() const { return m_att; }

private:
    Firebird::IAttachment *m_att = nullptr;
    ConnectionParams m_params;
    QHash<QString, QStringList> m_columns;
};

// Splits a script into statements, honouring SET TERM, quotes and comments.
QStringList splitScript(const QString &script);

} // namespace fb
