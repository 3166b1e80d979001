// The start-to-main-window measurement of the bench: a fresh process (kimlik-acilis-olcumu)
// signs in to a demo installation exactly as a clerk would and reports how long after its own
// start the main window stood on the screen with the room board loaded.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "app/Installer.h"
#include "cli/Commands.h"

double measureStartup(const QString &program, int runs, QString *error)
{
    QTemporaryDir dir;
    InstallOptions o;
    o.demo = true;
    o.user = QStringLiteral("admin");
    o.password = QStringLiteral("demo");
    const InstallResult r = createInstallation(dir.path(), o);
    if (!r.ok) {
        *error = r.error;
        return -1;
    }
    const QString probe = QFileInfo(program).dir().filePath(QStringLiteral("kimlik-acilis-olcumu"));
    std::vector<double> times;
    for (int i = 0; i < runs + 1; ++i) {
        QProcess p;
        p.start(probe, {dir.path()});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            *error = QString::fromUtf8(p.readAllStandardError());
            return -1;
        }
        if (i > 0) times.push_back(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
