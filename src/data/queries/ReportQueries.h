#pragma once
#include <QString>
#include <QStringList>

// The statements of the report tab (the monthly statistics and the yearly counts) and of the
// printed lists that kimlik-cli prints without a screen. Dates and codes are bound parameters.
namespace ReportQueries {

// The monthly statistics procedures, in the order of their pages: SP_RAPOR4, SP_RAPOR2,
// SP_RAPOR3, SP_RAPOR5, SP_RAPOR6, SP_RAPOR7.
QStringList monthlyProcedures();

// "select * from SP_RAPOR4(:p1,:p2)": p1 the month, p2 the year. The procedure must be one of
// monthlyProcedures().
QString monthly(const QString &procedure);

// Guest records per arrival year and nationality (YIL, UYRUK, TOPLAM).
QString yearlyByNationality();
// Guest records per arrival year and guest type (YIL, MISAFIR_TIPI, TOPLAM).
QString yearlyByGuestType();

// The signed-in company's record of the registry: p1 = FIRMA_KODU.
QString company();
// Every guest in house, by room.
QString inHouse();
// The departures of a period, both bounds included: p1 = first day, p2 = last day.
QString departures();

// The latest guest records, for the designer's preview when it is given no rows.
QString designerSample();

} // namespace ReportQueries
