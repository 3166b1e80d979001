#include <QCoreApplication>
#include <QTextStream>

#include "app/Installation.h"
#include "cli/Commands.h"
#include "core/Decimal.h"

int main(int argc, char **argv)
{
    prepareEmbeddedEngine();
    QCoreApplication app(argc, argv);
    Decimal::registerType();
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
    if (command == QLatin1String("aktar")) return runAktar(args);
    err << usage();
    return 2;
}
