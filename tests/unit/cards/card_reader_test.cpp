/*
 * Runs CardReader against a FakeTagReader that is given an identifier, a failure for polling or a
 * failure for closing, and that records the message passed to each close in the closed list. The
 * read test checks that the outcome is either a card number or a CardReadException whose problem
 * is unsupported, cancelled or failed, and which messages closing got: the success text after a
 * number was read, no message otherwise, and a second close with no message when the first close
 * fails. The failure text is sorted the same way whether it comes from polling or from closing.
 * The remaining tests cover the problems' text forms and a reader built without a tag reader.
 */
#include "cards/card_read_exception.h"
#include "cards/card_reader.h"
#include "cards/tag_reader.h"
#include "support/await.h"
#include "support/fake_tag_reader.h"
#include "test_runner.h"

#include <QRegularExpression>
#include <QTest>

// Lets CardReadProblem be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(kestrolan::CardReadProblem)

using namespace kestrolan;
using kestrolan::test::await;
using kestrolan::test::FakeTagReader;

namespace {

// The fake's marker for a close made without a message.
const QString none = FakeTagReader::noMessage;

} // namespace

class CardReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("pollFailure");
        QTest::addColumn<QString>("closeFailure");
        // The card number, or the problem's text form.
        QTest::addColumn<QString>("outcome");
        // Messages passed to each close of the tag reader, in order.
        QTest::addColumn<QStringList>("closes");
        const QString read = QStringLiteral("Card read");
        QTest::newRow("card") << "04:A2:2B:7C"
                              << ""
                              << ""
                              << "2083234308" << QStringList { read };
        QTest::newRow("no card number") << "ABC"
                                        << ""
                                        << ""
                                        << "CardReadProblem.unsupported" << QStringList { none };
        // A failure text containing "user cancel", "408" or "409" counts as the user cancelling
        // rather than as a failure.
        QTest::newRow("user cancelled") << ""
                                        << "Session invalidated: user cancel"
                                        << ""
                                        << "CardReadProblem.cancelled" << QStringList { none };
        QTest::newRow("408") << ""
                             << "NFCError 408: timeout"
                             << ""
                             << "CardReadProblem.cancelled" << QStringList { none };
        QTest::newRow("409") << ""
                             << "409"
                             << ""
                             << "CardReadProblem.cancelled" << QStringList { none };
        // Only the capitalised "Cancelled" appears here, and this text is expected as failed, not
        // cancelled.
        QTest::newRow("capital Cancelled only") << ""
                                                << "Cancelled by system"
                                                << ""
                                                << "CardReadProblem.failed" << QStringList { none };
        QTest::newRow("other failure") << ""
                                       << "Tag was lost"
                                       << ""
                                       << "CardReadProblem.failed" << QStringList { none };
        // A number was read, but closing fails, so the read fails and the reader closes a second
        // time without a message.
        QTest::newRow("closing fails, and again")
            << "04:A2:2B:7C"
            << ""
            << "Reader is off"
            << "CardReadProblem.failed" << QStringList { read, none };
        // Closing fails with a text containing "cancelled", so the problem is cancelled and not
        // the unsupported one the identifier alone would give.
        QTest::newRow("closing a read without number fails")
            << "ABC"
            << ""
            << "cancelled by the reader"
            << "CardReadProblem.cancelled" << QStringList { none, none };
    }
    void read()
    {
        QFETCH(QString, uid);
        QFETCH(QString, pollFailure);
        QFETCH(QString, closeFailure);
        QFETCH(QString, outcome);
        QFETCH(QStringList, closes);
        QStringList closed;
        auto tags = std::make_unique<FakeTagReader>(closed);
        tags->uid = uid;
        tags->pollFailure = pollFailure;
        tags->closeFailure = closeFailure;
        CardReader reader(std::move(tags));
        // A failed close is logged as a warning, which the test declares so that it is not treated
        // as unexpected output.
        if (!closeFailure.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("closing the NFC tag reader failed")));
        }

        const auto result
            = await(reader.read(QStringLiteral("Card read"), QStringLiteral("Hold the card")));
        // The outcome column holds either the problem's text or the card number, depending on
        // whether the read threw.
        if (const auto failure = result.errorAs<CardReadException>())
            QCOMPARE(toString(failure->problem), outcome);
        else
            QCOMPARE(result.value.value_or(QString()), outcome);
        QCOMPARE(closed, closes);
    }

    void textForm_data()
    {
        QTest::addColumn<CardReadProblem>("problem");
        QTest::addColumn<QString>("text");
        QTest::newRow("unsupported")
            << CardReadProblem::unsupported << QStringLiteral("CardReadProblem.unsupported");
        QTest::newRow("cancelled")
            << CardReadProblem::cancelled << QStringLiteral("CardReadProblem.cancelled");
        QTest::newRow("failed") << CardReadProblem::failed
                                << QStringLiteral("CardReadProblem.failed");
    }
    // The exception keeps the problem it was built with, and both text() and what() wrap the
    // problem's text as CardReadException(...).
    void textForm()
    {
        QFETCH(CardReadProblem, problem);
        QFETCH(QString, text);
        QCOMPARE(toString(problem), text);
        const CardReadException exception(problem);
        QVERIFY(exception.problem == problem);
        const QString form = QStringLiteral("CardReadException(") + text + QLatin1Char(')');
        QCOMPARE(exception.text(), form);
        QCOMPARE(QString::fromUtf8(exception.what()), form);
    }

    // A CardReader built without a tag reader reports that no reader is available.
    void desktopReaderIsNeverAvailable()
    {
        CardReader reader;
        QCOMPARE(await(reader.available()).value, std::optional<bool>(false));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(CardReaderTest)
#include "card_reader_test.moc"
