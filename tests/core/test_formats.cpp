/*
 * Checks the display and parsing helpers. Amounts get comma thousands separators and two decimals,
 * dates are day.month.year, times are zero-padded 24-hour, and date parsing is strict. It also
 * checks that the Decimal type keeps a value exactly as integer units with a scale.
 */
#include <QtTest>

#include "core/Decimal.h"
#include "core/Formats.h"

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void amounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousand two hundred and a half") << 1200.5 << "1,200.50";
        QTest::newRow("zero") << 0.0 << "0.00";
        // The third decimal is rounded off, so .891 shows as .89.
        QTest::newRow("million") << 1234567.891 << "1,234,567.89";
        QTest::newRow("negative") << -1200.5 << "-1,200.50";
        QTest::newRow("small") << 999.0 << "999.00";
    }
    void amounts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Formats::amount(value), text);
    }
    void datesAndTimes()
    {
        QCOMPARE(Formats::date(QDate(2018, 7, 19)), QStringLiteral("19.07.2018"));
        QCOMPARE(Formats::time(QTime(8, 5, 9)), QStringLiteral("08:05:09"));
        QCOMPARE(Formats::time(QTime(23, 0, 0)), QStringLiteral("23:00:00"));
        QCOMPARE(Formats::parseDate(QStringLiteral("29.02.2024")), QDate(2024, 2, 29));
        // A day that does not exist in that year gives an invalid QDate rather than a shifted one.
        QVERIFY(!Formats::parseDate(QStringLiteral("30.02.2024")).isValid());
        QVERIFY(!Formats::parseDate(QStringLiteral("abc")).isValid());
        QCOMPARE(Formats::text(QVariant()), QString());
    }
    void decimalsStayExact()
    {
        // Called before any Decimal is put into a QVariant below.
        Decimal::registerType();
        bool ok = false;
        const Decimal d = Decimal::fromString(QStringLiteral("1200.50"), &ok);
        QVERIFY(ok);
        // 1200.50 is held as 120050 units at scale 2, so the trailing zero survives and no binary
        // fraction is involved.
        QCOMPARE(d.units, 120050);
        QCOMPARE(d.scale, 2);
        QCOMPARE(QVariant::fromValue(d).toString(), QStringLiteral("1200.50"));
        QCOMPARE(Decimal::fromString(QStringLiteral("-0.05")).toString(), QStringLiteral("-0.05"));
        // 12345 at scale 2 is 123.45, and moving to scale 1 rounds the half up to 123.5.
        QCOMPARE((Decimal{12345, 2}).rescaled(1).toString(), QStringLiteral("123.5"));
        Decimal::fromString(QStringLiteral("1.2.3"), &ok);
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
