#pragma once
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// What the notification screens ask of the desktop: the folder and file pickers, a page in
// the browser, a folder in the file browser, the police terminal program. A test replaces
// them so that nothing opens.
namespace Desktop {

// The chosen folder, or empty when the user cancelled.
QString pickFolder(QWidget *parent, const QString &prompt, const QString &start);
// The chosen file's full path, or empty when the user cancelled.
QString pickFile(QWidget *parent, const QString &title, const QString &filter, const QString &start);
// A web page in the default browser, or a folder (a file URL) in the file browser.
void openUrl(const QUrl &url);
// Starts the program by its path, without arguments and without a shell; false when the
// program could not be started.
bool startProgram(const QString &path);

// Starts the police terminal program named in the settings; a missing program or a failed
// start is told to the clerk.
void startPoliceProgram(QWidget *parent, const QString &path);

struct Hooks {
    std::function<QString(QWidget *, const QString &, const QString &)> pickFolder;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> pickFile;
    std::function<void(const QUrl &)> openUrl;
    std::function<bool(const QString &)> startProgram;
};
// Replaces the desktop's own behaviour (for tests); an empty hook keeps the real one.
void setHooks(Hooks hooks);
void clearHooks();

} // namespace Desktop
