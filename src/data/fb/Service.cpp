/*
 * Runs streamed backups and restores through the engine's service manager. targetOf picks the
 * service manager to attach to and the path it knows the file by. Manager attaches with the
 * connection's user and password, starts an action described by a buffer from startBuffer, and
 * runs queries. backup and restore loop on query, parsing each reply item by item (a tag byte, a
 * little-endian length, then data) until a reply carries neither data nor a request to wait. When
 * Manager is destroyed it polls for up to about five seconds for the service to stop running, then
 * detaches.
 */
#include "data/fb/Service.h"

#include <QRegularExpression>
#include <QThread>
#include <ibase.h>

#include "data/fb/Client.h"

using namespace Firebird;

namespace fb::Service {

namespace {

class Manager {
public:
    // Throws fb::Error when the builder, the attach or the parameter insertion fails. The password
    // is left out entirely when it is empty.
    explicit Manager(const ConnectionParams &p, const QString &name)
    {
        detail::Status st;
        IXpbBuilder *spb = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        st.check();
        spb->insertString(&st, isc_spb_user_name, p.user.toUtf8().constData());
        if (!p.password.isEmpty()) spb->insertString(&st, isc_spb_password, p.password.toUtf8().constData());
        st.check();
        IProvider *prov = detail::master()->getDispatcher();
        m_svc =
            prov->attachServiceManager(&st, name.toUtf8().constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
        prov->release();
        spb->dispose();
        st.check();
    }
    ~Manager()
    {
        if (!m_svc) return;
        // Detaching while the service thread still runs would leave that thread behind, so the
        // destructor polls first.
        waitUntilFinished();
        detail::Status st;
        m_svc->detach(&st);
        // When detach fails, release still drops this side's reference to the interface.
        if (st.failed()) m_svc->release();
    }
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    void start(IXpbBuilder *spb)
    {
        detail::Status st;
        const unsigned len = spb->getBufferLength(&st);
        const unsigned char *buf = spb->getBuffer(&st);
        m_svc->start(&st, len, buf);
        st.check();
    }
    // Sends the `send` items and asks for the `receive` items. The reply comes back in a
    // zero-filled buffer of `size` bytes, and the caller parses it.
    QByteArray query(const QByteArray &send, const QByteArray &receive, int size)
    {
        QByteArray out(size, '\0');
        detail::Status st;
        m_svc->query(&st, static_cast<unsigned>(send.size()), reinterpret_cast<const unsigned char *>(send.constData()),
                     static_cast<unsigned>(receive.size()),
                     reinterpret_cast<const unsigned char *>(receive.constData()), static_cast<unsigned>(out.size()),
                     reinterpret_cast<unsigned char *>(out.data()));
        st.check();
        return out;
    }

private:
    // The engine ends the service's thread after its last output; detaching before that leaves
    // the thread running into the process's exit.
    void waitUntilFinished()
    {
        QByteArray receive(1, char(isc_info_svc_running));
        // 500 polls of 10 ms each cap the wait at about five seconds. After that, the destructor
        // detaches anyway.
        for (int i = 0; i < 500; ++i) {
            QByteArray out(16, '\0');
            detail::Status st;
            m_svc->query(&st, 0, nullptr, 1, reinterpret_cast<const unsigned char *>(receive.constData()),
                         static_cast<unsigned>(out.size()), reinterpret_cast<unsigned char *>(out.data()));
            // The reply is isc_info_svc_running followed by a four-byte flag. A zero flag, a
            // failed query or any other tag counts as finished.
            if (st.failed() || static_cast<unsigned char>(out[0]) != isc_info_svc_running ||
                isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(out.constData() + 1), 4) == 0)
                return;
            QThread::msleep(10);
        }
    }

    IService *m_svc = nullptr;
};

// isc_portable_integer reads little-endian regardless of the host's byte order. For example, bytes
// 0x10 0x00 give 16.
int int16At(const QByteArray &b, int at)
{
    return static_cast<int>(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(b.constData() + at), 2));
}
int int32At(const QByteArray &b, int at)
{
    return static_cast<int>(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(b.constData() + at), 4));
}

// The caller owns the returned builder and must dispose it once the service has started.
IXpbBuilder *startBuffer(detail::Status &st, unsigned char action)
{
    IXpbBuilder *spb = detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    st.check();
    spb->insertTag(&st, action);
    return spb;
}

// The reply buffer size for each query. restore also derives its largest input chunk from it.
constexpr int kBuffer = 32000;

} // namespace

// For example, "srv/3050:/db/a.fdb" gives {"srv/3050:service_mgr", "/db/a.fdb"}. "C:\data\a.fdb"
// has one letter before the colon, so it does not match and gives {"service_mgr",
// "C:\data\a.fdb"}.
Target targetOf(const QString &database)
{
    // host:path or host/port:path; a single letter before the colon is a drive.
    static const QRegularExpression remote(QStringLiteral("^([^:\\\\/]{2,}(?:/[0-9A-Za-z_]+)?):(.+)$"));
    const QRegularExpressionMatch m = remote.match(database);
    if (m.hasMatch()) return {m.captured(1) + QStringLiteral(":service_mgr"), m.captured(2)};
    return {QStringLiteral("service_mgr"), database};
}

bool backup(const ConnectionParams &database, const Sink &sink)
{
    const Target t = targetOf(database.database);
    Manager svc(database, t.serviceManager);
    {
        detail::Status st;
        IXpbBuilder *spb = startBuffer(st, isc_action_svc_backup);
        spb->insertString(&st, isc_spb_dbname, t.path.toUtf8().constData());
        // With the backup file named "stdout", the service returns the backup through
        // isc_info_svc_to_eof replies instead of writing a file.
        spb->insertString(&st, isc_spb_bkp_file, "stdout");
        st.check();
        svc.start(spb);
        spb->dispose();
    }
    const QByteArray receive(1, char(isc_info_svc_to_eof));
    for (;;) {
        const QByteArray r = svc.query({}, receive, kBuffer);
        int p = 0;
        bool more = false;
        // Each to_eof item is a two-byte length followed by that many bytes. Truncated, not-ready
        // or timeout items mean the service has more to give. Any other tag ends the parsing of
        // this reply.
        while (p < r.size() && static_cast<unsigned char>(r[p]) != isc_info_end) {
            const unsigned char item = static_cast<unsigned char>(r[p++]);
            if (item == isc_info_svc_to_eof) {
                const int len = int16At(r, p);
                p += 2;
                if (len > 0) {
                    more = true;
                    // When the sink refuses a chunk, the function returns false. Manager's
                    // destructor then waits for the service and detaches.
                    if (!sink(r.mid(p, len))) return false;
                }
                p += len;
            } else if (item == isc_info_truncated || item == isc_info_data_not_ready || item == isc_info_svc_timeout) {
                more = true;
            } else {
                break;
            }
        }
        // A reply with no data and no waiting flag means the backup has ended.
        if (!more) return true;
    }
}

bool restore(const ConnectionParams &newDatabase, const Source &source)
{
    const Target t = targetOf(newDatabase.database);
    Manager svc(newDatabase, t.serviceManager);
    {
        detail::Status st;
        IXpbBuilder *spb = startBuffer(st, isc_action_svc_restore);
        // With the backup file named "stdin", the service asks for the backup bytes through
        // isc_info_svc_stdin items.
        spb->insertString(&st, isc_spb_bkp_file, "stdin");
        spb->insertString(&st, isc_spb_dbname, t.path.toUtf8().constData());
        // isc_spb_res_create asks for a new database file rather than a replacement of an existing
        // one.
        spb->insertInt(&st, isc_spb_options, isc_spb_res_create);
        // Verbose mode makes the service emit progress lines. They are read through
        // isc_info_svc_line and discarded, but while they keep coming the loop keeps polling.
        spb->insertTag(&st, isc_spb_verbose);
        st.check();
        svc.start(spb);
        spb->dispose();
    }
    QByteArray receive;
    // Each query asks both how many input bytes the service wants and for one line of its output.
    receive.append(char(isc_info_svc_stdin)).append(char(isc_info_svc_line));
    QByteArray send;
    for (;;) {
        const QByteArray r = svc.query(send, receive, kBuffer);
        // The chunk goes out with exactly one query, so it is cleared straight after.
        send.clear();
        int p = 0;
        int wanted = 0;
        bool output = false, waiting = false;
        while (p < r.size() && static_cast<unsigned char>(r[p]) != isc_info_end) {
            const unsigned char item = static_cast<unsigned char>(r[p++]);
            if (item == isc_info_svc_stdin) {
                // The item carries the number of input bytes the service will accept now. Zero
                // means it wants none.
                wanted = int32At(r, p);
                p += 4;
            } else if (item == isc_info_svc_line) {
                const int len = int16At(r, p);
                p += 2 + len;
                if (len > 0) output = true;
            } else if (item == isc_info_data_not_ready || item == isc_info_truncated || item == isc_info_svc_timeout) {
                waiting = true;
            } else {
                break;
            }
        }
        if (wanted > 0) {
            // The request is capped at kBuffer - 16 = 31984 bytes, so the length fits the two-byte
            // field below. An empty chunk at the end of the backup is still sent, as a zero-length
            // item. A null chunk ends the restore with false.
            const QByteArray chunk = source(qMin<qint64>(wanted, kBuffer - 16));
            if (chunk.isNull()) return false;
            // The service takes its input as one item: isc_info_svc_line, length, data.
            send.append(char(isc_info_svc_line));
            // The length goes low byte first. For example, 300 bytes are sent as 0x2C 0x01.
            send.append(char(chunk.size() & 0xff));
            send.append(char((chunk.size() >> 8) & 0xff));
            send.append(chunk);
            continue;
        }
        // The restore is finished once a reply asks for no input, carries no output line and has
        // no waiting flag.
        if (!output && !waiting) return true;
    }
}

} // namespace fb::Service
