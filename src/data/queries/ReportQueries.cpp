/*
 * Supplies the statement texts of the report tab and of the printed lists. monthly() builds text
 * only for a procedure named in monthlyProcedures(), because the name is spliced into the SQL
 * rather than bound. The other statements take their dates and codes as :p1 and :p2.
 */
#include "data/queries/ReportQueries.h"

#include "data/fb/Error.h"

namespace ReportQueries {

QStringList monthlyProcedures()
{
    return {QStringLiteral("SP_RAPOR4"), QStringLiteral("SP_RAPOR2"), QStringLiteral("SP_RAPOR3"),
            QStringLiteral("SP_RAPOR5"), QStringLiteral("SP_RAPOR6"), QStringLiteral("SP_RAPOR7")};
}

QString monthly(const QString &procedure)
{
    // Any other name throws fb::Error carrying that name, so no text is built from it.
    if (!monthlyProcedures().contains(procedure)) throw fb::Error(QStringLiteral("Bilinmeyen rapor: ") + procedure);
    return QStringLiteral("select * from %1(:p1,:p2)").arg(procedure);
}

QString yearlyByNationality()
{
    return QStringLiteral("select (extract(year from GELISTARIHI)) as yil,UYRUK,COUNT(*) AS TOPLAM  from KIMLIK "
                          " GROUP BY (extract(year from GELISTARIHI)),UYRUK ");
}

QString yearlyByGuestType()
{
    return QStringLiteral("select (extract(year from GELISTARIHI)) as yil,MISAFIR_TIPI,COUNT(*) AS TOPLAM  from KIMLIK "
                          " GROUP BY (extract(year from GELISTARIHI)),MISAFIR_TIPI ");
}

QString company() { return QStringLiteral("select * from firma_tanim where firma_kodu = :p1 order by id"); }

// Within a room, rows are ordered by ID, so repeated prints list them in the same order.
QString inHouse() { return QStringLiteral("select * from kimlik where durumu = 0 order by odano, id"); }

QString departures()
{
    return QStringLiteral("select * from kimlik where durumu = 1 and ayrilistarihi >= :p1 and ayrilistarihi <= :p2 "
                          "order by ayrilistarihi, ayrilissaati, id");
}

// The newest 100 rows by ID give a preview without reading the whole table.
QString designerSample() { return QStringLiteral("select first 100 * from kimlik order by id desc"); }

} // namespace ReportQueries
