#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

// The machine-readable zone of an identity document (ICAO 9303): TD1 cards (3 lines of 30),
// TD2 documents (2 lines of 36) and TD3 passports (2 lines of 44), read as a document reader
// types them or as a clerk pastes them. Every check digit is verified; a zone whose digits do
// not hold is refused, naming the field.
namespace Mrz {

enum class Format { TD1, TD2, TD3 };

struct Document {
    Format format = Format::TD3;
    QString documentCode; // "P", "I", "ID", "AC" ... without fillers
    QString issuingState; // three-letter code as printed, without fillers ("D" for Germany)
    QString documentNumber;
    QString surname;
    QString givenNames; // separated by single spaces
    QDate birthDate;
    QDate expiryDate;
    QChar sex; // 'M', 'F' or '<' (not given)
    QString nationality;
    QString optionalData;  // TD1 line 1, TD2 line 2, the TD3 personal number; without fillers
    QString optionalData2; // TD1 line 2
    // The document type of a registration: "P" passport, "N" Turkish citizen's identity card, "A"
    // identity card of a European Union state, "D" any other identity card (a Turkish residence
    // permit among them).
    QString registrationType;
    // The Turkish identity number of a document issued by Turkey, when the zone carries one.
    QString identityNumber;
};

struct Reading {
    bool ok = false;
    Document document;
    QString field; // the refused field, as the clerk calls it ("Doğum tarihi")
    QString error; // the whole sentence
};

// Reads a zone: lines separated by CR, LF or CRLF (or one line holding the whole zone), spaces
// around a line and empty lines ignored, lower case read as upper case. A two-digit birth year
// is resolved so that the birth date is not after today; an expiry year to within fifty years
// of today.
Reading read(const QString &text, const QDate &today);

// The 7-3-1 check digit of a field: digits count as themselves, 'A'..'Z' as 10..35, '<' as 0.
// -1 when the text holds another character.
int checkDigit(QStringView text);

// The sex as a registration stores it: "E" for 'M', "K" for 'F', empty when not given.
QString registrationSex(QChar sex);

// The registration's "Kimlik Seri No" of a document: for a foreign national's passport only the
// digits of its number, as the police's notice asks; otherwise the number as printed.
QString registrationSerial(const Document &document);

// True when the three-letter code is a member state of the European Union.
bool isEuropeanUnionState(const QString &code);

} // namespace Mrz
