/*
 * Checks IdentityNumber::isValid on eleven-digit strings with correct and with broken check
 * digits, and on inputs that hold anything other than plain digits.
 */
#include <QtTest>

#include "core/IdentityNumber.h"

class TestIdentityNumber : public QObject {
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // For 10000000146 the digits in odd places sum to 2 and those in even places sum to 0. The
        // tenth digit is therefore 7·2−0 mod 10 = 4, and the eleventh is the sum of the first ten,
        // 6. The valid rows below follow this rule.
        QTest::newRow("valid") << "10000000146" << true;
        QTest::newRow("last digit off") << "10000000145" << false;
        QTest::newRow("tenth digit off") << "10000000156" << false;
        QTest::newRow("valid, mixed digits") << "12345678950" << true;
        QTest::newRow("valid, other order") << "98765432150" << true;
        QTest::newRow("valid, repeated digit") << "55555555550" << true;
        QTest::newRow("two check digits swapped") << "12345678905" << false;
        QTest::newRow("one middle digit changed") << "12345378950" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abcdefghijk" << false;
        QTest::newRow("a letter among digits") << "1000000014a" << false;
        QTest::newRow("leading space") << " 10000000146" << false;
        QTest::newRow("sign") << "+10000000146" << false;
        // Only the digits are checked: a short number counts as padded with zeros.
        QTest::newRow("short number") << "178" << true;
        // A leading zero is accepted, and this padded form gives the same result as the short row
        // above.
        QTest::newRow("leading zeros") << "00000000178" << true;
    }
    void check()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IdentityNumber::isValid(text), valid);
    }
};

QTEST_GUILESS_MAIN(TestIdentityNumber)
#include "test_identitynumber.moc"
