// The start-to-main-window measurement of the bench: a fresh process signs in to a demo
// installation exactly as a clerk would and reports how long after its own start the main
// window stood on the screen with the room board loaded.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <unistd.h>

#include "app/Installation.h"
#include "app/Installer.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Giris.h"
#include "cli/Commands.h"

namespace {

// Milliseconds since this process started, from the kernel's clock.
double msSinceProcessStart()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startTicks / ticks) * 1000.0;
}

} // namespace

// kimlik-cli acilis-olcumu DIR: signs in to DIR's DEMO company as admin/demo, prints the ms.
int runStartupProbe(int argc, char **argv, const QString &root)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Installation::setCurrent(root);
    double shownAt = -1;
    TFrm_Giris giris;
    giris.setMainWindowFactory([&] {
        auto *w = new TFRMANAFORM;
        wireMainWindow(w);
        w->show();
        QApplication::processEvents();
        shownAt = msSinceProcessStart();
    });
    giris.show();
    giris.findChild<QComboBox *>(QStringLiteral("cmbFirma"))->setEditText(QStringLiteral("DEMO"));
    giris.findChild<QLineEdit *>(QStringLiteral("edtKullanici"))->setText(QStringLiteral("admin"));
    giris.findChild<QLineEdit *>(QStringLiteral("edtSifre"))->setText(QStringLiteral("demo"));
    giris.signIn();
    QTextStream(stdout) << shownAt << '\n';
    delete TFRMANAFORM::instance();
    return shownAt < 0 ? 1 : 0;
}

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
    std::vector<double> times;
    for (int i = 0; i < runs + 1; ++i) {
        QProcess p;
        p.start(program, {QStringLiteral("acilis-olcumu"), dir.path()});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            *error = QString::fromUtf8(p.readAllStandardError());
            return -1;
        }
        if (i > 0) times.push_back(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
