#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace fb {

class Transaction;

// SQL with named parameters (:p1, :P1, :op_id) turned into positional ones.
struct ParsedSql {
    QString sql;            // with '?' in place of each named parameter
    QStringList paramNames; // upper-cased, in order of appearance (a name may repeat)
};
ParsedSql parseNamedParams(const QString &sql);

struct Column {
    QString name; // alias or field name, as the engine reports it
    int type = 0; // SQL_* type without the null bit
    int subType = 0;
    int scale = 0;
    int length = 0;
};

// A prepared statement in one transaction. Parameters are set by name (case-insensitive).
// Values convert exactly: NUMERIC/DECIMAL as Decimal, DATE as QDate, TIME as QTime,
// TIMESTAMP as QDateTime, text as QString, text BLOB as QString, binary BLOB as QByteArray.
class Statement {
public:
    Statement(Transaction &tr, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QStringList &paramNames() const { return m_parsed.paramNames; }
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QVariant &value);
    void setParam(int index, const QVariant &value);
    void clearParams();

    const QVector<Column> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const; // -1 when absent
    bool isSelect() const;

    // Runs a statement without a cursor; returns the output row of a singleton
    // (RETURNING, EXECUTE PROCEDURE), empty otherwise.
    QVector<QVariant> execute();
    // Opens a cursor over the result; fetch() then reads rows one by one.
    void open();
    bool fetch(QVector<QVariant> &row);
    // Fetches up to maxRows rows without converting them (the bare engine's cost); returns
    // how many came.
    int drain(int maxRows = -1);
    void closeCursor();
    bool isCursorOpen() const { return m_cursor != nullptr; }
    int affectedRows();

    Transaction &transaction() const { return m_tr; }

private:
    void buildInput(QByteArray &buffer, Firebird::IMessageMetadata *&meta);
    void readRow(QVector<QVariant> &row);

    Transaction &m_tr;
    ParsedSql m_parsed;
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    QByteArray m_outBuffer;
    QVector<QVariant> m_params;
    QVector<Column> m_columns;
    unsigned m_type = 0;
};

// One-shot helpers.
QVector<QVariant> queryRow(Transaction &tr, const QString &sql, const QVariantList &params = {});
QVariant queryValue(Transaction &tr, const QString &sql, const QVariantList &params = {});
void exec(Transaction &tr, const QString &sql, const QVariantList &params = {});

} // namespace fb
