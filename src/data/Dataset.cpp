/*
 * Implements the dataset: rows of a select statement are fetched in batches into memory around a
 * current row, and single-row edits are written back as insert, update and delete statements built
 * from the bound table's columns and key. open() prepares the statement on first use, binds each
 * parameter from the master's current row or from the stored values, and fetches a single row;
 * navigation and locate fetch further batches as they need them. edit() keeps a copy of the row,
 * setValue() changes the row in memory, and post() writes the changed columns after locking and
 * comparing the stored row, raising RowConflict when another desk deleted, changed or holds it.
 * Every change is announced by a signal so that models can follow.
 */
#include "data/Dataset.h"

#include "core/Formats.h"
#include "data/EngineFault.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace {
// open() fetches only this many rows, which is enough to tell whether there is a current row and
// whether eof() holds; later rows come in as they are asked for.
constexpr int kFirstBatch = 1;

QString quotedName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Two nulls are equal and a null never equals a value. Values of different types are compared
// through their program text form, so an integer read from the database can match the same number
// held in another type.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.typeId() == b.typeId()) return a == b;
    return Formats::text(a) == Formats::text(b);
}

// Gives the user-facing message for each kind of conflict. Locked falls through to the text after
// the switch.
QString conflictText(RowConflict::Kind kind)
{
    switch (kind) {
    case RowConflict::Kind::Deleted:
        return QStringLiteral("Kayıt başka bir bilgisayarda silinmiş; değişiklik kaydedilmedi.");
    case RowConflict::Kind::Changed:
        return QStringLiteral("Kayıt siz düzenlerken başka bir bilgisayarda değiştirilmiş; değişiklik kaydedilmedi. "
                              "Kayıt yeniden okundu ve sizin değişiklikleriniz yeniden uygulandı; kontrol edip "
                              "yeniden kaydediniz.");
    case RowConflict::Kind::Locked:
        break;
    }
    return QStringLiteral("Kayıt şu anda başka bir bilgisayarda değiştiriliyor; değişiklik kaydedilmedi. "
                          "Lütfen biraz sonra yeniden deneyiniz.");
}
} // namespace

// Keeps the database codes of the engine error that caused the conflict when one is given;
// otherwise the codes are empty and the SQL code is 0.
RowConflict::RowConflict(Kind kind, const QString &table, const fb::Error *cause)
    : fb::Error(conflictText(kind), cause ? cause->gdsCodes() : QVector<qint64>(), cause ? cause->sqlCode() : 0,
                cause ? cause->sqlState() : QString()),
      m_kind(kind), m_table(table)
{}

Dataset::Dataset(const QString &name, fb::Transaction &tr, QObject *parent) : QObject(parent), m_tr(tr)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setTable(const QString &table, const QString &keyColumn, const QString &generator)
{
    // Table and key are stored upper-case because they are compared with the upper-cased column
    // names. Clearing the cached table columns makes the next post() read them again for the new
    // table.
    m_table = table.toUpper();
    m_key = keyColumn.toUpper();
    m_generator = generator;
    m_tableColumns.clear();
}

void Dataset::setSelectSql(const QString &sql)
{
    close();
    m_selectSql = sql;
    // Dropping the prepared statement makes ensureStatement() prepare the new text on the next
    // open().
    m_select.reset();
}

void Dataset::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

void Dataset::setMaster(Dataset *master)
{
    // Only this detail's connections to the old master are removed. Both moving and re-running the
    // master re-run the detail.
    if (m_master) disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (master) {
        connect(master, &Dataset::currentChanged, this, &Dataset::masterMoved);
        connect(master, &Dataset::reset, this, &Dataset::masterMoved);
    }
}

void Dataset::masterMoved()
{
    // A closed detail stays closed: it is re-run only while it is open. On failure it is closed
    // and the error goes to failed() instead of propagating out of the signal handler.
    if (!isOpen()) return;
    try {
        close();
        open();
    } catch (const std::exception &e) {
        close();
        emit failed(EngineFault::describe(e));
    }
}

void Dataset::ensureStatement()
{
    if (!m_select) m_select = std::make_unique<fb::Statement>(m_tr, m_selectSql);
}

void Dataset::ensureTableColumns()
{
    if (!m_tableColumns.isEmpty()) return;
    // Cached per table until setTable() clears it. post() writes exactly these columns.
    m_tableColumns = m_tr.attachment().tableColumns(m_tr, m_table);
    constexpr int kFirstTemporaryType = 4; // RDB$RELATION_TYPE of both kinds of global temporary table
    m_privateRows = fb::queryValue(m_tr,
                                   QStringLiteral("select rdb$relation_type from rdb$relations "
                                                  "where rdb$relation_name=?"),
                                   {m_table})
                        .toInt() >= kFirstTemporaryType;
}

void Dataset::bindParams(fb::Statement &s)
{
    for (const QString &name : s.paramNames()) {
        if (m_master && m_master->isOpen() && m_master->columnIndex(name) >= 0) {
            // A parameter named after a master column takes the master's current value, or null
            // when the master has no current row. Any other parameter takes the stored value,
            // which is an invalid QVariant when it was never set.
            s.setParam(name, m_master->position() >= 0 ? m_master->value(name) : QVariant());
        } else {
            s.setParam(name, m_params.value(name));
        }
    }
}

void Dataset::open()
{
    if (isOpen()) close();
    ensureStatement();
    bindParams(*m_select);
    m_select->open();
    m_cursorDone = false;
    m_columns.clear();
    for (const auto &c : m_select->columns()) m_columns << c.name.toUpper();
    m_rows.clear();
    m_state = State::Browse;
    // The signals go out in a fixed order: rowsAppended for the first row, then reset,
    // stateChanged and currentChanged.
    fetchMore(kFirstBatch);
    m_pos = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    emit reset();
    emit stateChanged();
    emit currentChanged(m_pos);
}

void Dataset::close()
{
    // Closing a closed dataset emits nothing. Any unposted edit is dropped together with the rows,
    // without a write.
    if (m_state == State::Inactive) return;
    if (m_select) m_select->closeCursor();
    m_cursorDone = true;
    m_rows.clear();
    m_pos = -1;
    m_eof = true;
    m_modified = false;
    m_state = State::Inactive;
    emit reset();
    emit stateChanged();
}

bool Dataset::canFetchMore() const { return isOpen() && !m_cursorDone; }

int Dataset::fetchMore(int count)
{
    if (!canFetchMore()) return 0;
    const int first = fetchedCount();
    QVector<QVariant> row;
    int got = 0;
    while (got < count) {
        if (!m_select->fetch(row)) {
            m_cursorDone = true;
            break;
        }
        m_rows.push_back(row);
        ++got;
    }
    if (got > 0) emit rowsAppended(first, first + got - 1);
    return got;
}

int Dataset::recordCount()
{
    while (canFetchMore()) fetchMore(1000);
    return fetchedCount();
}

bool Dataset::isEmpty()
{
    if (m_rows.empty()) fetchMore(1);
    return m_rows.empty();
}

void Dataset::setCurrent(int row)
{
    if (row == m_pos) return;
    m_pos = row;
    emit currentChanged(row);
}

bool Dataset::setPosition(int row)
{
    if (!isOpen() || row < 0) return false;
    while (row >= fetchedCount() && canFetchMore()) fetchMore(std::max(100, row - fetchedCount() + 1));
    if (row >= fetchedCount()) return false;
    // Moving to any row, including the current one, first saves a pending edit or insert, so
    // post() may throw from here.
    if (m_state == State::Edit || m_state == State::Insert) post();
    m_eof = false;
    setCurrent(row);
    return true;
}

bool Dataset::first()
{
    if (!isOpen()) return false;
    if (m_rows.empty()) fetchMore(1);
    if (m_rows.empty()) {
        m_eof = true;
        setCurrent(-1);
        return false;
    }
    return setPosition(0);
}

bool Dataset::next()
{
    if (!isOpen()) return false;
    // The next batch is fetched only when the current row is the last one fetched. eof() becomes
    // true without moving the position.
    if (m_pos + 1 >= fetchedCount()) fetchMore(100);
    if (m_pos + 1 >= fetchedCount()) {
        m_eof = true;
        return false;
    }
    return setPosition(m_pos + 1);
}

bool Dataset::prior()
{
    if (m_pos <= 0) return false;
    return setPosition(m_pos - 1);
}

bool Dataset::last()
{
    recordCount();
    return fetchedCount() > 0 && setPosition(fetchedCount() - 1);
}

bool Dataset::locate(const QString &column, const QVariant &value)
{
    if (!isOpen()) return false;
    const int c = columnIndex(column);
    if (c < 0) return false;
    for (int r = 0;; ++r) {
        // Scans the fetched rows one by one and fetches 500 more whenever the scan reaches their
        // end; returns false once the cursor is exhausted without a match.
        if (r >= fetchedCount() && (!canFetchMore() || fetchMore(500) == 0)) return false;
        if (sameValue(m_rows[static_cast<size_t>(r)][c], value)) return setPosition(r);
    }
}

int Dataset::columnIndex(const QString &name) const { return static_cast<int>(m_columns.indexOf(name.toUpper())); }

QVariant Dataset::valueAt(int row, int column) const
{
    // Out-of-range rows or columns, including position -1, give an invalid QVariant rather than
    // throwing.
    if (row < 0 || row >= fetchedCount() || column < 0 || column >= m_columns.size()) return {};
    return m_rows[static_cast<size_t>(row)][column];
}

QVariant Dataset::value(const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0) throw fb::Error(QStringLiteral("%1: alan bulunamadı: %2").arg(name(), column));
    return valueAt(m_pos, c);
}

QString Dataset::text(const QString &column) const { return Formats::text(value(column)); }

bool Dataset::isNull(const QString &column) const { return value(column).isNull(); }

void Dataset::requireEditable() const
{
    // The editable check comes first, so a read-only dataset reports that it cannot be changed
    // even when it is closed.
    if (!isEditable()) throw fb::Error(QStringLiteral("%1 değiştirilemez.").arg(name()));
    if (!isOpen()) throw fb::Error(QStringLiteral("%1 açık değil.").arg(name()));
}

void Dataset::setValue(const QString &column, const QVariant &v)
{
    const int c = columnIndex(column);
    if (c < 0) throw fb::Error(QStringLiteral("%1: alan bulunamadı: %2").arg(name(), column));
    // Setting a value on a browsed row enters edit state implicitly, which also takes the copy
    // that post() compares against.
    if (m_state == State::Browse) edit();
    if ((m_state != State::Edit && m_state != State::Insert) || m_pos < 0)
        throw fb::Error(QStringLiteral("%1 düzenleme durumunda değil.").arg(name()));
    m_rows[static_cast<size_t>(m_pos)][c] = v;
    m_modified = true;
    emit rowChanged(m_pos);
}

void Dataset::insert()
{
    requireEditable();
    // A pending row is saved before the new row is added, so only one row is ever in edit or
    // insert state.
    if (m_state == State::Edit || m_state == State::Insert) post();
    // The new row is appended after the fetched rows, not after the table's end, and every column
    // starts as an invalid QVariant.
    QVector<QVariant> row(m_columns.size());
    m_rows.push_back(row);
    const int at = fetchedCount() - 1;
    m_state = State::Insert;
    m_modified = false;
    m_eof = false;
    emit rowsAppended(at, at);
    setCurrent(at);
    emit stateChanged();
    const int k = columnIndex(m_key);
    // The key comes from the generator only when the select includes the key column. The hook then
    // runs before the screen sets any value.
    if (!m_generator.isEmpty() && k >= 0)
        m_rows[static_cast<size_t>(at)][k] = m_tr.attachment().nextValue(m_tr, m_generator);
    if (m_newRecordHook) m_newRecordHook(*this);
    emit rowChanged(at);
}

void Dataset::edit()
{
    requireEditable();
    if (m_state == State::Edit || m_state == State::Insert) return;
    if (m_pos < 0) throw fb::Error(QStringLiteral("%1: düzenlenecek kayıt yok.").arg(name()));
    // This copy is the reference for which columns post() writes, for the conflict check in
    // lockRowAsRead() and for cancel().
    m_saved = m_rows[static_cast<size_t>(m_pos)];
    m_state = State::Edit;
    m_modified = false;
    emit stateChanged();
}

QVariant Dataset::keyOf(int row) const { return valueAt(row, columnIndex(m_key)); }

int Dataset::writeRow(const QString &sql, const QVector<QVariant> &values, const QVariant &oldKey)
{
    fb::Statement s(m_tr, sql);
    int i = 0;
    for (; i < values.size(); ++i) s.setParam(i, values[i]);
    // The old key is bound as the last positional parameter, after the values, to match the "where
    // key=?" that follows the set list.
    if (oldKey.isValid()) s.setParam(i, oldKey);
    s.execute();
    return s.affectedRows();
}

void Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert) return;
    ensureTableColumns();
    if (m_state == State::Insert) {
        const auto &row = m_rows[static_cast<size_t>(m_pos)];
        QStringList names, marks;
        QVector<QVariant> values;
        // An insert writes every table column; a column the select does not return is written as
        // null.
        for (const QString &col : m_tableColumns) {
            names << quotedName(col);
            marks << QStringLiteral("?");
            const int c = columnIndex(col);
            values << (c >= 0 ? row[c] : QVariant());
        }
        writeRow(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(m_table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values, QVariant());
    } else {
        QStringList sets;
        QVector<QVariant> values;
        {
            const auto &row = m_rows[static_cast<size_t>(m_pos)];
            for (const QString &col : m_tableColumns) {
                const int c = columnIndex(col);
                // The key column is never updated. Unchanged columns are skipped, so an edit that
                // leaves every value as read writes nothing and takes no lock.
                if (col == m_key || c < 0 || sameValue(row[c], m_saved.value(c))) continue;
                sets << quotedName(col) + QStringLiteral("=?");
                values << row[c];
            }
        }
        if (!sets.isEmpty()) {
            // Rows of a global temporary table are seen by no other desk, so the lock and
            // comparison are skipped for them.
            if (!m_privateRows) lockRowAsRead();
            const int written = writeRow(QStringLiteral("update %1 set %2 where %3=?")
                                             .arg(m_table, sets.join(QLatin1Char(',')), quotedName(m_key)),
                                         values, m_saved.value(columnIndex(m_key)));
            // No row matched the key the row was read with: the row was deleted after the lock
            // check, or its rows are private and were not checked.
            if (written == 0) {
                forgetCurrentRow();
                throw RowConflict(RowConflict::Kind::Deleted, m_table);
            }
        }
    }
    m_state = State::Browse;
    m_modified = false;
    m_saved.clear();
    emit stateChanged();
    // Reads the saved row back by its key, so the row shows what the table now holds.
    refreshRecord();
}

// Locks the row as it is now and checks it against the row as it was read. A row changed
// meanwhile is taken as it is now, with this row's own changes applied on top of it.
void Dataset::lockRowAsRead()
{
    fb::Statement s(m_tr, QStringLiteral("select * from %1 where %2=? with lock").arg(m_table, quotedName(m_key)));
    s.setParam(0, m_saved.value(columnIndex(m_key)));
    QVector<QVariant> fresh;
    try {
        fresh = s.execute();
    } catch (const fb::Error &e) {
        if (e.isLockConflict()) throw RowConflict(RowConflict::Kind::Locked, m_table, &e);
        throw;
    }
    if (fresh.isEmpty()) {
        forgetCurrentRow();
        throw RowConflict(RowConflict::Kind::Deleted, m_table);
    }
    QVector<QVariant> current = m_saved;
    const auto &cols = s.columns();
    for (int i = 0; i < cols.size(); ++i) {
        const int c = columnIndex(cols[i].name);
        // Only columns that the dataset also has are taken from the fresh row; all other columns
        // keep the values that were read.
        if (c >= 0) current[c] = fresh[i];
    }
    bool changed = false;
    for (int c = 0; c < current.size() && !changed; ++c) changed = !sameValue(current[c], m_saved[c]);
    if (!changed) return;
    auto &row = m_rows[static_cast<size_t>(m_pos)];
    // For example, read A=1 and B=2, the user sets B=5, and another desk set A=3. The merged row
    // is A=3, B=5, the copy becomes A=3, B=2, and the next post() writes only B.
    QVector<QVariant> merged = current;
    for (int c = 0; c < row.size(); ++c)
        if (!sameValue(row[c], m_saved.value(c))) merged[c] = row[c];
    m_saved = current;
    row = merged;
    // The row stays in edit state with the fresh copy as its reference, so calling post() again
    // checks and writes against what the table holds now.
    m_modified = true;
    emit rowChanged(m_pos);
    throw RowConflict(RowConflict::Kind::Changed, m_table);
}

// The current row no longer exists in the table: it leaves the dataset without a statement.
void Dataset::forgetCurrentRow()
{
    const int at = m_pos;
    if (at < 0) return;
    const bool wasEditing = m_state != State::Browse;
    m_rows.erase(m_rows.begin() + at);
    m_saved.clear();
    m_modified = false;
    m_state = State::Browse;
    emit rowRemoved(at);
    if (wasEditing) emit stateChanged();
    // When the removed row was the last one fetched, one more row is fetched so the position can
    // move onto it rather than back.
    if (at >= fetchedCount()) fetchMore(1);
    // Setting the position to -2, which it never holds otherwise, makes setCurrent() always emit
    // currentChanged. For example, removing row 2 of 3 with no rows left to fetch moves the
    // position to min(2, 1) = 1, and to -1 when no row is left.
    m_pos = -2;
    setCurrent(std::min(at, fetchedCount() - 1));
    m_eof = fetchedCount() == 0;
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        const int at = m_pos;
        m_rows.erase(m_rows.begin() + at);
        m_state = State::Browse;
        m_modified = false;
        emit rowRemoved(at);
        emit stateChanged();
        m_pos = -2; // force the signal
        setCurrent(std::min(at, fetchedCount() - 1));
    } else if (m_state == State::Edit) {
        // The edited row is restored from the copy taken by edit(). Nothing was written, so no
        // statement runs.
        m_rows[static_cast<size_t>(m_pos)] = m_saved;
        m_saved.clear();
        m_state = State::Browse;
        m_modified = false;
        emit rowChanged(m_pos);
        emit stateChanged();
    }
}

void Dataset::remove()
{
    requireEditable();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit) cancel();
    if (m_pos < 0) throw fb::Error(QStringLiteral("%1: silinecek kayıt yok.").arg(name()));
    fb::Statement s(m_tr, QStringLiteral("delete from %1 where %2=?").arg(m_table, quotedName(m_key)));
    s.setParam(0, keyOf(m_pos));
    s.execute();
    // The row leaves the dataset whether or not the delete found it. A conflict is raised only
    // afterwards, so the caller sees a row that is already gone.
    const bool gone = s.affectedRows() == 0;
    forgetCurrentRow();
    if (gone) throw RowConflict(RowConflict::Kind::Deleted, m_table);
}

void Dataset::refreshRecord()
{
    if (!isEditable() || m_pos < 0) return;
    // This read takes no lock. When the key no longer matches any row, the row is left as it is.
    fb::Statement s(m_tr, QStringLiteral("select * from %1 where %2=?").arg(m_table, quotedName(m_key)));
    s.setParam(0, keyOf(m_pos));
    const QVector<QVariant> fresh = s.execute();
    if (fresh.isEmpty()) return;
    auto &row = m_rows[static_cast<size_t>(m_pos)];
    const auto &cols = s.columns();
    for (int i = 0; i < cols.size(); ++i) {
        const int c = columnIndex(cols[i].name);
        if (c >= 0) row[c] = fresh[i];
    }
    emit rowChanged(m_pos);
}

void Dataset::fullRefresh()
{
    if (!isOpen()) {
        open();
        return;
    }
    // A pending edit is saved first, so a conflict raised here leaves the dataset unrefreshed.
    if (m_state == State::Edit || m_state == State::Insert) post();
    const int oldPos = m_pos;
    const QVariant key = isEditable() && m_pos >= 0 && columnIndex(m_key) >= 0 ? keyOf(m_pos) : QVariant();
    open();
    // The row is found again by its key first. Otherwise the old position is restored, or the last
    // row when fewer rows exist now. Position 0 needs no step because open() already stands there.
    if (key.isValid() && !key.isNull() && locate(m_key, key)) return;
    if (oldPos > 0 && !setPosition(oldPos)) last();
}
