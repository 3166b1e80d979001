#include <QtTest>

#include "core/TextDigest.h"
#include "core/TurkishText.h"

#include <QCryptographicHash>

namespace {

// The digest by its other description: standard MD5 of the message whose byte i is the low
// byte of unit i ORed with the high byte of unit i - 1 when i is not a multiple of four. This
// form holds when nothing spills into the padding byte, so texts here end in a unit <= 0xFF.
QString byteMessageMd5(const QString &text)
{
    QByteArray msg(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        quint8 b = text.at(i).unicode() & 0xFF;
        if (i % 4 != 0) b |= text.at(i - 1).unicode() >> 8;
        msg[i] = char(b);
    }
    return QString::fromLatin1(QCryptographicHash::hash(msg, QCryptographicHash::Md5).toHex());
}

QString repeatedTo(const QString &pattern, int length)
{
    QString out;
    while (out.size() < length) out += pattern;
    out.truncate(length - 1);
    return out + QLatin1Char('.');
}

} // namespace

class TestTextDigest : public QObject {
    Q_OBJECT
private slots:
    void knownVectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("one Turkish letter spills into the padding")
            << QString(QChar(0x015F)) << "b974a4d9e14a36eaffb4cc3a9a979457";
    }
    void knownVectors()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(TextDigest::digest(text), digest);
        QCOMPARE(TextDigest::fileDigest(text), digest.toUpper());
    }

    void turkishLetterIsNotPlainMd5()
    {
        // MD5 of the ISO-8859-9 byte of the same letter, which the file must not carry.
        QVERIFY(TextDigest::digest(QString(QChar(0x015F))) != QStringLiteral("403ae091d3be6acf1181148527f1e0ae"));
    }

    void blockBoundaries_data()
    {
        QTest::addColumn<QString>("text");
        const QString latin = QStringLiteral("Konaklama kaydı 0123456789 ");
        const QString turkish = QStringLiteral("ğĞıİşŞ çöü ");
        for (int n : {3, 4, 5, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
            QTest::addRow("plain, %d units", n) << repeatedTo(latin, n);
            QTest::addRow("Turkish, %d units", n) << repeatedTo(turkish, n);
            // The same letters shifted by one place meet each position within a word.
            QTest::addRow("Turkish shifted, %d units", n) << repeatedTo(QLatin1Char('x') + turkish, n);
        }
    }
    void blockBoundaries()
    {
        QFETCH(QString, text);
        QCOMPARE(TextDigest::digest(text), byteMessageMd5(text));
    }

    void plainTextIsStandardMd5()
    {
        const QString text = repeatedTo(QStringLiteral("Çiçek Öztürk, Üsküdar "), 200);
        QCOMPARE(TextDigest::digest(text),
                 QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex()));
    }

    // The one Turkish upper-casing of the program, which the file applies to the digest.
    void turkishCapitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("hexadecimal digits") << "0123456789abcdef"
                                            << "0123456789ABCDEF";
        QTest::newRow("Turkish pairs") << "iıçöüğş"
                                       << "İIÇÖÜĞŞ";
        QTest::newRow("capitals and signs kept") << "İIZ 09-.,/@"
                                                 << "İIZ 09-.,/@";
        QTest::newRow("other letters raised") << "zZ äé"
                                              << "ZZ ÄÉ";
        QTest::newRow("a capital of two letters is not taken") << "straße"
                                                               << "STRAßE";
    }
    void turkishCapitals()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(TurkishText::upper(text), upper);
    }
};

QTEST_GUILESS_MAIN(TestTextDigest)
#include "test_textdigest.moc"
