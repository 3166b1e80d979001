/*
 * Proxy over a dataset's model that changes only the font, color, check state and display text of
 * chosen columns and passes every other role through. Columns are matched by the source model's
 * horizontal header text, upper-cased, so settings and headers match in any letter case.
 */
#include "reports/ReportModel.h"

#include <QFont>

#include "ui/Style.h"

namespace {
// Upper-cases the names so lookups match nameOf(), which upper-cases the header text.
QSet<QString> upperSet(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names) out.insert(n.toUpper());
    return out;
}
} // namespace

void ReportModel::setStressed(const QStringList &columns) { m_stressed = upperSet(columns); }

void ReportModel::setCaptions(const QString &column, const QHash<QString, QString> &captions)
{
    // Replaces any earlier code-to-caption map for the same column.
    m_captions.insert(column.toUpper(), captions);
}

void ReportModel::setCheckBoxes(const QStringList &columns) { m_checkBoxes = upperSet(columns); }

QString ReportModel::nameOf(int column) const
{
    // Without a source model every column's name is empty, so no setting matches.
    return sourceModel() ? sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toUpper()
                         : QString();
}

QVariant ReportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::FontRole:
        if (m_stressed.contains(nameOf(index.column()))) {
            // A default font made bold, not the view's own font.
            QFont f;
            f.setBold(true);
            return f;
        }
        break;
    case Qt::ForegroundRole:
        if (m_stressed.contains(nameOf(index.column()))) return Style::stressColor();
        break;
    case Qt::CheckStateRole:
        if (m_checkBoxes.contains(nameOf(index.column())))
            return QIdentityProxyModel::data(index, Qt::EditRole).toString().trimmed() == QLatin1String("1")
                       ? Qt::Checked
                       : Qt::Unchecked;
        break;
    case Qt::DisplayRole: {
        const QString name = nameOf(index.column());
        // Check box columns show no text beside the box.
        if (m_checkBoxes.contains(name)) return QString();
        const auto it = m_captions.constFind(name);
        if (it != m_captions.cend()) {
            const QString code = QIdentityProxyModel::data(index, Qt::EditRole).toString().trimmed();
            // A code missing from the map shows as it is, trimmed.
            return it->value(code, code);
        }
        // Any column whose name begins with GUN is affected, and only a displayed text of exactly
        // "0" is blanked.
        if (m_blankZeroDays && name.startsWith(QLatin1String("GUN"))) {
            const QVariant shown = QIdentityProxyModel::data(index, role);
            if (shown.toString() == QLatin1String("0")) return QString();
            return shown;
        }
        break;
    }
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}
