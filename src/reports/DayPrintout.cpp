/*
 * Fills Egm.fr3 from the report folder with the notification query's rows and the company record,
 * then writes the PDF.
 */
#include "reports/DayPrintout.h"

#include <QDir>

#include "data/queries/GuestQueries.h"

namespace DayPrintout {

bool writePdf(fb::Transaction &tr, const QString &reportFolder, const ReportRecord &company, const QString &pdf,
              QString *error)
{
    const ReportRows rows = ReportRows::fromQuery(tr, Queries::notificationRows());
    const QString name = QStringLiteral("Egm.fr3");
    Report report;
    report.setRows(rows);
    report.setCompany(company);
    // When the file fails to load, is empty or fails to prepare, the built-in template is tried;
    // only when that fails too is the problem returned.
    if (!report.load(QDir(reportFolder).filePath(name)) || report.isEmpty() || !report.prepare()) {
        if (!report.setTemplateText(Report::defaultTemplate(name), name) || !report.prepare()) {
            if (error) *error = report.problem();
            return false;
        }
    }
    return report.writePdf(pdf, error);
}

} // namespace DayPrintout
