/*
 * Adapts a dataset to Qt's table model interface. The model keeps its own row and column counts
 * and updates them only inside begin/end pairs, driven by the dataset's reset, rowsAppended,
 * rowRemoved and rowChanged signals. It never asks the dataset for more rows itself: the view
 * calls canFetchMore() and fetchMore(), and the rows arrive through rowsAppended. Edits go through
 * setPosition, setValue and post on the dataset, and exceptions are turned into failed().
 */
#include "data/DatasetModel.h"

#include "core/Decimal.h"
#include "core/Formats.h"
#include "data/EngineFault.h"

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_ds(dataset)
{
    auto resetAll = [this] {
        beginResetModel();
        // The counts are taken from the dataset only here; afterwards they change only through the
        // signal handlers below.
        m_rows = m_ds->fetchedCount();
        m_columns = static_cast<int>(m_ds->columns().size());
        endResetModel();
    };
    resetAll();
    connect(dataset, &Dataset::reset, this, resetAll);
    connect(dataset, &Dataset::rowsAppended, this, [this](int first, int last) {
        // An append the model already counted, for example rows fetched before a reset that the
        // reset has included, is ignored. Only the rows beyond the current count are announced.
        if (last < m_rows) return;
        beginInsertRows({}, std::max(first, m_rows), last);
        m_rows = last + 1;
        endInsertRows();
    });
    connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
        if (row >= m_rows) return;
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
    });
    connect(dataset, &Dataset::failed, this, &DatasetModel::failed);
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows) emit dataChanged(index(row, 0), index(row, m_columns - 1));
    });
}

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !index.isValid()) return {};
    const QVariant v = m_ds->valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Decimal amounts are shown in the program's amount format through a double; every other
        // value uses the program's text form.
        if (v.userType() == qMetaTypeId<Decimal>()) return Formats::amount(v.value<Decimal>().toDouble());
        return Formats::text(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole: {
        const int t = v.typeId();
        if (v.userType() == qMetaTypeId<Decimal>() || t == QMetaType::Int || t == QMetaType::LongLong ||
            t == QMetaType::Double)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_ds)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_ds->columns().value(section);
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_ds || role != Qt::EditRole || !index.isValid()) return false;
    // The row filter is checked again here, because flags() alone does not stop a programmatic
    // setData().
    if (m_rowEditable && !m_rowEditable(index.row())) return false;
    try {
        // Moving the position saves a different row that is still pending, and post() saves this
        // cell at once. Any throw, including RowConflict, becomes failed() and a false result.
        m_ds->setPosition(index.row());
        m_ds->setValue(m_ds->columns().at(index.column()), value);
        m_ds->post();
        return true;
    } catch (const std::exception &e) {
        emit failed(EngineFault::describe(e));
        return false;
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && m_ds && m_ds->isEditable() && (!m_rowEditable || m_rowEditable(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_ds && m_ds->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_ds) return;
    try {
        m_ds->fetchMore(m_batch);
    } catch (const std::exception &e) {
        // The dataset is closed, and close() emits reset, which empties the model. The view then
        // sees canFetchMore() as false and stops asking.
        m_ds->close(); // a cursor that failed cannot go on
        emit failed(EngineFault::describe(e));
    }
}
