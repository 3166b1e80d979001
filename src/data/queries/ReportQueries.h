#pragma once
#include <QString>
#include <QStringList>

// The statements of the report tab: the monthly statistics and the yearly counts.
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

} // namespace ReportQueries
