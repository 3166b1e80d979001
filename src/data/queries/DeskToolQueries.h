#pragma once
#include <QString>

// The statements of the desk tools on the second transaction.
namespace DeskToolQueries {
extern const QString kPhonesSql; // the phone book, in the order the entries were added
} // namespace DeskToolQueries
