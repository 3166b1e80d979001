/*
 * Registration rules kept apart from storage. mandatoryFields() holds the one table of required
 * columns. missingColumns() and problems() both filter that table by whether UYRUK is exactly
 * "TC". Callers pass lookup functions, so the same rules serve the window's text and the stored
 * values. columns() lists every column those lookups will be asked for.
 */
#include "core/GuestCheck.h"

#include "core/IdentityNumber.h"

namespace {

bool blank(const QVariant &v)
{
    // A value counts as blank when it is null, invalid or an empty string; a non-string such as a
    // zero number is not blank.
    if (v.isNull() || !v.isValid()) return true;
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

bool digitsOnly(const QString &text)
{
    // Empty text does not count as all digits, so an empty passport number is never flagged here.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

namespace GuestCheck {

QList<Field> mandatoryFields(bool turkishCitizen)
{
    struct Rule {
        const char *column;
        const char *label;
        bool citizenOnly;
    };
    // In the order of the registration window.
    static const Rule rules[] = {
        {"GELISTARIHI", "Geliş Tarihi", false},
        {"GELISSAATI", "Geliş Saati", false},
        {"ODANO", "Oda No", false},
        {"UYRUK", "Uyruğu", false},
        {"CINSIYET", "Cinsiyeti", false},
        {"KIMLIKBELGESITURU", "Kimlik Belgesi Türü", false},
        {"SERINO", "Kimlik Seri No", false},
        {"TCKIMLIKNO", "TC.Kimlik No", true},
        {"ADI", "Adı", false},
        {"SOYADI", "Soyadı", false},
        {"BABAADI", "Baba Adı", true},
        {"ANAADI", "Ana Adı", true},
        {"DOGUMTARIHI", "Doğum Tarihi", false},
        {"NUFKAYIL", "Kayıtlı Olduğu İl", true},
        {"NUFKAYILCE", "Kayıtlı Olduğu İlçe", true},
        {"IKAMETADRESI", "İkametgah Adresi", false},
    };
    QList<Field> fields;
    // A citizen gets all 16 rules and anyone else the 11 not marked citizenOnly, still in window
    // order; columns are ASCII, while labels hold Turkish letters and are read as UTF-8.
    for (const Rule &r : rules)
        if (turkishCitizen || !r.citizenOnly)
            fields << Field{QString::fromLatin1(r.column), QString::fromUtf8(r.label)};
    return fields;
}

QStringList missingColumns(const std::function<QString(const QString &)> &text)
{
    QStringList missing;
    // Citizenship is decided from the UYRUK text itself, compared exactly with "TC".
    for (const Field &f : mandatoryFields(text(QStringLiteral("UYRUK")) == QLatin1String("TC")))
        if (text(f.column).isEmpty()) missing << f.column;
    return missing;
}

QStringList columns()
{
    QStringList out;
    for (const Field &f : mandatoryFields(true)) out << f.column;
    // The departure date is read by problems() but is not mandatory, so it is added here by hand.
    out << QStringLiteral("AYRILISTARIHI");
    return out;
}

QStringList problems(const std::function<QVariant(const QString &)> &value, const QDate &fileDay, const QDate &today)
{
    QStringList out;
    const bool citizen = value(QStringLiteral("UYRUK")).toString() == QLatin1String("TC");
    QStringList empty;
    for (const Field &f : mandatoryFields(citizen))
        if (blank(value(f.column))) empty << f.label;
    // All empty fields go into a single sentence, their labels joined by commas.
    if (!empty.isEmpty()) out << QStringLiteral("Boş: %1").arg(empty.join(QStringLiteral(", ")));

    const QString tc = value(QStringLiteral("TCKIMLIKNO")).toString();
    // The identity number is checked only for a citizen who has one; an empty one is already
    // reported as blank, since it is mandatory for citizens.
    if (citizen && !tc.isEmpty() && !IdentityNumber::isValid(tc)) out << QStringLiteral("T.C. Kimlik No geçersiz");

    const QDate arrival = value(QStringLiteral("GELISTARIHI")).toDate();
    const QDate departure = value(QStringLiteral("AYRILISTARIHI")).toDate();
    const QDate birth = value(QStringLiteral("DOGUMTARIHI")).toDate();
    if (arrival.isValid() && fileDay.isValid() && arrival > fileDay)
        out << QStringLiteral("Geliş tarihi dosyanın gününden sonra");
    if (arrival.isValid() && departure.isValid() && departure < arrival)
        out << QStringLiteral("Ayrılış tarihi geliş tarihinden önce");
    if (birth.isValid() && birth > today) out << QStringLiteral("Doğum tarihi ileri bir tarih");
    // Example: with today 01.05.2024 the limit is 01.05.1904, so a birth date of 30.04.1904 is
    // reported.
    if (birth.isValid() && birth < today.addYears(-120)) out << QStringLiteral("Doğum tarihi 120 yıldan eski");

    // The notice: a foreign guest's passport goes in with the digits of its number only.
    const QString serino = value(QStringLiteral("SERINO")).toString();
    // Applies only to non-citizens whose document type is "P"; an empty number is left to the
    // blank check.
    if (!citizen && value(QStringLiteral("KIMLIKBELGESITURU")).toString() == QLatin1String("P") && !serino.isEmpty() &&
        !digitsOnly(serino))
        out << QStringLiteral("Pasaport numarası yalnız rakamlardan oluşmalı");
    return out;
}

} // namespace GuestCheck
