#pragma once
#include <QString>

// The statements of the desk tools on the second transaction.
namespace DeskToolQueries {
extern const QString kPhonesSql;       // the phone book, in the order the entries were added
extern const QString kNotesSql;        // every note, for a new one
extern const QString kOneNoteSql;      // the note :ID
extern const QString kNoteListSql;     // the notes list of all rooms
extern const QString kRoomNoteListSql; // the notes list of the room :p1
} // namespace DeskToolQueries

// The statements of the reference lists.
namespace ReferenceQueries {
extern const QString kProvincesSql;  // by province code
extern const QString kDistrictsSql;  // by the province code they are kept under
extern const QString kGuestTypesSql; // in the order they were added
extern const QString kCountriesSql;  // as the database returns them
} // namespace ReferenceQueries
