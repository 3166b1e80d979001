#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/NotificationReader.h"

namespace fb {
class Transaction;
}

struct NotificationImportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;       // Turkish text naming the person and the reason when ok is false
    int imported = 0;    // guests added
    QStringList skipped; // one line per person not taken over, with the reason
};

// Takes the persons of a notification file over into the guest table as departed guests. A
// person still in house (no departure date) and a person already stored with the same identity
// or document number and the same arrival date (a repeat of an earlier day's file) are skipped
// and listed. The registry neighbourhood goes into MAHALLEKOY and into NUFKAYKOY, which the file
// writer reads. Works in the transaction it is given under a savepoint: a person that fails
// takes every row of the import back, and nothing is committed here.
class NotificationImport {
public:
    explicit NotificationImport(fb::Transaction &tr) : m_tr(tr) {}

    // Called now and then with the persons done and their number; false cancels the import
    // (everything it added is taken back).
    using Progress = std::function<bool(int done, int total)>;

    NotificationImportResult run(const QList<NotificationRow> &rows, const Progress &progress = {});

    // A label for the person of a row in messages: "3. kişi (AD SOYAD)".
    static QString personLabel(const NotificationRow &row, int number);

private:
    fb::Transaction &m_tr;
};
