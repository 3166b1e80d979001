/*
 * Adds group headings and totals rows to a report body's filled rows, and gives the printing order
 * that brings each group's rows together. order() returns a permutation of row indexes, and
 * addBands() walks rows already printed in that order. addBands() starts a new group wherever the
 * group value changes, so rows that are not kept together get a heading for each separate run of
 * the same value. Running totals are kept in two Sums, one reset after each group and one for the
 * whole list. Cell values are read from the cells' HTML as plain text and parsed with
 * readNumber().
 */
#include "reports/ReportGroups.h"

#include <QCollator>
#include <QLocale>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Formats.h"
#include "reports/ReportGrid.h"

namespace {

// Tries the light cell reader first, keeping only its text and dropping the emphasis ranges. Cells
// holding more than text, line breaks and emphasis go through a full HTML fragment instead.
QString plainText(const QString &html)
{
    QString text;
    QList<QTextLayout::FormatRange> emphasis;
    if (ReportGrid::cellText(html, &text, &emphasis)) return text;
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// A value counts as empty when it is invalid, null, or formats to empty text, so a blank string is
// empty too.
bool isEmptyValue(const QVariant &v) { return !v.isValid() || v.isNull() || Formats::text(v).isEmpty(); }

bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray; }

// A number as the lists print it: "1,200.50", "1200.5" or "12".
bool readNumber(const QString &text, double *value, int *decimals)
{
    QString t = text;
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QChar::LineSeparator);
    if (t.isEmpty()) return false;
    for (const QChar ch : t)
        if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char('-')) return false;
    bool ok = false;
    *value = t.toDouble(&ok);
    if (!ok || !std::isfinite(*value)) return false;
    // Decimals are the digits after the first dot, clamped to 2..4. "1200.50" gives 2, "1200.5"
    // gives 1, which is raised to 2, and "1.23456" gives 4. A value with no dot or a trailing dot
    // gives 0.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Amounts print with two decimals at least ("1200.5" adds up to "1,250.50").
    *decimals = dot < 0 || dot == t.size() - 1 ? 0 : int(std::clamp<qsizetype>(t.size() - dot - 1, 2, 4));
    return true;
}

// Running totals per column, all sized to the column count: the sum of parsed numbers, the count
// of non-empty cells, and the most decimals seen, which sets how the sum prints.
struct Sums {
    explicit Sums(qsizetype columns) : sum(columns, 0.0), count(columns, 0), decimals(columns, 0) {}
    QVector<double> sum;
    QVector<int> count;
    QVector<int> decimals;
};

// The totals under the columns that have one; the label takes the cells before the first of them.
QString totalsRow(const QList<ReportColumn> &columns, const Sums &sums, const QString &label)
{
    // The first column with any non-empty total setting, not only a counting or summing one. For
    // columns [name, date, amount] with a total on amount, first is 2 and the label gets one cell
    // with colspan 2. When first is 0 there is no label cell.
    qsizetype first = 0;
    while (first < columns.size() && columns.at(first).total.isEmpty()) ++first;
    QString row = QStringLiteral("<tr>");
    if (first > 0)
        row += (first > 1 ? QStringLiteral("<td colspan=\"%1\">").arg(first) : QStringLiteral("<td>")) +
               QStringLiteral("<b>%1</b></td>").arg(label.toHtmlEscaped());
    for (qsizetype c = first; c < columns.size(); ++c) {
        const ReportColumn &col = columns.at(c);
        QString text;
        // A total setting other than these two still produces an aligned cell, but an empty one.
        if (col.total == QLatin1String("say"))
            text = QString::number(sums.count.at(c));
        else if (col.total == QLatin1String("topla"))
            text = Formats::amount(sums.sum.at(c), sums.decimals.at(c));
        row += col.align.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td align=\"%1\">").arg(col.align);
        if (!text.isEmpty()) row += QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped());
        row += QStringLiteral("</td>");
    }
    return row + QStringLiteral("</tr>");
}

QString headingRow(qsizetype columns, const QString &caption, const QString &value, int count)
{
    const QString text =
        QStringLiteral("%1: %2 (%3 kayıt)").arg(caption, value.isEmpty() ? QStringLiteral("(boş)") : value).arg(count);
    return QStringLiteral("<tr><td colspan=\"%1\" bgcolor=\"#eeeeee\"><b>%2</b></td></tr>")
        .arg(columns)
        .arg(text.toHtmlEscaped());
}

} // namespace

namespace ReportGroups {

QList<int> order(const QList<QVector<QVariant>> &rows, int column)
{
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A negative column means no grouping, so rows keep the order they were given.
    if (column < 0) return order;
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setNumericMode(true);
    // Collation keys are built once per row rather than once per comparison. Non-text values get a
    // key from an empty string, and that key is never compared.
    QList<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const QVector<QVariant> &row : rows)
        keys << collator.sortKey(isText(row.value(column)) ? row.value(column).toString() : QString());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QVariant &x = rows.at(a).value(column), &y = rows.at(b).value(column);
        const bool ex = isEmptyValue(x), ey = isEmptyValue(y);
        // Empty values sort after all non-empty ones. Two empty values are equal, so the stable
        // sort keeps them in their given order. A column index past a row's end reads as an
        // invalid value and counts as empty.
        if (ex || ey) return !ex && ey;
        // Two texts compare in Turkish order with numeric mode, so "Oda 2" sorts before "Oda 10".
        // Any other pair falls back to QVariant::compare.
        if (isText(x) && isText(y)) return keys.at(a).compare(keys.at(b)) < 0;
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    });
    return order;
}

QString captionOf(const QList<ReportColumn> &columns, const QString &field)
{
    for (const ReportColumn &c : columns)
        if (ReportColumns::fieldOf(c.content) == field && !c.caption.trimmed().isEmpty())
            return plainText(c.caption).simplified();
    return field;
}

void addBands(ReportBody *body, const QList<ReportColumn> &columns, const Grouping &grouping)
{
    const qsizetype count = body->rows.size();
    // Grouping applies only when there is exactly one group value per row. A mismatched list is
    // treated as no grouping.
    const bool grouped = !grouping.values.isEmpty() && grouping.values.size() == count;
    QList<qsizetype> totalled;
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (columns.at(c).total == QLatin1String("say") || columns.at(c).total == QLatin1String("topla")) totalled << c;
    // When there is nothing to add, the body is left untouched and its kinds stay empty, which
    // marks every row as a filled row.
    if (count == 0 || columns.isEmpty() || (!grouped && totalled.isEmpty())) return;

    QStringList rows;
    QList<ReportBody::Kind> kinds;
    rows.reserve(count + (grouped ? 64 : 1));
    Sums group(columns.size()), all(columns.size());
    // Closes a group: it emits the subtotal only when some column is counted or summed, then
    // resets the group's sums. The running sums for the whole list carry on.
    auto endGroup = [&] {
        if (!totalled.isEmpty()) {
            rows << totalsRow(columns, group, QStringLiteral("Ara toplam"));
            kinds << ReportBody::Totals;
        }
        group = Sums(columns.size());
    };
    for (qsizetype i = 0; i < count; ++i) {
        if (grouped && (i == 0 || grouping.values.at(i) != grouping.values.at(i - 1))) {
            if (i > 0) endGroup();
            // Looks ahead for the length of the run so the heading can show its count. For values
            // [A, A, B], the heading at row 0 gets 2 and the heading at row 2 gets 1.
            qsizetype end = i + 1;
            while (end < count && grouping.values.at(end) == grouping.values.at(i)) ++end;
            rows << headingRow(columns.size(), grouping.caption, grouping.values.at(i), int(end - i));
            kinds << ReportBody::GroupHeading;
        }
        const QString &row = body->rows.at(i);
        if (!totalled.isEmpty()) {
            const QStringList cells = ReportColumns::cellContents(row);
            // A row whose cell count differs from the column count is still printed, but adds
            // nothing to any total.
            if (cells.size() == columns.size())
                for (const qsizetype c : totalled) {
                    const QString text = plainText(cells.at(c)).trimmed();
                    double value = 0;
                    int decimals = 0;
                    if (columns.at(c).total == QLatin1String("say")) {
                        // A counting column counts its non-empty cells. A summing column adds only
                        // cells that parse as numbers, so text cells are skipped silently.
                        if (!text.isEmpty()) ++group.count[c], ++all.count[c];
                    } else if (readNumber(text, &value, &decimals)) {
                        group.sum[c] += value;
                        all.sum[c] += value;
                        group.decimals[c] = std::max(group.decimals.at(c), decimals);
                        all.decimals[c] = std::max(all.decimals.at(c), decimals);
                    }
                }
        }
        rows << row;
        kinds << ReportBody::Row;
    }
    // The last group's subtotal comes before the grand total. Without grouping there are no
    // subtotals, only the grand total.
    if (grouped) endGroup();
    if (!totalled.isEmpty()) {
        rows << totalsRow(columns, all, QStringLiteral("Genel toplam"));
        kinds << ReportBody::Totals;
    }
    body->rows = rows;
    body->kinds = kinds;
}

} // namespace ReportGroups
