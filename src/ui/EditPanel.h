#pragma once
#include <QVariant>
#include <functional>

#include "ui/RowEditing.h"

class Dataset;
class DataGrid;
class QWidget;
namespace fb {
class Transaction;
}

// The edit panel of a list window: "Ekle" starts a new empty row, saved at once in the list's
// transaction, and "Değiştir" (or "Düzenle") the current one; the clerk edits it in fields of
// the window, and saving or cancelling shows the list again. The edited row is remembered by
// its key, so that it is found again after the list was read anew.
class EditPanel {
public:
    enum class Mode { None, Add, Change };
    struct Hooks {
        std::function<void(bool editing)> show; // the fields of the edited row (true) or the list (false)
        std::function<void()> reread;           // reads the list again; by default in full
    };

    EditPanel(Dataset *dataset, Hooks hooks);

    Mode mode() const { return m_mode; }
    bool isEditing() const { return m_mode != Mode::None; }
    QVariant key() const { return m_key; } // the edited row's

    // A new row at the end of the list (fill() may set columns before it is saved), made the
    // grid's current row and edited.
    void add(DataGrid *grid, const std::function<void()> &fill = {});
    // Edits the list's current row.
    void change();
    // Shows the list; the row is no longer edited.
    void stop();
    // Moves the list to the edited row; false when it is no longer there.
    bool locate();

    // Saves what write() sets into the edited row and commits `tr`; the list is then read again
    // and shown. A row changed on another desk stays edited, shown by reshow() with the clerk's
    // changes on top; one deleted there is said and the list shown.
    RowEditing::Saved save(QWidget *parent, fb::Transaction &tr, const std::function<void()> &write,
                           const std::function<void()> &reshow);
    // The edited row was deleted on another desk: says so, undoes what `tr` holds uncommitted and
    // shows the list read again.
    void lost(QWidget *parent, fb::Transaction &tr);
    // Drops the edit and undoes what `tr` holds uncommitted (a row added here among it); shows
    // the list read again.
    void cancel(fb::Transaction &tr);
    // Reads the list again and shows it.
    void finish();

private:
    void start(Mode mode);

    Dataset *m_dataset;
    Hooks m_hooks;
    Mode m_mode = Mode::None;
    QVariant m_key;
};
