/*
 * Starts the desktop program. It allows one instance per desktop through a lock file, locates the
 * installation (optionally from --kurulum) and stops with an error if its database settings are
 * unusable. It then runs the sign-in dialog. The event loop runs only if sign-in built and showed
 * the main window, and the data modules are destroyed before exit.
 */
#include <QApplication>
#include <QDir>
#include <QLockFile>

#include "app/Application.h"
#include "app/Installation.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Giris.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "ui/Messages.h"

namespace {
// An engine error that no screen handles reaches the clerk as the general error message;
// the screen stays as it was.
class KimlikApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Every event delivery runs inside Messages::guard; if the handler throws, result stays false.
    bool notify(QObject *receiver, QEvent *event) override
    {
        bool result = false;
        Messages::guard(nullptr, [&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

// Returns the value after the first --kurulum, or an empty string. A trailing --kurulum with no
// value is ignored, because the loop stops one short of the end.
QString kurulumArgument(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--kurulum")) return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}
} // namespace

int main(int argc, char **argv)
{
    prepareEmbeddedEngine();
    KimlikApplication app(argc, argv);
    endOnSignals(app);

    // Only one copy runs on this desktop; a second start ends quietly.
    QLockFile instanceLock(instanceLockPath());
    // tryLock(0) does not wait: if another copy holds the lock, this start exits with code 0.
    if (!instanceLock.tryLock(0)) return 0;

    setUpApplication(app);
    Decimal::registerType();
    Installation::setCurrent(Installation::locate(kurulumArgument(argc, argv)));
    const QString settingsProblem = Installation::current().dbSettingsProblem();
    if (!settingsProblem.isEmpty()) {
        Messages::error(nullptr, settingsProblem, QStringLiteral("Hata"));
        return 1;
    }

    bool mainShown = false;
    {
        TFrm_Giris giris;
        giris.setMainWindowFactory([&mainShown] {
            auto *w = new TFRMANAFORM;
            wireMainWindow(w);
            w->show();
            mainShown = true;
        });
        giris.exec();
    }
    // When sign-in was closed without opening the main window, the event loop is skipped and the
    // exit code is 0.
    const int code = mainShown ? QApplication::exec() : 0;
    DataModules::destroy();
    return code;
}
