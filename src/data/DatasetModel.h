#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

#include "data/Dataset.h"

// Shows a dataset in a grid, fetching rows as the grid scrolls. Dates, times and amounts
// appear in the program's text forms; editing a cell posts it to the dataset at once. An error
// of the database while fetching or saving never leaves the model: it is announced by failed()
// (the grid showing the model reports it) and the operation returns a failure.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);
    Dataset *dataset() const { return m_ds; }
    void setEditable(bool editable) { m_editable = editable; }
    // Narrows editing to the rows the function accepts (e.g. the entries added by this user).
    void setRowEditable(std::function<bool(int row)> editable) { m_rowEditable = std::move(editable); }
    void setBatchSize(int rows) { m_batch = rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    int columnOf(const QString &name) const { return m_ds ? m_ds->columnIndex(name) : -1; }

signals:
    void failed(const QString &text);

private:
    QPointer<Dataset> m_ds;
    int m_rows = 0;
    int m_columns = 0;
    bool m_editable = false;
    std::function<bool(int)> m_rowEditable;
    int m_batch = 200;
};
