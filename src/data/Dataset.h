#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "data/fb/Error.h"

namespace fb {
class Transaction;
class Statement;
} // namespace fb

// Raised by post() and remove() when the row is no longer as it was read: deleted on another
// desk, changed there since it was read, or held by another desk's unsaved change. Nothing of
// the row has been written when it is raised.
class RowConflict : public fb::Error {
public:
    enum class Kind { Deleted, Changed, Locked };
    RowConflict(Kind kind, const QString &table, const fb::Error *cause = nullptr);
    Kind kind() const { return m_kind; }
    const QString &table() const { return m_table; }

private:
    Kind m_kind;
    QString m_table;
};

// A named dataset: a select statement that can be replaced at run time, rows fetched on
// demand, a current row, and - when it is bound to a table - insert, update, delete and
// refresh of one row by its key, all running at once in the dataset's transaction.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset(const QString &name, fb::Transaction &tr, QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    fb::Transaction &transaction() const { return m_tr; }

    // Binds the dataset to a table for editing. An empty key makes it read-only.
    void setTable(const QString &table, const QString &keyColumn, const QString &generator = {});
    QString table() const { return m_table; }
    QString keyColumn() const { return m_key; }
    bool isEditable() const { return !m_table.isEmpty() && !m_key.isEmpty(); }
    // Called for each new row after its key is drawn, before the screen sets anything.
    void setNewRecordHook(std::function<void(Dataset &)> hook) { m_newRecordHook = std::move(hook); }

    // Replacing the select text closes the dataset; the text stays until replaced again.
    void setSelectSql(const QString &sql);
    void setSelectSql(const QStringList &lines) { setSelectSql(lines.join(QLatin1Char('\n'))); }
    QString selectSql() const { return m_selectSql; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name.toUpper()); }
    // A detail re-runs whenever the master's current row changes; parameters whose names
    // are columns of the master take the master's current values.
    void setMaster(Dataset *master);
    Dataset *master() const { return m_master; }

    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Rows
    int fetchedCount() const { return static_cast<int>(m_rows.size()); }
    bool canFetchMore() const;
    int fetchMore(int count);
    int recordCount(); // fetches every row
    bool isEmpty();
    int position() const { return m_pos; } // -1 when there is no row
    bool setPosition(int row);
    bool first();
    bool next(); // false at the end: eof() is then true
    bool prior();
    bool last();
    bool eof() const { return m_eof; }
    bool locate(const QString &column, const QVariant &value); // exact, case-sensitive

    // Columns of the current row
    const QStringList &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;
    QVariant value(const QString &column) const;
    QVariant valueAt(int row, int column) const;
    QString text(const QString &column) const; // the program's text form
    int integer(const QString &column) const { return value(column).toInt(); }
    bool isNull(const QString &column) const;
    void setValue(const QString &column, const QVariant &value); // needs Edit or Insert
    bool isModified() const { return m_modified; }

    // Editing
    void insert(); // a new row at the end of the fetched rows
    void edit();
    // Saves the row. An update writes only the columns whose value changed since edit(), and
    // only while every column of the row still holds the value that was read (the row is locked
    // to check it). On RowConflict::Changed the row has been read again with this row's own
    // changes applied on top of it, still in edit state, so that post() can be called again;
    // on RowConflict::Deleted the row is gone from the dataset.
    void post();
    void cancel();
    void remove(); // the current row; RowConflict::Deleted when it was already gone
    void refreshRecord();
    void fullRefresh(); // re-runs the select keeping the position

signals:
    void reset(); // opened, closed, re-run
    void currentChanged(int row);
    void rowsAppended(int first, int last);
    void rowChanged(int row);
    void rowRemoved(int row);
    void stateChanged();
    // A detail that could not follow its master (it is closed then); a grid showing it reports it.
    void failed(const QString &text);

private:
    void ensureStatement();
    void ensureTableColumns();
    void bindParams(fb::Statement &s);
    QVector<QVariant> fetchRow(int row);
    void setCurrent(int row);
    void masterMoved();
    int writeRow(const QString &sql, const QVector<QVariant> &row, const QVariant &oldKey);
    QVariant keyOf(int row) const;
    void requireEditable() const;
    void lockRowAsRead();
    void forgetCurrentRow();

    fb::Transaction &m_tr;
    QString m_table, m_key, m_generator;
    QStringList m_tableColumns;
    bool m_privateRows = false; // a global temporary table: no other desk sees its rows
    std::function<void(Dataset &)> m_newRecordHook;
    QString m_selectSql;
    QHash<QString, QVariant> m_params;
    QPointer<Dataset> m_master;
    std::unique_ptr<fb::Statement> m_select;
    bool m_cursorDone = true;
    QStringList m_columns;
    std::vector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_saved; // the row as it was before edit
    int m_pos = -1;
    bool m_eof = true;
    bool m_modified = false;
    State m_state = State::Inactive;
};
