#pragma once
#include <QString>

// The statements of the printed lists that kimlik-cli prints without a screen. Dates and the
// company code are bound parameters.
namespace ReportQueries {
// The signed-in company's record of the registry: p1 = FIRMA_KODU.
QString company();
// Every guest in house, by room.
QString inHouse();
// The departures of a period, both bounds included: p1 = first day, p2 = last day.
QString departures();
// The persons selected for the day's notification file (this desk's TEMP), in file order.
QString notificationRows();
} // namespace ReportQueries
