#pragma once
#include <QString>
#include <functional>
#include <optional>

// The remembered sign-in password lives in the platform's credential store, never in a file.
namespace CredentialStore {
// Each call waits for the store; false / nullopt where no store answers.
bool save(const QString &account, const QString &password);
std::optional<QString> load(const QString &account);
void remove(const QString &account);

// Tests replace the platform store with their own.
struct Backend {
    std::function<bool(const QString &, const QString &)> save;
    std::function<std::optional<QString>(const QString &)> load;
    std::function<void(const QString &)> remove;
};
void setBackend(std::optional<Backend> backend);
} // namespace CredentialStore
