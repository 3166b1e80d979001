#pragma once
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "data/fb/Attachment.h"
#include "data/queries/ListQueries.h"

// Counts the rows of a list on a thread of its own, through an attachment of its own, so the
// screen that asked shows its first rows at once and never waits for a count over a long
// archive. A new request supersedes the one still running (that one is interrupted and its
// result dropped). The attachment lives only while a count runs, so no idle connection keeps
// the database file open.
class BackgroundCount : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCount(QObject *parent = nullptr);
    ~BackgroundCount() override; // interrupts a running count and waits for the thread

    // Counts the rows of `query` (the count statement itself) in the database of `params`.
    void request(const fb::ConnectionParams &params, const ListQueries::Query &query);
    // Drops the request pending or running; nothing is reported for it.
    void cancel();

signals:
    // The newest request's count, delivered on the thread this object lives in.
    void counted(qint64 rows);
    // The newest request could not be counted (the engine's text).
    void failed(const QString &message);

private:
    struct Job {
        quint64 generation;
        fb::ConnectionParams params;
        ListQueries::Query query;
    };
    void run();
    void deliver(quint64 generation, std::optional<qint64> rows, const QString &message);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    bool m_stopping = false;
    fb::Attachment *m_running = nullptr; // the worker's attachment while a count runs
    std::atomic<quint64> m_generation{0};
    std::thread m_thread;
};
