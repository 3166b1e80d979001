/*
 * Wraps one Firebird ITransaction on an Attachment; a null m_tra means inactive. start() does
 * nothing when already active, and handle() calls it, so the first use of the handle begins the
 * transaction. commit() and rollback() drop the handle, and the next handle() then starts a new
 * transaction. The retaining variants keep the same handle. The destructor rolls back whatever is
 * still active.
 */
#include "data/fb/Transaction.h"

#include <ibase.h>

#include "data/fb/Attachment.h"
#include "data/fb/Client.h"

using namespace Firebird;

namespace fb {

Transaction::Transaction(Attachment &att) : m_att(att) {}

Transaction::~Transaction()
{
    if (!m_tra) return;
    detail::Status st;
    m_tra->rollback(&st);
    // A failed rollback leaves the interface held, so it is released here. The destructor never
    // calls check(), so it never throws.
    if (st.failed()) m_tra->release();
    m_tra = nullptr;
}

void Transaction::start()
{
    if (m_tra) return;
    if (!m_att.isAttached()) throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    detail::Status st;
    // write + read_committed + rec_version + nowait (no version tag in an IXpbBuilder TPB)
    IXpbBuilder *tpb = detail::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    st.check();
    tpb->insertTag(&st, isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_nowait);
    m_tra = m_att.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    // The builder is disposed before the status is checked, so it is not leaked when
    // startTransaction fails.
    tpb->dispose();
    // On failure m_tra is reset to null, so isActive() stays false and a later start() tries
    // again.
    if (st.failed()) m_tra = nullptr;
    st.check();
}

ITransaction *Transaction::handle()
{
    start();
    return m_tra;
}

void Transaction::commit()
{
    if (!m_tra) return;
    detail::Status st;
    m_tra->commit(&st);
    // If the commit fails, check() throws before m_tra is cleared, so the transaction stays active
    // and can still be rolled back.
    st.check();
    m_tra = nullptr; // a successful commit releases the interface
}

void Transaction::rollback()
{
    if (!m_tra) return;
    detail::Status st;
    m_tra->rollback(&st);
    if (st.failed()) m_tra->release();
    m_tra = nullptr;
    // The handle is cleared before check() throws, so a failed rollback still leaves the object
    // inactive.
    st.check();
}

void Transaction::commitRetaining()
{
    if (!m_tra) return;
    detail::Status st;
    m_tra->commitRetaining(&st);
    st.check();
}

void Transaction::rollbackRetaining()
{
    if (!m_tra) return;
    detail::Status st;
    m_tra->rollbackRetaining(&st);
    st.check();
}

} // namespace fb
