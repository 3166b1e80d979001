// A desk process for the fault tests: it signs its guest database in as the desk does, with
// the desk's handling of SIGTERM and SIGINT, and then does what the test asks.
//   fault_desk ROOT DATABASE yarim TAG   commits a registration, leaves a second one unsaved, waits
//   fault_desk ROOT DATABASE kalici TAG  commits a registration and ends
//   fault_desk ROOT DATABASE tut         holds the database open and waits
// "hazir" on standard output says that the work is done and the desk waits; a refused
// database gives the desk's message on standard output and exit 1.
#include <QApplication>
#include <QTextStream>

#include "app/Application.h"
#include "app/Installation.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "data/EngineFault.h"
#include "data/fb/Statement.h"

namespace {
void registerGuest(TFrm_DataModule *dm, const QString &name, const QString &tag)
{
    const qint64 id = dm->Database.nextValue(dm->Transaction, QStringLiteral("GEN_KIMLIK_ID"));
    fb::exec(dm->Transaction,
             QStringLiteral("insert into kimlik (id, adi, soyadi, durumu, gelistarihi) values (?, ?, ?, 0, ?)"),
             {id, name, tag, QDate(2026, 3, 14)});
}
} // namespace

int main(int argc, char **argv)
{
    prepareEmbeddedEngine();
    QApplication app(argc, argv);
    endOnSignals(app);
    Decimal::registerType();
    QTextStream out(stdout);
    if (argc < 4) return 2;
    const QString root = QString::fromLocal8Bit(argv[1]), database = QString::fromLocal8Bit(argv[2]);
    const QString mode = QString::fromLocal8Bit(argv[3]), tag = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    Installation::setCurrent(root);
    DataModules::create(&app);
    TFrm_DataModule *dm = DataModules::guest();
    try {
        dm->connectTo(Installation(root).connection(database));
        if (mode != QLatin1String("tut")) {
            registerGuest(dm, QStringLiteral("KALICI"), tag);
            dm->Transaction.commitRetaining();
        }
        if (mode == QLatin1String("yarim")) registerGuest(dm, QStringLiteral("YARIM"), tag);
    } catch (const fb::Error &e) {
        out << EngineFault::message(e) << Qt::endl;
        return 1;
    }
    if (mode == QLatin1String("kalici")) {
        DataModules::destroy();
        return 0;
    }
    out << "hazir" << Qt::endl;
    const int code = QApplication::exec();
    DataModules::destroy();
    return code;
}
