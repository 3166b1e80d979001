#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QValidator>
#include <QVariant>

class Dataset;
namespace fb {
class Statement;
class Transaction;
} // namespace fb

// What the clerk typed into the guest search; an empty field is no criterion.
struct GuestSearchCriteria {
    QString tcNo;   // TCKIMLIKNO
    QString seriNo; // SERINO
    QString adi;    // ADI
    QString soyadi; // SOYADI

    bool isEmpty() const;
};

// The statement of a guest search with its parameters (named :p1..:p4), ready to run.
struct GuestSearchQuery {
    QString sql;
    QList<QPair<QString, QVariant>> params;

    void bind(Dataset &dataset) const;
    void bind(fb::Statement &statement) const;
};

// Every given criterion must hold; each one matches when the column, upper-cased by the
// database in the Turkish collation, contains the criterion upper-cased the same way. The
// criterion is matched literally ('%' and '_' are ordinary characters). No criterion lists the
// whole archive. Rows come in first-name order of the Turkish collation.
GuestSearchQuery buildGuestSearch(const GuestSearchCriteria &criteria);
// The same rows in the same order, found without reading the whole archive when a first name
// or surname of three or more letters is given: the stays that do not start with the first
// criterion are read through the name trigrams of the database (the one with the fewest stays),
// each confirmed by the conditions above. Identity and document numbers alone search as above.
GuestSearchQuery buildGuestSearch(const GuestSearchCriteria &criteria, fb::Transaction &tr);

// Refuses characters that the guest database's character set (WIN1254) cannot hold, so that a
// name pasted in another alphabet is not taken instead of failing at the database, and control
// characters, which no notification file may carry (dropped from typed or pasted text).
class GuestTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    static bool fits(const QString &text);
};
