#pragma once
#include <QString>
#include <QVector>
#include <stdexcept>

namespace fb {

// The one error type of the database layer: the engine's codes, SQLSTATE and text.
class Error : public std::runtime_error {
public:
    Error(QString text, QVector<qint64> gdsCodes = {}, int sqlCode = 0, QString sqlState = {},
          QVector<int> osErrors = {});
    const QString &text() const { return m_text; }
    const QVector<qint64> &gdsCodes() const { return m_gds; }
    int sqlCode() const { return m_sqlCode; }
    const QString &sqlState() const { return m_sqlState; }
    bool hasGds(qint64 code) const { return m_gds.contains(code); }
    // The operating system's error numbers the engine reported (ENOSPC for a full disk...).
    const QVector<int> &osErrors() const { return m_os; }
    // A row locked or changed by another uncommitted transaction (no-wait conflict).
    bool isLockConflict() const;
    // The server stopped, the network went away or the engine shut the connection.
    bool isConnectionLost() const;

private:
    QString m_text;
    QVector<qint64> m_gds;
    int m_sqlCode;
    QString m_sqlState;
    QVector<int> m_os;
};

} // namespace fb
