/*
 * One worker thread, started in the constructor, waits on m_wake for a job. request and cancel
 * replace or drop the pending job under m_mutex, raise m_generation and interrupt the statement
 * running through m_running. For each job the worker attaches, counts, detaches and posts the
 * result to this object's thread, where results of an older generation are dropped. The destructor
 * sets m_stopping, interrupts and joins.
 */
#include "data/BackgroundCount.h"

#include <QMetaObject>
#include <QVector>

#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

BackgroundCount::BackgroundCount(QObject *parent) : QObject(parent), m_thread([this] { run(); }) {}

BackgroundCount::~BackgroundCount()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.reset();
        // m_running is non-null only while the worker's attachment exists, because the worker sets
        // and clears it under this same mutex.
        if (m_running) m_running->cancelRunning();
    }
    m_wake.notify_all();
    m_thread.join();
}

void BackgroundCount::request(const fb::ConnectionParams &params, const ListQueries::Query &query)
{
    {
        std::lock_guard lock(m_mutex);
        // Only the newest job is kept: a pending job not yet started is overwritten, and its
        // generation is already stale.
        m_pending = Job{++m_generation, params, query};
        if (m_running) m_running->cancelRunning();
    }
    m_wake.notify_all();
}

void BackgroundCount::cancel()
{
    std::lock_guard lock(m_mutex);
    // Raising the generation makes any result that deliver already queued be dropped on arrival.
    ++m_generation;
    m_pending.reset();
    if (m_running) m_running->cancelRunning();
}

void BackgroundCount::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending; });
            // Stopping wins even when a job is pending.
            if (m_stopping) return;
            job = std::move(*m_pending);
            m_pending.reset();
        }
        fb::Attachment att;
        std::optional<qint64> rows;
        QString message;
        try {
            att.attach(job.params);
            {
                std::lock_guard lock(m_mutex);
                // This is set only after attach returns, so a cancel during attach interrupts
                // nothing; that count runs to the end and its result is dropped by generation.
                m_running = &att;
            }
            fb::Transaction tr(att);
            fb::Statement s(tr, job.query.text());
            job.query.bind(s);
            s.open();
            QVector<QVariant> row;
            // No row counts as zero; otherwise the first column of the first row is the count.
            rows = s.fetch(row) ? row.value(0).toLongLong() : 0;
            s.closeCursor();
            tr.commit();
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        }
        {
            std::lock_guard lock(m_mutex);
            m_running = nullptr;
        }
        try {
            // Detach errors are swallowed so the loop keeps serving jobs.
            att.detach();
        } catch (const std::exception &) {
        }
        // Reached after errors too: rows is then empty and the exception text becomes the failed
        // signal.
        deliver(job.generation, rows, message);
    }
}

void BackgroundCount::deliver(quint64 generation, std::optional<qint64> rows, const QString &message)
{
    // Checked again on the receiving thread: a request made while this one was on its way wins.
    QMetaObject::invokeMethod(
        this,
        [this, generation, rows, message] {
            if (generation != m_generation) return;
            if (rows)
                emit counted(*rows);
            else
                emit failed(message);
        },
        Qt::QueuedConnection);
}
