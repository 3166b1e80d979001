/*
 * Sets up what the whole process shares: the application name, Qt's own texts from the Turkish
 * qtbase translation, and the Turkish İ mnemonics. It also installs a termination handler that
 * silences messages, abandons data work and exits with status 0, and builds the lock file path for
 * one user and display.
 */
#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/Termination.h"
#include "data/DataModules.h"
#include "ui/Messages.h"
#include "ui/Mnemonics.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdlib>
#include <unistd.h>

void setUpApplication(QApplication &app)
{
    // Only the name: a display name would be appended by the window system to every title.
    QApplication::setApplicationName(QStringLiteral("Zerav Kimlik Bildirim 4.0.4"));
    // The translator is parented to app, so it lives as long as the application. It is installed
    // only when a Turkish qtbase file loads from Qt's translations folder; otherwise Qt's texts
    // stay as they are.
    auto *qtTurkish = new QTranslator(&app);
    if (qtTurkish->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTurkish);
    Mnemonics::installTurkishI(&app);
}

void endOnSignals(QApplication &app)
{
    Termination::watch(&app, [](int) {
        // From here on every message is answered false, so nothing is asked while the program
        // ends.
        Messages::setResponder([](const Messages::Message &) { return false; });
        DataModules::abandonWork();
        // _Exit skips atexit handlers and static destructors, and the status is 0 whatever the
        // signal number.
        std::_Exit(0);
    });
}

QString instanceLockPath()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = QStringLiteral("konsol");
    // Every character other than a letter, digit, '.', '_' or '-' becomes '_'. A display ":0"
    // gives "_0", so the result stays a single file name.
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString name = QStringLiteral("ZeravKimlik401-%1-%2").arg(::getuid()).arg(display);
    return QDir(QDir::tempPath()).filePath(name);
}
