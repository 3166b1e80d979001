/*
 * Tests the machine readable zone reader end to end: check digits, parsing of TD1, TD2 and TD3
 * zones into document fields, refusal messages that name the failing field, and centuries for
 * two-digit years. It also covers OCR of rendered document pictures, the nationality code mapping
 * and the kimlik-cli belge command. Specimen zones are edited one character at a time with with(),
 * and resealed() recomputes the TD1 composite so that only the intended check fails. Every read
 * uses the fixed date kToday, so century choices and expiry results do not follow the clock.
 */
#include <QPainter>
#include <QProcess>
#include <QtTest>

#include "TestSupport.h"
#include "core/MachineReadableZone.h"
#include "core/NationalityCodes.h"
#include "core/ZoneOcr.h"

namespace {

// ICAO 9303 specimens (Parts 4, 5 and 6) and zones composed the same way.
const QString kTd3 = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\n"
                                    "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
// Two lines of 36 characters, with the same number, dates and check digits as the TD3 specimen.
const QString kTd2 = QStringLiteral("I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<\n"
                                    "D231458907UTO7408122F1204159<<<<<<<6");
const QString kTd1 = QStringLiteral("I<UTOD231458907<<<<<<<<<<<<<<<\n"
                                    "7408122F1204159UTO<<<<<<<<<<<6\n"
                                    "ERIKSSON<<ANNA<MARIA<<<<<<<<<<");
// A '<' where the number's check digit would stand means the number continues into the optional
// data. The characters 734 continue it and the 9 after them is its check digit, which gives
// D23145890734.
const QString kTd1LongNumber = QStringLiteral("I<UTOD23145890<7349<<<<<<<<<<<\n"
                                              "7408122F1204159UTO<<<<<<<<<<<6\n"
                                              "ERIKSSON<<ANNA<MARIA<<<<<<<<<<");
const QString kTurkishCard = QStringLiteral("I<TURA12B34567510000000146<<<<\n"
                                            "8503150F3107209TUR<<<<<<<<<<<2\n"
                                            "YILMAZ<<AYSE<NUR<<<<<<<<<<<<<<");
// The issuing state D<< and the sex '<' put fillers inside fixed-width fields.
const QString kGermanCard = QStringLiteral("IDD<<T220001293<<<<<<<<<<<<<<<\n"
                                           "6408125<2010315D<<<<<<<<<<<<<4\n"
                                           "MUSTERMANN<<ERIKA<<<<<<<<<<<<<");
const QString kBritishCard = QStringLiteral("IDGBR1234567897<<<<<<<<<<<<<<<\n"
                                            "9001011M3001019GBR<<<<<<<<<<<2\n"
                                            "SMITH<<JOHN<<<<<<<<<<<<<<<<<<<");

// The same day is used for every read, so expiry and century decisions never depend on the clock.
const QDate kToday(2026, 1, 10);

// The zone with one character replaced (line and column counted from 1).
QString with(const QString &zone, int line, int column, QChar c)
{
    // Line and column are 1-based and must lie inside the zone; one is subtracted to index the
    // strings.
    QStringList lines = zone.split(u'\n');
    lines[line - 1][column - 1] = c;
    return lines.join(u'\n');
}

// A TD1 zone with its composite check digit made to hold again.
QString resealed(const QString &td1)
{
    QStringList lines = td1.split(u'\n');
    const int composite =
        Mrz::checkDigit(QString(lines[0].mid(5) + lines[1].left(7) + lines[1].mid(8, 7) + lines[1].mid(18, 11)));
    lines[1][29] = QChar(u'0' + composite);
    return lines.join(u'\n');
}

QImage turnedPicture(const QImage &picture, double degrees)
{
    // Rotation enlarges the image and leaves its corners empty. Painting it onto a filled RGB32
    // canvas gives an opaque picture.
    QImage t = picture.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    QImage out(t.size(), QImage::Format_RGB32);
    out.fill(QColor(200, 200, 200)); // the desk under the document
    QPainter(&out).drawImage(0, 0, t);
    return out;
}

// Out of focus: a third of the size and back, with the contrast of a dim room.
QImage blurredPicture(const QImage &picture)
{
    QImage small = picture.scaled(picture.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage back = small.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&back);
    p.fillRect(back.rect(), QColor(128, 128, 128, 70));
    return back;
}

} // namespace

class TestMrz : public QObject {
    Q_OBJECT
private slots:
    void checkDigit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digit");
        // The ICAO specimen number L898902C3 gives 6, the digit that follows it in kTd3.
        QTest::newRow("passport number") << "L898902C3" << 6;
        QTest::newRow("date") << "740812" << 2;
        QTest::newRow("personal number with fillers") << "ZE184226B<<<<<" << 1;
        QTest::newRow("fillers only") << "<<<<<<<<<" << 0;
        // An empty text gives 0 like fillers do, and -1 marks a character outside the zone's set.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("lower case is outside the set") << "l898902c3" << -1;
    }
    void checkDigit()
    {
        QFETCH(QString, text);
        QFETCH(int, digit);
        QCOMPARE(Mrz::checkDigit(text), digit);
    }

    void goodReads_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QChar>("sex");
        QTest::addColumn<QString>("nationality");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("optional");

        const QDate birth(1974, 8, 12), expiry(2012, 4, 15);
        const auto eriksson = [&](const char *row, const QString &zone, Mrz::Format f, const QString &number,
                                  const QString &optional) {
            QTest::newRow(row) << zone << int(f) << (f == Mrz::Format::TD3 ? "P" : "I") << "UTO" << number << "ERIKSSON"
                               << "ANNA MARIA" << birth << expiry << QChar(u'F') << "UTO"
                               << (f == Mrz::Format::TD3 ? "P" : "D") << "" << optional;
        };
        eriksson("TD3 specimen", kTd3, Mrz::Format::TD3, "L898902C3", "ZE184226B");
        eriksson("TD2 specimen", kTd2, Mrz::Format::TD2, "D23145890", "");
        eriksson("TD1 specimen", kTd1, Mrz::Format::TD1, "D23145890", "");
        eriksson("TD1 number longer than nine", kTd1LongNumber, Mrz::Format::TD1, "D23145890734", "");
        // Lower case is raised, and spaces, tabs, CR and trailing blank lines around the lines are
        // dropped.
        eriksson("lower case, CRLF, spaces around lines",
                 QStringLiteral("  p<utoeriksson<<anna<maria<<<<<<<<<<<<<<<<<<<  \r\n"
                                "\tl898902c36uto7408122f1204159ze184226b<<<<<10 \r\n\r\n"),
                 Mrz::Format::TD3, "L898902C3", "ZE184226B");
        // A lone CR also separates lines.
        eriksson("CR only", QString(kTd1).replace(u'\n', u'\r'), Mrz::Format::TD1, "D23145890", "");
        // With no breaks at all, the 90 characters must still read as a TD1 zone.
        eriksson("one line without breaks", QString(kTd1).remove(u'\n'), Mrz::Format::TD1, "D23145890", "");
        // Dotless ı and dotted İ, which a Turkish keyboard layout can produce for I, must read as
        // I.
        eriksson("dotted and dotless i of a Turkish layout",
                 QString(kTd2).replace(u'I', u'ı').replace(0, 1, QStringLiteral("İ")), Mrz::Format::TD2, "D23145890",
                 "");

        // The identity number is expected both as the identity number and as the optional data.
        QTest::newRow("Turkish identity card")
            << kTurkishCard << int(Mrz::Format::TD1) << "I"
            << "TUR"
            << "A12B34567"
            << "YILMAZ"
            << "AYSE NUR" << QDate(1985, 3, 15) << QDate(2031, 7, 20) << QChar(u'F') << "TUR"
            << "N"
            << "10000000146"
            << "10000000146";
        // The nationality SYR differs from the issuing state TUR, and the document code IR has two
        // letters.
        QTest::newRow("Turkish residence permit of a foreigner")
            << QStringLiteral("IRTURB01234567599123456740<<<<\n"
                              "9002281M2905121SYR<<<<<<<<<<<0\n"
                              "ALHASAN<<OMAR<<<<<<<<<<<<<<<<<")
            << int(Mrz::Format::TD1) << "IR"
            << "TUR"
            << "B01234567"
            << "ALHASAN"
            << "OMAR" << QDate(1990, 2, 28) << QDate(2029, 5, 12) << QChar(u'M') << "SYR"
            << "D"
            << "99123456740"
            << "99123456740";
        // Fillers are trimmed from the state D<<, but the sex stays '<' when it is not given.
        QTest::newRow("German identity card, sex not given")
            << kGermanCard << int(Mrz::Format::TD1) << "ID"
            << "D"
            << "T22000129"
            << "MUSTERMANN"
            << "ERIKA" << QDate(1964, 8, 12) << QDate(2020, 10, 31) << QChar(u'<') << "D"
            << "A"
            << ""
            << "";
        QTest::newRow("British identity card")
            << kBritishCard << int(Mrz::Format::TD1) << "ID"
            << "GBR"
            << "123456789"
            << "SMITH"
            << "JOHN" << QDate(1990, 1, 1) << QDate(2030, 1, 1) << QChar(u'M') << "GBR"
            << "D"
            << ""
            << "";
    }
    void goodReads()
    {
        QFETCH(QString, zone);
        const Mrz::Reading r = Mrz::read(zone, kToday);
        // On failure, the reader's own message is printed.
        QVERIFY2(r.ok, qPrintable(r.error));
        // A successful reading leaves field empty, since field names only a failing part.
        QVERIFY(r.field.isEmpty());
        const Mrz::Document &d = r.document;
        QTEST(int(d.format), "format");
        QTEST(d.documentCode, "code");
        QTEST(d.issuingState, "state");
        QTEST(d.documentNumber, "number");
        QTEST(d.surname, "surname");
        QTEST(d.givenNames, "given");
        QTEST(d.birthDate, "birth");
        QTEST(d.expiryDate, "expiry");
        QTEST(d.sex, "sex");
        QTEST(d.nationality, "nationality");
        QTEST(d.registrationType, "type");
        QTEST(d.identityNumber, "identity");
        QTEST(d.optionalData, "optional");
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("error");

        const QString wrongDigit = QStringLiteral("kontrol hanesi tutmuyor.");
        QTest::newRow("TD3 number check") << with(kTd3, 2, 10, u'5') << "Belge numarası" << wrongDigit;
        // Column 20 is the birth date's check digit.
        QTest::newRow("TD3 birth date check") << with(kTd3, 2, 20, u'3') << "Doğum tarihi" << wrongDigit;
        // Column 28 is the expiry date's check digit.
        QTest::newRow("TD3 expiry check") << with(kTd3, 2, 28, u'8') << "Son geçerlilik tarihi" << wrongDigit;
        // Column 43 is the personal number's check digit.
        QTest::newRow("TD3 personal number check") << with(kTd3, 2, 43, u'2') << "Kişisel numara" << wrongDigit;
        // Column 44 is the composite digit.
        QTest::newRow("TD3 composite check") << with(kTd3, 2, 44, u'1') << "Bileşik kontrol"
                                             << "Bileşik kontrol hanesi tutmuyor.";
        // Both the number check and the composite no longer hold, but the field reported is the
        // number.
        QTest::newRow("TD3 number changed, its digit kept") << with(kTd3, 2, 1, u'K') << "Belge numarası" << wrongDigit;
        QTest::newRow("TD2 number check") << with(kTd2, 2, 10, u'8') << "Belge numarası" << wrongDigit;
        QTest::newRow("TD2 birth date check") << with(kTd2, 2, 20, u'1') << "Doğum tarihi" << wrongDigit;
        QTest::newRow("TD2 expiry check") << with(kTd2, 2, 28, u'0') << "Son geçerlilik tarihi" << wrongDigit;
        QTest::newRow("TD2 composite check") << with(kTd2, 2, 36, u'7') << "Bileşik kontrol"
                                             << "Bileşik kontrol hanesi tutmuyor.";
        QTest::newRow("TD1 number check") << with(kTd1, 1, 15, u'1') << "Belge numarası" << wrongDigit;
        // Column 19 holds the check digit of the long number, after its continuation in the
        // optional data.
        QTest::newRow("TD1 long number check") << with(kTd1LongNumber, 1, 19, u'8') << "Belge numarası" << wrongDigit;
        QTest::newRow("TD1 birth date check") << with(kTd1, 2, 7, u'9') << "Doğum tarihi" << wrongDigit;
        QTest::newRow("TD1 expiry check") << with(kTd1, 2, 15, u'4') << "Son geçerlilik tarihi" << wrongDigit;
        QTest::newRow("TD1 composite check") << with(kTd1, 2, 30, u'5') << "Bileşik kontrol"
                                             << "Bileşik kontrol hanesi tutmuyor.";
        QTest::newRow("TD1 optional data changed, only the composite catches it")
            << with(kTd1, 1, 20, u'X') << "Bileşik kontrol"
            << "Bileşik kontrol hanesi tutmuyor.";
        // Resealing keeps the composite true, so only the identity number's own check digits fail,
        // and the message quotes the number as read.
        QTest::newRow("Turkish identity number check")
            << resealed(QString(kTurkishCard).replace(QLatin1String("10000000146"), QLatin1String("10000000145")))
            << "TC.Kimlik No"
            << "TC.Kimlik No kontrol haneleri tutmuyor (okunan: 10000000145).";

        // Format errors quote the raw field as read.
        QTest::newRow("letter in the birth date") << with(kTd3, 2, 16, u'O') << "Doğum tarihi"
                                                  << "Doğum tarihi rakamlardan oluşmalı (okunan: 74O812).";
        QTest::newRow("letter in the expiry date") << with(kTd1, 2, 9, u'I') << "Son geçerlilik tarihi"
                                                   << "Son geçerlilik tarihi rakamlardan oluşmalı (okunan: I20415).";
        // A letter in a check-digit place is reported against the field that digit checks.
        QTest::newRow("letter for a check digit") << with(kTd3, 2, 20, u'Z') << "Doğum tarihi"
                                                  << "Doğum tarihi kontrol hanesi rakam olmalı (okunan: Z).";
        // 740230 has the right check digit: 7·7+4·3+0+2·7+3·3+0 = 84, so the digit is 4. The
        // refusal therefore comes from the date itself, since 30 February does not exist.
        QTest::newRow("no such day") << QString(kTd3).replace(QLatin1String("7408122"), QLatin1String("7402304"))
                                     << "Doğum tarihi"
                                     << "Doğum tarihi geçerli bir tarih değil (okunan: 740230).";
        QTest::newRow("digit in the nationality") << with(kTd3, 2, 12, u'7') << "Uyruk"
                                                  << "Uyruk harflerden oluşmalı (okunan: U7O).";
        QTest::newRow("unknown sex") << with(kTd3, 2, 21, u'Q') << "Cinsiyet"
                                     << "Cinsiyet M, F veya < olmalı (okunan: Q).";
        QTest::newRow("visa") << with(kTd3, 1, 1, u'V') << "Belge kodu"
                              << "Belge kodu tanınmıyor (okunan: V<); pasaport P, kimlik kartı I, A veya C ile başlar.";
        QTest::newRow("digit in the name")
            << with(kTd1, 3, 3, u'1') << "Ad soyad"
            << "Ad soyad yalnızca harflerden oluşmalı (okunan: ER1KSSON<<ANNA<MARIA<<<<<<<<<<).";

        // %1 is filled with the number of lines and the length of each line as read.
        const QString lengths = QStringLiteral(
            "Satır uzunluğu tutmuyor: 3 satır x 30, 2 satır x 36 veya 2 satır x 44 karakter olmalı; okunan %1.");
        QTest::newRow("a character short") << QString(kTd3).remove(50, 1) << "Satır uzunluğu"
                                           << lengths.arg(QStringLiteral("2 satır (44, 43 karakter)"));
        // The first 61 characters are two 30-character lines and the break between them.
        QTest::newRow("a line missing") << kTd1.left(61) << "Satır uzunluğu"
                                        << lengths.arg(QStringLiteral("2 satır (30, 30 karakter)"));
        QTest::newRow("lines of two formats") << kTd3.left(44) + u'\n' + kTd2.mid(37) << "Satır uzunluğu"
                                              << lengths.arg(QStringLiteral("2 satır (44, 36 karakter)"));
        // Whitespace alone counts as an empty zone.
        QTest::newRow("nothing") << " \r\n "
                                 << "Makine okunur bölge"
                                 << "Makine okunur bölge boş.";
        // An invalid character is reported with its 1-based line and column.
        QTest::newRow("character outside the set") << with(kTd3, 1, 9, u'Ç') << "Karakter"
                                                   << "Geçersiz karakter \"Ç\" (1. satır, 9. karakter).";
        // A space inside a line is refused, unlike the spaces around lines accepted in goodReads.
        QTest::newRow("space inside a line") << with(kTd3, 2, 30, u' ') << "Karakter"
                                             << "Geçersiz karakter \" \" (2. satır, 30. karakter).";
    }
    void refusals()
    {
        QFETCH(QString, zone);
        QFETCH(QString, error);
        const Mrz::Reading r = Mrz::read(zone, kToday);
        QVERIFY(!r.ok);
        QTEST(r.field, "field");
        // Check-digit messages begin with kontrol and carry the field name in front. The composite
        // and identity number messages are compared whole.
        if (error.startsWith(u'k'))
            QCOMPARE(r.error, r.field + u' ' + error);
        else
            QCOMPARE(r.error, error);
    }

    void centuries_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birthText");
        QTest::addColumn<QString>("expiryText");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("expiry");
        // The rows expect a birth date in the century that does not put it after today. They
        // expect an expiry date up to fifty years past today: in 2026, 76 means 2076 and 99 means
        // 1999.
        QTest::newRow("born this century") << QDate(2026, 1, 10) << "250101"
                                           << "350101" << QDate(2025, 1, 1) << QDate(2035, 1, 1);
        QTest::newRow("born today") << QDate(2026, 1, 10) << "260110"
                                    << "360110" << QDate(2026, 1, 10) << QDate(2036, 1, 10);
        QTest::newRow("a day later would be the future") << QDate(2026, 1, 10) << "260111"
                                                         << "990101" << QDate(1926, 1, 11) << QDate(1999, 1, 1);
        QTest::newRow("leap day; expiry fifty years ahead") << QDate(2026, 1, 10) << "200229"
                                                            << "760101" << QDate(2020, 2, 29) << QDate(2076, 1, 1);
        // With today in 1999, an expiry of 05 means 2005.
        QTest::newRow("before the turn of the century") << QDate(1999, 6, 1) << "990601"
                                                        << "050601" << QDate(1999, 6, 1) << QDate(2005, 6, 1);
    }
    void centuries()
    {
        QFETCH(QDate, today);
        QFETCH(QString, birthText);
        QFETCH(QString, expiryText);
        QString line2 = QStringLiteral("L898902C36UTO%1%2F%3%4ZE184226B<<<<<1")
                            .arg(birthText)
                            .arg(Mrz::checkDigit(birthText))
                            .arg(expiryText)
                            .arg(Mrz::checkDigit(expiryText));
        // The composite covers columns 1–10, 14–20 and 22–43: the number and its digit, the birth
        // date and its digit, and the expiry and optional data with their digits.
        line2 += QString::number(Mrz::checkDigit(QString(line2.left(10) + line2.mid(13, 7) + line2.mid(21, 22))));
        const Mrz::Reading r = Mrz::read(kTd3.left(45) + line2, today);
        QVERIFY2(r.ok, qPrintable(r.error));
        QTEST(r.document.birthDate, "birth");
        QTEST(r.document.expiryDate, "expiry");
    }

    // Pictures read with Tesseract: straight, turned with a slight skew, blurred, one whose check
    // digit was altered, and one without a zone.
    void pictures_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("number"); // Read: the document number; otherwise the message
        const QString badBirthDigit = with(kTurkishCard, 2, 7, u'7');
        QTest::newRow("Turkish card, straight")
            << documentPicture(kTurkishCard) << int(ZoneOcr::Outcome::Read) << "A12B34567";
        // A turn of 92.5 degrees is a quarter turn plus a skew, and the reader must find the
        // orientation on its own.
        QTest::newRow("passport, turned a quarter and askew")
            << turnedPicture(documentPicture(kTd3), 92.5) << int(ZoneOcr::Outcome::Read) << "L898902C3";
        QTest::newRow("passport, upside down")
            << turnedPicture(documentPicture(kTd3), 180) << int(ZoneOcr::Outcome::Read) << "L898902C3";
        QTest::newRow("TD2 card, blurred")
            << blurredPicture(documentPicture(kTd2)) << int(ZoneOcr::Outcome::Read) << "D23145890";
        QTest::newRow("check digit altered") << documentPicture(badBirthDigit) << int(ZoneOcr::Outcome::Refused)
                                             << "Doğum tarihi kontrol hanesi tutmuyor.";
        QTest::newRow("no zone") << documentPicture(QString()) << int(ZoneOcr::Outcome::NotFound) << "Belge okunamadı";
    }
    void pictures()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, number);
        const ZoneOcr::Result r = ZoneOcr::read(picture, kToday);
        // Without an OCR engine, the row fails and shows the message.
        QVERIFY2(r.outcome != ZoneOcr::Outcome::NoEngine, qPrintable(r.message));
        QTEST(int(r.outcome), "outcome");
        // The number column holds the document number for Read and the expected message for every
        // other outcome; any other outcome also leaves the reading not ok.
        if (r.outcome == ZoneOcr::Outcome::Read) {
            QCOMPARE(r.reading.document.documentNumber, number);
            QVERIFY(r.message.isEmpty());
        } else {
            QCOMPARE(r.message, number);
            QCOMPARE(r.reading.ok, false);
        }
    }

    void nationalityCodes()
    {
        NationalityCodes codes;
        // Three-letter codes map to two-letter codes regardless of case and trailing fillers.
        // Unknown and empty codes give empty text.
        QCOMPARE(codes.countryCode(QStringLiteral("TUR")), QStringLiteral("TC"));
        QCOMPARE(codes.countryCode(QStringLiteral("D<<")), QStringLiteral("DE"));
        QCOMPARE(codes.countryCode(QStringLiteral("deu")), QStringLiteral("DE"));
        QCOMPARE(codes.countryCode(QStringLiteral("GBR")), QStringLiteral("GB"));
        QCOMPARE(codes.countryCode(QStringLiteral("AZE")), QStringLiteral("AZ"));
        QCOMPARE(codes.countryCode(QStringLiteral("UTO")), QString());
        QCOMPARE(codes.countryCode(QString()), QString());

        // An override given in lower case is returned upper case, and an empty override hides the
        // built-in code.
        codes.set(QStringLiteral("UTO"), QStringLiteral("ut"));
        codes.set(QStringLiteral("TUR"), QString());
        QCOMPARE(codes.countryCode(QStringLiteral("UTO")), QStringLiteral("UT"));
        QCOMPARE(codes.countryCode(QStringLiteral("TUR")), QString());
        // Both overrides are kept, the empty one included.
        QCOMPARE(codes.overrides().size(), 2);
        // builtIn ignores the overrides.
        QCOMPARE(NationalityCodes::builtIn(QStringLiteral("TUR")), QStringLiteral("TC"));
        // reset drops the override, so the built-in value shows again.
        codes.reset(QStringLiteral("TUR"));
        QCOMPARE(codes.countryCode(QStringLiteral("TUR")), QStringLiteral("TC"));
        // A new instance starts without the overrides set above.
        QCOMPARE(NationalityCodes().countryCode(QStringLiteral("UTO")), QString());
    }

    void registrationSex()
    {
        // M gives E, F gives K, and an unstated sex '<' gives empty text.
        QCOMPARE(Mrz::registrationSex(u'M'), QStringLiteral("E"));
        QCOMPARE(Mrz::registrationSex(u'F'), QStringLiteral("K"));
        QCOMPARE(Mrz::registrationSex(u'<'), QString());
    }

    // "kimlik-cli belge" as a technician runs it against a desk's reader.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QString>("err");
        // --tarih sets the day the zone is read against, written as YYYY-MM-DD.
        const QStringList day = {QStringLiteral("--tarih"), QStringLiteral("2026-01-10")};
        // A trailing CRLF in the input is accepted, and fields without a value are still printed
        // with an empty value.
        QTest::newRow("passport") << day << kTd3 + QStringLiteral("\r\n") << 0
                                  << QStringList{"Belge Biçimi: TD3",
                                                 "Belge Kodu: P",
                                                 "Veren Devlet: UTO",
                                                 "Kimlik Belgesi Türü: Pasaport",
                                                 "Kimlik Seri No: L898902C3",
                                                 "TC.Kimlik No: ",
                                                 "Adı: ANNA MARIA",
                                                 "Soyadı: ERIKSSON",
                                                 "Doğum Tarihi: 12.08.1974",
                                                 "Cinsiyeti: BAYAN",
                                                 "Uyruğu: ",
                                                 "Belgedeki Uyruk: UTO",
                                                 "Son Geçerlilik Tarihi: 15.04.2012",
                                                 "İsteğe Bağlı Veri: ZE184226B",
                                                 "İsteğe Bağlı Veri 2: "}
                                  << "";
        // Uyruğu is TC for TUR and empty for UTO, matching the nationality codes checked in
        // nationalityCodes.
        QTest::newRow("Turkish card typed in lower case") << QStringList() << kTurkishCard.toLower() << 0
                                                          << QStringList{"Belge Biçimi: TD1",
                                                                         "Belge Kodu: I",
                                                                         "Veren Devlet: TUR",
                                                                         "Kimlik Belgesi Türü: Nüfus Hüviyet Cüzdanı",
                                                                         "Kimlik Seri No: A12B34567",
                                                                         "TC.Kimlik No: 10000000146",
                                                                         "Adı: AYSE NUR",
                                                                         "Soyadı: YILMAZ",
                                                                         "Doğum Tarihi: 15.03.1985",
                                                                         "Cinsiyeti: BAYAN",
                                                                         "Uyruğu: TC",
                                                                         "Belgedeki Uyruk: TUR",
                                                                         "Son Geçerlilik Tarihi: 20.07.2031",
                                                                         "İsteğe Bağlı Veri: 10000000146",
                                                                         "İsteğe Bağlı Veri 2: "}
                                                          << "";
        // A refused zone exits with code 1 and writes only the message to stderr.
        QTest::newRow("wrong check digit")
            << day << with(kTd3, 2, 20, u'3') << 1 << QStringList() << "Doğum tarihi kontrol hanesi tutmuyor.\n";
        // Option errors exit with code 2.
        QTest::newRow("wrong option") << QStringList{QStringLiteral("--bugun")} << kTd3 << 2 << QStringList()
                                      << "Bilinmeyen seçenek: --bugun\n";
        QTest::newRow("wrong date") << QStringList{QStringLiteral("--tarih"), QStringLiteral("10.01.2026")} << kTd3 << 2
                                    << QStringList()
                                    << "Geçersiz tarih: 10.01.2026 (YYYY-AA-GG biçiminde, 1900 ile 2100 arasında bir "
                                       "gün olmalı)\n";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, zone);
        QFETCH(int, exitCode);
        QFETCH(QStringList, out);
        QFETCH(QString, err);
        QProcess cli;
        // KIMLIK_CLI is a string literal macro naming the program to run.
        cli.start(QStringLiteral(KIMLIK_CLI), QStringList{QStringLiteral("belge")} + args);
        QVERIFY(cli.waitForStarted());
        // The zone is sent as UTF-8 on stdin, and closing the write channel ends the input so the
        // tool can finish.
        cli.write(zone.toUtf8());
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(60000));
        const QString stdErr = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(cli.exitCode() == exitCode, qPrintable(stdErr));
        const QString stdOut = QString::fromUtf8(cli.readAllStandardOutput());
        // Empty lines are skipped, so blank lines in the output do not affect the comparison.
        QCOMPARE(stdOut.split(u'\n', Qt::SkipEmptyParts), out);
        // For exit code 2 only the start of stderr is compared; otherwise stderr must match
        // exactly.
        if (exitCode == 2)
            QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
        else
            QCOMPARE(stdErr, err);
    }
};

// Uses QTEST_MAIN rather than the guiless form, since this test builds and paints images.
QTEST_MAIN(TestMrz)
#include "test_mrz.moc"
