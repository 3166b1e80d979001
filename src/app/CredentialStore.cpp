/*
 * Saves, reads and deletes one password per account in the platform keychain through QtKeychain,
 * under a single service name. When a test backend is set, it takes every call instead. Each job
 * runs synchronously in a local event loop.
 */
#include "app/CredentialStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {
const QString kService = QStringLiteral("Kimlik Bildirim");
std::optional<CredentialStore::Backend> g_backend;

// Runs a keychain job to its end, giving up after a few seconds.
bool run(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The 5-second timer ends the loop even if the job has not finished; the job's error then
    // decides the result.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // Auto-delete is off because the job lives on the caller's stack.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}
} // namespace

namespace CredentialStore {

bool save(const QString &account, const QString &password)
{
    if (g_backend) return g_backend->save(account, password);
    QKeychain::WritePasswordJob job(kService);
    // Without the insecure fallback, a missing keychain means failure rather than a plaintext
    // settings entry.
    job.setInsecureFallback(false);
    job.setKey(account);
    job.setTextData(password);
    return run(job);
}

std::optional<QString> load(const QString &account)
{
    if (g_backend) return g_backend->load(account);
    QKeychain::ReadPasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(account);
    // A failed or timed-out read gives nullopt, not an empty password.
    if (!run(job)) return std::nullopt;
    return job.textData();
}

void remove(const QString &account)
{
    if (g_backend) {
        g_backend->remove(account);
        return;
    }
    QKeychain::DeletePasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(account);
    run(job);
}

void setBackend(std::optional<Backend> backend) { g_backend = std::move(backend); }

} // namespace CredentialStore
