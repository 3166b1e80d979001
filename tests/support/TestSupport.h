#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "app/Installation.h"
#include "ui/Messages.h"

// A fresh installation folder in a temporary directory, made by the program's own
// installer and made current for the test. With a demo it holds the company "DEMO".
class TempInstallation {
public:
    explicit TempInstallation(bool demo = true, const QString &user = QStringLiteral("admin"),
                              const QString &password = QStringLiteral("Gizli123"));
    ~TempInstallation();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString root() const { return m_dir.path(); }
    Installation installation() const { return Installation(root()); }
    // The demo company's guest database file.
    QString demoDatabase() const;
    // Points Db_Ayar.ini at a database server ("host/port"), for the multi-desk tests.
    void useServer(const QString &hostPort);

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};

// Records every message box and answers the questions from a script (Yes by default).
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    QList<Messages::Message> messages;
    QList<bool> answers; // taken in order for questions
    QList<int> choices;  // taken in order for choices (the first button when none is left)
    bool defaultAnswer = true;
    // Called for each message before it is answered (e.g. to check the focus).
    std::function<void(const Messages::Message &)> onMessage;
    QStringList texts() const;
    void clear() { messages.clear(); }
};

class TFrm_DataModule;
// Creates the program's data modules and connects the guest module to the installation's
// DEMO company, as a signed-in desk has it.
TFrm_DataModule *connectDemoDesk(const TempInstallation &inst);

// The 50 columns of KIMLIK (and TEMP) in their binding order.
const QStringList &kimlikColumns();

// The test server given by KIMLIK_TEST_SERVER ("127.0.0.1/3057"), or empty.
QString testServer();
// Makes the credential store an in-memory one for the test run.
void useMemoryCredentialStore();

// Ends the test run with a message when the scope it guards has not ended within `seconds`:
// a statement that waits on a row locked by another desk would otherwise hang silently.
class Watchdog {
public:
    Watchdog(int seconds, const QString &what);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// An identity document as a scanner or a camera gives it: tinted paper, printed headings and the
// zone (lines separated by '\n'; none when empty) in OCR-B at the bottom (Debian's fonts-ocr-b).
QImage documentPicture(const QString &zone);

// A file's bytes (empty when it cannot be read), and a file written with the bytes.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Holds the process's file size limit at `bytes` while it lives, so that a write beyond it fails
// part-way as on a full disk. ok() is false where there is no such limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    qint64 m_earlier = -1;
};
