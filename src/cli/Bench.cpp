#include <QTextStream>

#include "cli/Commands.h"

int runBench(const QStringList &args)
{
    QTextStream err(stderr);
    err << "Bu komut henüz hazır değil.\n";
    return 1;
}
