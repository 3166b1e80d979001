// kimlik-acilis-olcumu DIR: signs in to DIR's DEMO company as admin/demo, as a clerk would, and
// prints how many ms after its own start the main window stood on the screen with the room
// board loaded. The bench of kimlik-cli runs it in a fresh process.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>
#include <ctime>
#include <unistd.h>

#include "app/Installation.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "app/TFrm_Giris.h"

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

int main(int argc, char **argv)
{
    if (argc != 2) return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    prepareEmbeddedEngine();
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
