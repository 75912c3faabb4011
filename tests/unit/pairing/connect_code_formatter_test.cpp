/*
 * Checks how the pairing screen's formatter rewrites each edit of a connect code: letters are
 * upper-cased, anything outside its alphabet is dropped, at most eight characters are kept, a dash
 * appears after the fourth when a fifth follows, and the caret goes to the end. formatEditUpdate
 * takes the previous and edited values and returns the value to show, and code strips the dash to
 * give the bare code.
 */
#include "screens/pairing/code_formatter.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan;

namespace {

using Value = ConnectCodeFormatter::Value;

} // namespace

class ConnectCodeFormatterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is one edit from the previous to the edited text and the text to show; rejected
    // characters are dropped while the rest are kept.
    void formatsEveryEdit_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("shown");

        QTest::newRow("small letters and a space") << ""
                                                   << "abcd efgh"
                                                   << "ABCD-EFGH";
        QTest::newRow("four characters, no dash") << "ABC"
                                                  << "ABCD"
                                                  << "ABCD";
        QTest::newRow("fifth character brings the dash") << "ABCD"
                                                         << "ABCDE"
                                                         << "ABCD-E";
        QTest::newRow("pasted with dashes") << ""
                                            << "ab-cd-ef-gh"
                                            << "ABCD-EFGH";
        // Input past eight characters is cut off, not refused: twelve letters keep the first
        // eight.
        QTest::newRow("pasted too long") << ""
                                         << "ABCDEFGHJKMN"
                                         << "ABCD-EFGH";
        QTest::newRow("typed past eight") << "ABCD-EFGH"
                                          << "ABCD-EFGHJ"
                                          << "ABCD-EFGH";
        // Zero, one, I, L and O are outside the alphabet in either case, so the added character is
        // dropped.
        QTest::newRow("zero refused") << "AB"
                                      << "AB0"
                                      << "AB";
        QTest::newRow("one refused") << "AB"
                                     << "AB1"
                                     << "AB";
        QTest::newRow("capital I refused") << "AB"
                                           << "ABI"
                                           << "AB";
        QTest::newRow("small l refused") << "AB"
                                         << "ABl"
                                         << "AB";
        QTest::newRow("small o refused") << "AB"
                                         << "ABo"
                                         << "AB";
        QTest::newRow("small i refused") << "AB"
                                         << "ABi"
                                         << "AB";
        QTest::newRow("punctuation and accents dropped") << ""
                                                         << "A.B,C;D é F"
                                                         << "ABCD-F";
        // Removing the character after the dash leaves four, so the dash goes too instead of
        // trailing.
        QTest::newRow("backspace after the dash") << "ABCD-E"
                                                  << "ABCD-"
                                                  << "ABCD";
        // Deleting only the dash is undone, since eight characters still need it.
        QTest::newRow("only the dash deleted") << "ABCD-EFGH"
                                               << "ABCDEFGH"
                                               << "ABCD-EFGH";
        QTest::newRow("every allowed character survives") << ""
                                                          << "23456789"
                                                          << "2345-6789";
        QTest::newRow("emptied") << "AB"
                                 << ""
                                 << "";
    }

    void formatsEveryEdit()
    {
        QFETCH(QString, previous);
        QFETCH(QString, edited);
        QFETCH(QString, shown);
        // The previous caret sits at its end and the edited caret is 0, yet every row expects the
        // caret at the end of the shown text.
        const Value result = ConnectCodeFormatter::formatEditUpdate(
            { previous, int(previous.size()) }, { edited, 0 });
        QCOMPARE(result.text, shown);
        QCOMPARE(result.caret, int(shown.size()));
        QCOMPARE(ConnectCodeFormatter::code(result.text), QString(shown).remove(QLatin1Char('-')));
    }

    // Feeds each printable ASCII character, space through tilde, alone as an edit of an empty
    // field and collects what survives.
    void alphabetIsExactlyThirtyOneCharacters()
    {
        QString kept;
        for (char16_t character = 0x20; character < 0x7F; ++character) {
            const Value result
                = ConnectCodeFormatter::formatEditUpdate({}, { QString(QChar(character)), 1 });
            kept += result.text;
        }
        // Small letters become capitals, so each allowed capital is counted twice.
        QCOMPARE(kept, QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZABCDEFGHJKMNPQRSTUVWXYZ"));
    }
};

// Generates main for this test class; the .moc include holds the meta-object code for the Q_OBJECT
// class defined here.
KESTROLAN_TEST_GUILESS_MAIN(ConnectCodeFormatterTest)
#include "connect_code_formatter_test.moc"
