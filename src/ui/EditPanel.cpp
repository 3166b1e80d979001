/*
 * Runs one row edit of a Dataset. start records the mode and the current row's key. save, lost and
 * cancel settle the transaction. finish rereads the list through the reread hook, then stop clears
 * the state and passes false to the show hook.
 */
#include "ui/EditPanel.h"

#include "data/Dataset.h"
#include "data/fb/Transaction.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

EditPanel::EditPanel(Dataset *dataset, Hooks hooks) : m_dataset(dataset), m_hooks(std::move(hooks))
{
    // Without a given hook, the list is reread in full.
    if (!m_hooks.reread) m_hooks.reread = [this] { m_dataset->fullRefresh(); };
}

void EditPanel::start(Mode mode)
{
    m_mode = mode;
    // The key is kept so that locate can find the row again after a reread moves the cursor.
    m_key = m_dataset->value(m_dataset->keyColumn());
    if (m_hooks.show) m_hooks.show(true);
}

void EditPanel::add(DataGrid *grid, const std::function<void()> &fill)
{
    Dataset *d = m_dataset;
    // Clears the filter so that the grid's filter cannot hide the new row from setCurrentRow.
    grid->clearFilter();
    d->last();
    d->insert();
    if (fill) fill();
    // Posts before start, so the key that start reads is the saved row's.
    d->post();
    grid->setCurrentRow(d->position());
    start(Mode::Add);
}

void EditPanel::change() { start(Mode::Change); }

void EditPanel::stop()
{
    m_mode = Mode::None;
    m_key = QVariant();
    if (m_hooks.show) m_hooks.show(false);
}

bool EditPanel::locate()
{
    const QString key = m_dataset->keyColumn();
    if (m_dataset->value(key) == m_key) return true;
    return m_dataset->locate(key, m_key);
}

RowEditing::Saved EditPanel::save(QWidget *parent, fb::Transaction &tr, const std::function<void()> &write,
                                  const std::function<void()> &reshow)
{
    if (!locate()) {
        Messages::warning(parent, RowEditing::kDeletedElsewhere);
        finish();
        return RowEditing::Saved::Deleted;
    }
    const RowEditing::Saved saved = RowEditing::saveRow(parent, *m_dataset, write, reshow);
    // A row changed elsewhere stays edited: no commit and no finish, so the fields shown by reshow
    // remain.
    if (saved == RowEditing::Saved::Changed) return saved;
    // Only a save that went through commits; commitRetaining keeps the transaction open for the
    // list.
    if (saved == RowEditing::Saved::Yes) tr.commitRetaining();
    finish();
    return saved;
}

void EditPanel::lost(QWidget *parent, fb::Transaction &tr)
{
    Messages::warning(parent, RowEditing::kDeletedElsewhere);
    tr.rollbackRetaining();
    finish();
}

void EditPanel::cancel(fb::Transaction &tr)
{
    m_dataset->cancel();
    tr.rollbackRetaining();
    finish();
}

void EditPanel::finish()
{
    m_hooks.reread();
    stop();
}
