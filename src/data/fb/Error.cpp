/*
 * Turns the engine's status objects into fb::Error and gives process-wide access to the engine's
 * master and util interfaces. A caller makes a detail::Status, passes &st to an engine call and
 * then calls check(). On failure, errorFrom walks the status vector and builds an Error carrying
 * the formatted text, the gds codes, the operating system error numbers, the SQLSTATE and the
 * SQLCODE. Error's predicates then search that code list.
 */
#include "data/fb/Error.h"

#include <cstdlib>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

#include "data/fb/Client.h"

namespace fb {

Error::Error(QString text, QVector<qint64> gdsCodes, int sqlCode, QString sqlState, QVector<int> osErrors)
    : std::runtime_error(text.toStdString()), m_text(std::move(text)), m_gds(std::move(gdsCodes)), m_sqlCode(sqlCode),
      m_sqlState(std::move(sqlState)), m_os(std::move(osErrors))
{}

bool Error::isLockConflict() const
{
    return hasGds(isc_lock_conflict) || hasGds(isc_update_conflict) || hasGds(isc_deadlock);
}

bool Error::isConnectionLost() const
{
    for (qint64 code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection,
                        isc_shutdown, isc_att_shutdown, isc_shutdown_timeout})
        if (hasGds(code)) return true;
    return false;
}

namespace detail {

Firebird::IMaster *master()
{
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe.
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status() { m_status->dispose(); }

bool Status::failed() const { return m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS; }

void Status::check()
{
    if (failed()) {
        Error e = errorFrom(&m_wrapper);
        // The wrapper is reset before the throw, so a later call made through the same Status
        // starts without the old error.
        m_wrapper.init();
        throw e;
    }
}

Error errorFrom(Firebird::IStatus *status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    QVector<qint64> codes;
    QVector<int> os;
    const ISC_STATUS *vector = status->getErrors();
    // The vector is a run of tag/value entries ending in isc_arg_end. isc_arg_cstring carries two
    // values (length and pointer), so it skips two. For example, {isc_arg_gds, isc_lock_conflict,
    // isc_arg_string, ptr, isc_arg_end} yields codes = [isc_lock_conflict].
    for (const ISC_STATUS *p = vector; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p++;
        if (arg == isc_arg_gds) codes.append(*p);
        if (arg == isc_arg_unix) os.append(int(*p));
        if (arg == isc_arg_cstring)
            p += 2;
        else
            p += 1;
    }
    // A SQLSTATE is five characters. The zeroed sixth byte keeps the buffer terminated, and only
    // five characters are read back.
    char state[6] = {};
    fb_sqlstate(state, vector);
    const int sqlCode = isc_sqlcode(vector);
    return Error(QString::fromUtf8(buffer).trimmed(), codes, sqlCode, QString::fromLatin1(state, 5), os);
}

} // namespace detail
} // namespace fb
