#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include "reports/ReportColumns.h"

struct ReportBody;

// The groups and totals of a list. Grouped by a field, its rows are printed one group after
// another, each under a heading that names the group's value and its count; columns that ask
// for a total get one under each group and one at the end of the list.
namespace ReportGroups {

// The printing order that brings each group's rows together: groups in the order of their
// values (texts in Turkish order, dates and numbers by value, empty ones last), rows within a
// group in the order they were given.
QList<int> order(const QList<QVector<QVariant>> &rows, int column);

struct Grouping {
    QString caption;    // the heading's name for the value, e.g. "Uyruk"
    QStringList values; // per printed row: its group's value as text; empty when not grouped
};

// Puts the headings and the totals rows between the body's rows (filled rows of the columns).
void addBands(ReportBody *body, const QList<ReportColumn> &columns, const Grouping &grouping);

// The heading's name for a field: the caption of the first column that prints it, as text.
QString captionOf(const QList<ReportColumn> &columns, const QString &field);

} // namespace ReportGroups
