/*
 * Holds the statement texts that the guest imports run. Two inserts store a stay with DURUMU set
 * to 1, the departure state, and draw its ID from the generator GEN_KIMLIK_ID. Two lookups tell
 * whether a stay is already stored. Each lookup returns at most one ID, so a caller needs only to
 * check whether a row came back.
 */
#include "data/queries/ImportQueries.h"

namespace ImportQueries {

// Every column except ID and DURUMU is filled from a parameter of the same name.
const QString insertGuest = QStringLiteral(
    "insert into KIMLIK (ID, DURUMU, UYRUK, CINSIYET, KIMLIKBELGESITURU, SERINO, TCKIMLIKNO, ADI, SOYADI,\n"
    " BABAADI, ANAADI, DOGUMTARIHI, NUFKAYIL, NUFKAYILCE, IKAMETADRESI, DOGUMYERI, MAHALLEKOY, NUFKAYKOY,\n"
    " CILTNO, AILENO, SIRANO, MEDENIHALI, MESLEGI, ARABAPLAKASI, ODANO, GELISTARIHI, AYRILISTARIHI)\n"
    "values (next value for GEN_KIMLIK_ID, 1, :UYRUK, :CINSIYET, :KIMLIKBELGESITURU, :SERINO, :TCKIMLIKNO, :ADI,\n"
    " :SOYADI, :BABAADI, :ANAADI, :DOGUMTARIHI, :NUFKAYIL, :NUFKAYILCE, :IKAMETADRESI, :DOGUMYERI, :MAHALLEKOY,\n"
    " :NUFKAYKOY, :CILTNO, :AILENO, :SIRANO, :MEDENIHALI, :MESLEGI, :ARABAPLAKASI, :ODANO, :GELISTARIHI,\n"
    " :AYRILISTARIHI)");

// Only the identity, family and address columns are filled; room and both dates stay unset.
const QString insertSheetGuest = QStringLiteral(
    "insert into KIMLIK (ID, DURUMU, UYRUK, CINSIYET, KIMLIKBELGESITURU, SERINO, TCKIMLIKNO, ADI, SOYADI,\n"
    " BABAADI, ANAADI, DOGUMTARIHI, NUFKAYIL, NUFKAYILCE, IKAMETADRESI)\n"
    "values (next value for GEN_KIMLIK_ID, 1, :UYRUK, :CINSIYET, :KIMLIKBELGESITURU, :SERINO, :TCKIMLIKNO, :ADI,\n"
    " :SOYADI, :BABAADI, :ANAADI, :DOGUMTARIHI, :NUFKAYIL, :NUFKAYILCE, :IKAMETADRESI)");

// The arrival date is part of the match, so the same person's other stays do not count as the one
// being imported.
const QString stayByIdentityNumber =
    QStringLiteral("select first 1 ID from KIMLIK where TCKIMLIKNO = :no and GELISTARIHI = :gelis");

// The document number is found through the index of its upper-case form, then compared exactly.
const QString stayByDocumentNumber = QStringLiteral(
    "select first 1 ID from KIMLIK where UPPER(SERINO) = UPPER(CAST(:no AS VARCHAR(30) CHARACTER SET WIN1254) "
    "COLLATE PXW_TURK) and SERINO = :no and GELISTARIHI = :gelis");

} // namespace ImportQueries
