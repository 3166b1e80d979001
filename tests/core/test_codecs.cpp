/*
 * Checks two text codecs with Qt Test's data-driven slots. Qt Test runs each *_data slot first to
 * fill a table, then runs the slot of the same name once per row, and that slot reads the row's
 * columns with QFETCH. The ISO 8859-9 rows check encoding, decoding and the refusal reports
 * together, so any text that encodes must also report nothing unencodable and must decode back
 * unchanged. The password rows check the 64-symbol alphabet, the output lengths, the bit order, a
 * fixed stored value, and where decoding stops at a foreign symbol.
 */
#include <QtTest>

#include "core/Iso88599.h"
#include "core/PasswordCodec.h"

class TestCodecs : public QObject {
    Q_OBJECT
private slots:
    void isoEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ASCII") << "Konaklama 2026" << QByteArray("Konaklama 2026");
        // Each Turkish letter must become a single byte, so six letters give six bytes.
        QTest::newRow("six Turkish letters") << "ĞğİıŞş" << QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE");
        QTest::newRow("letters shared with Latin-1") << "ÇçÖöÜü" << QByteArray("\xC7\xE7\xD6\xF6\xDC\xFC");
        // Code points in the upper half that are not among the swapped places map to the byte of
        // the same value.
        QTest::newRow("upper half kept") << QString(QChar(0xA0)) + QChar(0xFF) + QChar(0x80)
                                         << QByteArray("\xA0\xFF\x80");
    }
    void isoEncode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // Starts false, so the check below proves that encode sets the flag on success.
        bool ok = false;
        QCOMPARE(Iso88599::encode(text, &ok), bytes);
        QVERIFY(ok);
        QVERIFY(Iso88599::canEncode(text));
        QVERIFY(Iso88599::unencodable(text).isEmpty());
        QCOMPARE(Iso88599::decode(bytes), text);
    }

    void isoUnencodable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<char32_t>>("missing");
        QTest::addColumn<QByteArray>("bytes");
        // The Latin-1 letters whose places the Turkish letters took.
        QTest::newRow("displaced Latin-1 letters")
            << QStringLiteral("ÐÝÞðýþ") << QList<char32_t>{0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE} << QByteArray("??????");
        // The euro sign appears twice but is listed once, and code points are listed in the order
        // they are first met.
        QTest::newRow("euro and Cyrillic, repeats listed once")
            << QStringLiteral("5€ Иван €") << QList<char32_t>{0x20AC, 0x0418, 0x0432, 0x0430, 0x043D}
            << QByteArray("5? ???? ?");
        // The emoji is a surrogate pair in UTF-16 but counts as one code point and becomes one
        // '?'.
        QTest::newRow("outside the basic plane is one character")
            << QStringLiteral("a😀b") << QList<char32_t>{0x1F600} << QByteArray("a?b");
        // A lone high surrogate is reported as itself and is still replaced by a single '?'.
        QTest::newRow("half a surrogate pair")
            << QString(QChar(0xD800)) + QLatin1Char('x') << QList<char32_t>{0xD800} << QByteArray("?x");
    }
    void isoUnencodable()
    {
        QFETCH(QString, text);
        QFETCH(QList<char32_t>, missing);
        QFETCH(QByteArray, bytes);
        QVERIFY(!Iso88599::canEncode(text));
        QCOMPARE(Iso88599::unencodable(text), missing);
        // The single-code-point overload must agree with the report for the whole string.
        for (char32_t cp : missing) QVERIFY(!Iso88599::canEncode(cp));
        // Starts true, so the check proves that encode clears it when it substitutes '?'.
        bool ok = true;
        QCOMPARE(Iso88599::encode(text, &ok), bytes);
        QVERIFY(!ok);
    }

    void isoEveryByteRoundTrips()
    {
        // Decoding every byte value must give one character per byte, and encoding that string
        // must return all 256 bytes unchanged. Place 0xFD checks one swapped letter, the dotless
        // i.
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b) all[b] = char(b);
        const QString text = Iso88599::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0xFD), QChar(0x0131));
        QCOMPARE(Iso88599::encode(text), all);
    }

    void passwordAlphabet()
    {
        const QString alphabet = PasswordCodec::alphabet();
        QCOMPARE(alphabet.size(), 64);
        // The set proves the 64 symbols are distinct, which decoding needs to map each symbol back
        // to one value.
        QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 64);
        // Every symbol is printable ASCII and none is a space.
        for (const QChar c : alphabet) QVERIFY(c.unicode() > 0x20 && c.unicode() < 0x7F);
        // The alphabet must not be the standard Base64 one.
        QVERIFY(alphabet != QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"));
    }

    void passwordLengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("symbols");
        // Each character counts as 8 bits, packed into 6-bit symbols with no padding, so n
        // characters need ceil(8n/6) symbols. Four characters are 32 bits and give six symbols;
        // the nine characters of Çiçek1234 are 72 bits and give twelve.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one") << "a" << 2;
        QTest::newRow("two") << "ab" << 3;
        QTest::newRow("three") << "abc" << 4;
        QTest::newRow("four") << "abcd" << 6;
        QTest::newRow("five") << "abcde" << 7;
        QTest::newRow("Latin-1 letters") << "Çiçek1234" << 12;
    }
    void passwordLengths()
    {
        QFETCH(QString, text);
        QFETCH(int, symbols);
        QVERIFY(PasswordCodec::canEncode(text));
        const QString encoded = PasswordCodec::encode(text);
        QCOMPARE(encoded.size(), symbols);
        QCOMPARE(PasswordCodec::decode(encoded), text);
    }

    void passwordBitOrder()
    {
        // 'M' = 0x4D = 010011 01: the first six bits, then the last two followed by four zeros.
        const QString a = PasswordCodec::alphabet();
        QCOMPARE(PasswordCodec::encode(QStringLiteral("M")), QString(a.at(0x13)) + a.at(0x10));
        // 0xFF 0x00 0x01 = 111111 110000 000000 000001
        const QString three = QString(QChar(0xFF)) + QChar(0x00) + QChar(0x01);
        QCOMPARE(PasswordCodec::encode(three), QString(a.at(63)) + a.at(48) + a.at(0) + a.at(1));
        // A value as older Acilis.ini files hold it: the alphabet and its order must never change.
        QCOMPARE(PasswordCodec::encode(QStringLiteral("Gizli123")), QStringLiteral("NV_Odv0UXiX"));
        QCOMPARE(PasswordCodec::decode(QStringLiteral("NV_Odv0UXiX")), QStringLiteral("Gizli123"));
    }

    void passwordEveryCodeRoundTrips()
    {
        QString all;
        for (int c = 0; c < 256; ++c) all += QChar(c);
        // Lengths 256, 255 and 254 leave remainders 1, 0 and 2 modulo three, so all three ways the
        // last byte group can end are round-tripped.
        for (int start = 0; start < 3; ++start) {
            const QString text = all.mid(start);
            QCOMPARE(PasswordCodec::decode(PasswordCodec::encode(text)), text);
        }
    }

    void passwordAboveLatin1IsRefused()
    {
        const QString text = QStringLiteral("Şifre");
        QVERIFY(!PasswordCodec::canEncode(text));
        // A character above U+00FF makes encode return an empty string instead of partial output.
        QVERIFY(PasswordCodec::encode(text).isEmpty());
        QVERIFY(PasswordCodec::canEncode(QStringLiteral("Sifre")));
    }

    void passwordDecodeStopsOutsideAlphabet()
    {
        const QString encoded = PasswordCodec::encode(QStringLiteral("abcdef")); // 8 symbols
        QCOMPARE(encoded.size(), 8);
        // Four symbols carry 24 bits, exactly three characters, so a foreign symbol right after
        // them still yields abc.
        QCOMPARE(PasswordCodec::decode(encoded.left(4) + QLatin1Char('*') + encoded.mid(4)), QStringLiteral("abc"));
        // After five symbols the 30 bits hold three whole characters plus six loose bits, and the
        // loose bits are dropped.
        QCOMPARE(PasswordCodec::decode(encoded.left(5) + QLatin1Char(' ') + encoded.mid(5)), QStringLiteral("abc"));
        // A foreign first symbol yields nothing.
        QCOMPARE(PasswordCodec::decode(QStringLiteral("*") + encoded), QString());
    }
};

QTEST_GUILESS_MAIN(TestCodecs)
#include "test_codecs.moc"
