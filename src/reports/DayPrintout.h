#pragma once
#include <QString>

#include "reports/Report.h"

namespace fb {
class Transaction;
}

// The day's notification printout: the template Egm.fr3 filled with the TEMP rows (the persons
// of the file, after the clerk's removals) and the company, written to a PDF. A template that
// is missing or cannot be read is replaced by the program's own, so that a printout is made.
namespace DayPrintout {
bool writePdf(fb::Transaction &tr, const QString &reportFolder, const ReportRecord &company, const QString &pdf,
              QString *error);
} // namespace DayPrintout
