#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Dataset;
class QWidget;

// Saving one row that a screen edits in its own fields, with the messages about another desk.
namespace RowEditing {

extern const QString kDeletedElsewhere;
extern const QString kChangedElsewhere;

// False, after saying which characters, when a text holds a character the database cannot keep.
bool storable(QWidget *parent, const QStringList &texts);
// Sets the column only when the value differs from the stored one (an empty text equals null).
void setIfChanged(Dataset &d, const QString &column, const QVariant &value);

enum class Saved { Yes, Changed, Deleted };
// Puts the current row into edit state, lets write() set its columns and saves it. When another
// desk changed the row meanwhile, reshow() is called with the row read again and the clerk's
// changes on top (still in edit state), the edit is dropped and the clerk is told; when it was
// deleted there, the clerk is told. Another desk holding the row is an engine error (thrown).
Saved saveRow(QWidget *parent, Dataset &d, const std::function<void()> &write,
              const std::function<void()> &reshow = {});

// Deletes the current row after asking `question`; with no row, says `nothing` (as a warning when
// `nothingAsWarning`, else as information). A row another desk deleted first counts as deleted.
// `commit`, when given, runs after the deletion (a screen on a shared transaction commits it
// there). False when nothing was deleted.
bool removeCurrent(QWidget *parent, Dataset &d, const QString &nothing, bool nothingAsWarning, const QString &question,
                   const std::function<void()> &commit = {});

} // namespace RowEditing
