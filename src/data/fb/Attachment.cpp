/*
 * Wraps one Firebird attachment through the OO API and caches the column names of each table it
 * has read. attach builds a DPB from the connection parameters and attaches through the
 * dispatcher. create runs CREATE DATABASE, drops that attachment, then attaches again with the
 * same parameters. detach frees the interface and empties the column cache. splitScript cuts a
 * script into statements, following SET TERM, and executeScript runs and commits them one at a
 * time.
 */
#include "data/fb/Attachment.h"

#include <QRegularExpression>
#include <ibase.h>

#include "core/Termination.h"
#include "data/fb/Client.h"
#include "data/fb/SqlText.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

using namespace Firebird;

namespace fb {
namespace {

// The user is always sent and the password only when it is non-empty. withCharset sets the UTF8
// connection character set, and asyncWrites turns forced writes off. The buffer bytes are copied
// into a QByteArray before the builder is disposed, since the pointer comes from the builder.
QByteArray dpbFor(const ConnectionParams &p, bool withCharset)
{
    detail::Status st;
    IXpbBuilder *dpb = detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty()) dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    if (withCharset) dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (p.asyncWrites) dpb->insertInt(&st, isc_dpb_force_write, 0);
    st.check();
    QByteArray out(reinterpret_cast<const char *>(dpb->getBuffer(&st)), static_cast<int>(dpb->getBufferLength(&st)));
    dpb->dispose();
    return out;
}

// Doubles each single quote and wraps the text in quotes, so it's becomes 'it''s'.
QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

// Any Error from detach is swallowed here, so a failing detach cannot throw out of the destructor.
Attachment::~Attachment()
{
    try {
        detach();
    } catch (const Error &) {
    }
}

void Attachment::attach(const ConnectionParams &params)
{
    // A second attach first drops the current attachment, so the object holds at most one.
    detach();
    detail::Status st;
    const QByteArray dpb = dpbFor(params, true);
    {
        // The embedded engine puts its own signal handlers in place as it loads; ours go back
        // before a signal can be taken.
        const Termination::HeldSignals held;
        IProvider *prov = detail::master()->getDispatcher();
        m_att = prov->attachDatabase(&st, params.database.toUtf8().constData(), static_cast<unsigned>(dpb.size()),
                                     reinterpret_cast<const unsigned char *>(dpb.constData()));
        prov->release();
    }
    // Checked only after the signal scope has closed. m_params is set only when the attach
    // succeeded.
    st.check();
    m_params = params;
}

void Attachment::create(const ConnectionParams &params, int pageSize)
{
    detach();
    // The path, user and password go into the statement as quoted literals, and the statement runs
    // in dialect 3.
    QString stmt = QStringLiteral("CREATE DATABASE %1 USER %2").arg(quoted(params.database), quoted(params.user));
    if (!params.password.isEmpty()) stmt += QStringLiteral(" PASSWORD ") + quoted(params.password);
    stmt += QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET WIN1254 COLLATION PXW_TURK").arg(pageSize);
    detail::Status st;
    const QByteArray utf8 = stmt.toUtf8();
    IAttachment *created = nullptr;
    {
        const Termination::HeldSignals held;
        created = detail::util()->executeCreateDatabase(&st, static_cast<unsigned>(utf8.size()), utf8.constData(), 3,
                                                        nullptr);
    }
    st.check();
    // This attachment only creates the file. It is detached, and released if that fails. attach
    // then opens the database again with the full DPB, including the UTF8 character set.
    created->detach(&st);
    if (st.failed()) created->release();
    st.check();
    attach(params);
}

void Attachment::cancelRunning()
{
    if (!m_att) return;
    detail::Status st;
    // Asks the engine to stop the operation running on this attachment; fb_cancel_raise makes that
    // call end with an error. Does nothing when nothing is attached.
    m_att->cancelOperation(&st, fb_cancel_raise);
}

void Attachment::detach()
{
    if (!m_att) return;
    detail::Status st;
    m_att->detach(&st);
    if (st.failed()) {
        // The attachment is unusable either way; free the interface and report, unless the
        // connection was already lost: then there is nothing left to leave.
        m_att->release();
        m_att = nullptr;
        m_columns.clear();
        const Error e = detail::errorFrom(&st);
        if (!e.isConnectionLost()) throw e;
        return;
    }
    // The cache is cleared on every detach, so a later attach to another database never sees old
    // columns.
    m_att = nullptr;
    m_columns.clear();
}

QStringList Attachment::tableColumns(Transaction &tr, const QString &table)
{
    // The key is upper-cased, so "kimlik" and "KIMLIK" share one entry, and the catalogue query
    // uses the same upper-cased name. A table with no rows in the catalogue throws and is not
    // cached.
    const QString key = table.toUpper();
    auto it = m_columns.constFind(key);
    if (it != m_columns.constEnd()) return *it;
    Statement s(tr, QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                                   "where rdb$relation_name = :t order by rdb$field_position"));
    s.setParam(QStringLiteral("t"), key);
    s.open();
    QStringList cols;
    QVector<QVariant> row;
    while (s.fetch(row)) cols << row.at(0).toString();
    if (cols.isEmpty()) throw Error(QStringLiteral("Tablo bulunamadı: %1").arg(table));
    m_columns.insert(key, cols);
    return cols;
}

// Each call advances the generator, so two calls never return the same value.
qint64 Attachment::nextValue(Transaction &tr, const QString &generator)
{
    // The generator name is a fixed identifier of the program, never user text.
    return queryValue(tr, QStringLiteral("select next value for %1 from rdb$database").arg(generator)).toLongLong();
}

void Attachment::executeScript(Transaction &tr, const QString &script)
{
    // Each statement runs and is committed on its own. A failing statement rolls back only itself,
    // the earlier ones stay, and the error text gets the first 300 characters of that statement.
    for (const QString &sql : splitScript(script)) {
        detail::Status st;
        const QByteArray utf8 = sql.toUtf8();
        m_att->execute(&st, tr.handle(), static_cast<unsigned>(utf8.size()), utf8.constData(), 3, nullptr, nullptr,
                       nullptr, nullptr);
        if (st.failed()) {
            Error e = detail::errorFrom(&st);
            tr.rollback();
            throw Error(e.text() + QStringLiteral("\n\n") + sql.left(300), e.gdsCodes(), e.sqlCode(), e.sqlState(),
                        e.osErrors());
        }
        tr.commit();
    }
    // Reached only when every statement succeeded; the script may have changed table definitions.
    m_columns.clear();
}

QStringList splitScript(const QString &script)
{
    // Comments become a space and quoted pieces are copied whole, so a terminator inside quotes
    // never splits. Example: "SET TERM ^ ;" is cut at ";" into "SET TERM ^", which sets term to
    // "^". Then "... END^" is cut at "^", and "SET TERM ; ^" restores ";". SET TERM statements are
    // never output.
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    auto flush = [&]() {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty()) return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << s;
    };
    for (const SqlPiece &piece : scanSql(script)) {
        const QStringView text = QStringView(script).mid(piece.start, piece.length);
        if (piece.kind == SqlPiece::Kind::Comment) {
            cur += QLatin1Char(' '); // a comment separates words as a space does
            continue;
        }
        if (piece.kind == SqlPiece::Kind::Quoted) {
            cur += text;
            continue;
        }
        for (qsizetype i = 0; i < text.size();) {
            // Matches a terminator of several characters, but only within one unquoted piece.
            if (text.mid(i).startsWith(term)) {
                flush();
                i += term.size();
            } else {
                cur += text[i];
                ++i;
            }
        }
    }
    // The final flush keeps a last statement that has no terminator.
    flush();
    return out;
}

} // namespace fb
