#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The rules a guest's registration must pass: the mandatory fields that the registration window
// checks at "Tamam", and the fuller check of a person before the notification file carries them
// (identity number, dates, passport number). No database, no widgets: the caller hands in the
// values by column name.
namespace GuestCheck {

struct Field {
    QString column;
    QString label; // the field's caption on the registration window
};

// The fields a guest must have, in the order of the registration window: those of every guest
// and, for a Turkish citizen (UYRUK "TC"), the further ones a citizen must have.
QList<Field> mandatoryFields(bool turkishCitizen);

// The mandatory columns whose text is empty; `text` gives a column's value as the window shows it.
QStringList missingColumns(const std::function<QString(const QString &column)> &text);

// Every column problems() reads.
QStringList columns();

// What would make the person's line in the file wrong, one Turkish sentence a problem; empty
// when there is none. `value` gives a column's stored value (null when empty); `fileDay` is
// the day of the file, `today` the program's date.
QStringList problems(const std::function<QVariant(const QString &column)> &value, const QDate &fileDay,
                     const QDate &today);

} // namespace GuestCheck
