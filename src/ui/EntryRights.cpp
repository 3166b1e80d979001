/*
 * Turns the clerk's rights into per-row editability of a DatasetModel, remembering the keys of
 * entries added here as strings.
 */
#include "ui/EntryRights.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"

EntryRights::EntryRights(Dataset *dataset) : m_dataset(dataset), m_rights(UserRights::current()) {}

void EntryRights::apply(DatasetModel *model) const
{
    model->setEditable(canType());
    // With DEGISTIR every row is editable, so the per-row check is installed only without it.
    if (!m_rights.has(Right::Degistir)) model->setRowEditable([this](int row) { return rowEditable(row); });
}

void EntryRights::noteAdded()
{
    const QVariant key = m_dataset->value(m_dataset->keyColumn());
    // A row without a key is not recorded, since it could not be matched later.
    if (!key.isNull()) m_added.insert(key.toString());
}

bool EntryRights::rowEditable(int row) const
{
    if (m_rights.has(Right::Degistir)) return true;
    if (!canAdd()) return false;
    // The row being inserted is editable before it has a stored key.
    if (m_dataset->state() == Dataset::State::Insert && row == m_dataset->position()) return true;
    if (row < 0 || row >= m_dataset->fetchedCount()) return false;
    const QVariant key = m_dataset->valueAt(row, m_dataset->columnIndex(m_dataset->keyColumn()));
    return !key.isNull() && m_added.contains(key.toString());
}
