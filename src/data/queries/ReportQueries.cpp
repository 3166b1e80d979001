#include "data/queries/ReportQueries.h"

namespace ReportQueries {

QString company() { return QStringLiteral("select * from firma_tanim where firma_kodu = :p1 order by id"); }

QString inHouse() { return QStringLiteral("select * from kimlik where durumu = 0 order by odano, id"); }

QString departures()
{
    return QStringLiteral("select * from kimlik where durumu = 1 and ayrilistarihi >= :p1 and ayrilistarihi <= :p2 "
                          "order by ayrilistarihi, ayrilissaati, id");
}

QString notificationRows() { return QStringLiteral("select * from temp order by id"); }

} // namespace ReportQueries
