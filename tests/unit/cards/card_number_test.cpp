/*
 * Checks that cardNumberFromUid reads a hex card identifier, allowing colons, spaces and either
 * case, as a decimal number with its first byte as the least significant one. Four-byte
 * identifiers are padded to ten digits; longer and shorter ones are not, and identifiers too long
 * for 64 bits are still converted exactly. An odd number of hex digits, no hex digits or empty
 * text gives no number.
 */
#include "cards/card_number.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan;

class CardNumberTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardNumberFromUid_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("some");
        QTest::newRow("colons") << "04:A2:2B:7C"
                                << "2083234308" << true;
        // Bytes 01 02 03 04 are read as 0x04030201 = 67305985, which padding to ten digits turns
        // into 0067305985.
        QTest::newRow("four bytes padded") << "01020304"
                                           << "0067305985" << true;
        QTest::newRow("one in the first byte") << "00000001"
                                               << "0016777216" << true;
        QTest::newRow("seven bytes not padded") << "04 11 22 33 44 55 66"
                                                << "28804199028494596" << true;
        // 0A 0B are read as 0x0B0A = 2826, and two bytes get no padding.
        QTest::newRow("two bytes") << "0A0B"
                                   << "2826" << true;
        QTest::newRow("lower case") << "04:a2:2b:7c"
                                    << "2083234308" << true;
        QTest::newRow("ten bytes, past 64 bits") << "01:02:03:04:05:06:07:08:09:0A"
                                                 << "47390263963055590408705" << true;
        QTest::newRow("sixteen 0xFF bytes") << "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
                                            << "340282366920938463463374607431768211455" << true;
        QTest::newRow("all zero") << "00:00"
                                  << "0" << true;
        // Three hex digits cannot form whole bytes, so no number comes back.
        QTest::newRow("odd") << "ABC" << QString() << false;
        QTest::newRow("no hex digits") << "xyz: -" << QString() << false;
        QTest::newRow("empty") << "" << QString() << false;
    }
    void cardNumberFromUid()
    {
        QFETCH(QString, uid);
        QFETCH(QString, number);
        QFETCH(bool, some);
        const std::optional<QString> result = kestrolan::cardNumberFromUid(uid);
        QCOMPARE(result.has_value(), some);
        if (some)
            QCOMPARE(*result, number);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(CardNumberTest)
#include "card_number_test.moc"
