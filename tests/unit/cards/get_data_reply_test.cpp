/*
 * Checks how a card's reply is split: its last two bytes, as upper-case hex, are the status, and
 * the bytes before them are the identifier, returned only when the status is 9000 and at least one
 * byte precedes it. Replies shorter than two bytes have an empty status.
 */
#include "cards/get_data_reply.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan;

class GetDataReplyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<QString>>("uid");
        QTest::addColumn<QString>("status");
        const std::optional<QString> none;
        QTest::newRow("4-byte identifier")
            << QByteArray::fromHex("04A22B7C9000")
            << std::optional<QString>(QStringLiteral("04A22B7C")) << "9000";
        QTest::newRow("7-byte identifier")
            << QByteArray::fromHex("041122334455669000")
            << std::optional<QString>(QStringLiteral("04112233445566")) << "9000";
        // The status is taken from the last two bytes, so an identifier that itself ends in 90
        // stays whole.
        QTest::newRow("identifier ending in 90")
            << QByteArray::fromHex("04A22B909000")
            << std::optional<QString>(QStringLiteral("04A22B90")) << "9000";
        QTest::newRow("not supported") << QByteArray::fromHex("6A81") << none << "6A81";
        QTest::newRow("not read") << QByteArray::fromHex("04A22B7C6300") << none << "6300";
        QTest::newRow("success without identifier")
            << QByteArray::fromHex("9000") << none << "9000";
        // 9000 at the start is not the status; the last two bytes, 6A81, are, so no identifier is
        // returned.
        QTest::newRow("success status in the middle")
            << QByteArray::fromHex("90006A81") << none << "6A81";
        QTest::newRow("one byte") << QByteArray::fromHex("90") << none << "";
        QTest::newRow("nothing") << QByteArray() << none << "";
    }
    void reply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<QString>, uid);
        QFETCH(QString, status);
        QCOMPARE(uidFromGetDataReply(reply), uid);
        QCOMPARE(statusOfReply(reply), status);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(GetDataReplyTest)
#include "get_data_reply_test.moc"
