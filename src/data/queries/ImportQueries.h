#pragma once
#include <QString>

// Statements of the guest imports (notification file, spreadsheet).
namespace ImportQueries {
// A new departed guest from an import; the parameters are named after the columns they fill.
extern const QString insertGuest;
// A new departed guest from a spreadsheet row: the thirteen columns a sheet can fill.
extern const QString insertSheetGuest;
// Whether a stay with the identity number (:no) and the arrival date (:gelis) is stored.
extern const QString stayByIdentityNumber;
// The same by the document's serial number.
extern const QString stayByDocumentNumber;
} // namespace ImportQueries
