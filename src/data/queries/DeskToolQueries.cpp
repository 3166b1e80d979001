/*
 * Holds the select texts of the desk tools and reference lists as plain strings. Named parameters
 * such as :ID and :p1 are left for whatever runs them to bind.
 */
#include "data/queries/DeskToolQueries.h"

namespace DeskToolQueries {
const QString kPhonesSql = QStringLiteral("select * from ONEMLI_TELEFONLAR order by ID");
// No WHERE or ORDER BY: every note row, in the order the database returns it.
const QString kNotesSql = QStringLiteral("select * from notlar");
const QString kOneNoteSql = QStringLiteral("select * from notlar where  ID = :ID ");
const QString kNoteListSql = QStringLiteral("select * from notlar order by oda_no ");
const QString kRoomNoteListSql = QStringLiteral("select * from notlar where oda_no=:p1 order by oda_no ");
} // namespace DeskToolQueries

namespace ReferenceQueries {
const QString kProvincesSql = QStringLiteral("select * from il_tanim order by kodu");
const QString kDistrictsSql = QStringLiteral("select * from ilce_tanim order by il_id, id");
const QString kGuestTypesSql = QStringLiteral("select * from misafir_tipi order by id");
const QString kCountriesSql = QStringLiteral("select KODU, ULKE from ulke");
} // namespace ReferenceQueries
