#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTextStream>
#include <memory>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "core/Decimal.h"
#include "core/Termination.h"
#include "data/AuditLog.h"

int main(int argc, char **argv)
{
    prepareEmbeddedEngine();
    // A command stopped by SIGTERM or SIGINT finishes or abandons its step itself (see
    // Termination::requested), instead of the engine shutting its connections under it.
    Termination::install();
    // Printing lays out text with fonts, which needs the GUI side of Qt: its offscreen
    // platform does without a display.
    const bool prints = argc > 1 && (qstrcmp(argv[1], "yazdir") == 0 || qstrcmp(argv[1], "bench") == 0 ||
                                     qstrcmp(argv[1], "dosya") == 0);
    if (prints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        prints ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    Decimal::registerType();
    // Changes made by a command are logged under the machine's user.
    const QString osUser = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    AuditLog::setIdentity(osUser.isEmpty() ? QStringLiteral("kimlik-cli") : osUser, QSysInfo::machineHostName());
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream err(stderr);
    if (args.isEmpty()) {
        err << usage();
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("kur")) return runKur(args);
    if (command == QLatin1String("dosya")) return runDosya(args);
    if (command == QLatin1String("bench")) return runBench(args);
    if (command == QLatin1String("belge")) return runBelge(args);
    if (command == QLatin1String("al")) return runAl(args);
    if (command == QLatin1String("yazdir")) return runYazdir(args);
    if (command == QLatin1String("aktar")) return runAktar(args);
    if (command == QLatin1String("arsiv")) return runArsiv(args);
    if (command == QLatin1String("yedek")) return runYedek(args);
    err << usage();
    return 2;
}
