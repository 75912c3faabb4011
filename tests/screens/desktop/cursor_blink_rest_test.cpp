/*
 * Tests that a live CursorBlinkRest sets the application's cursor flash time to 0 after a quiet
 * spell, puts it back on the next key or click, and puts it back when destroyed. CountedField
 * counts paint events, so a resting cursor shows up as a field that stops repainting. init sets a
 * 200 ms flash before each test, so the restored value is known.
 */
#include "desktop/cursor_blink_rest.h"
#include "test_runner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

namespace kestrolan {

namespace {

// Counts the field's redraws: a blinking cursor is one every half flash.
class CountedField : public QLineEdit {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QLineEdit::paintEvent(event);
    }
};

} // namespace

class CursorBlinkRestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A 200 ms flash repaints the field every 100 ms while blinking, which is what the paint
    // counts below rely on.
    void init() { QApplication::setCursorFlashTime(200); }

    // Each row: the input that wakes a resting cursor.
    void theCursorRestsWhenNobodyTouchesAndBlinksAgainAtTheNextInput_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a key") << true;
        QTest::newRow("a click") << false;
    }
    void theCursorRestsWhenNobodyTouchesAndBlinksAgainAtTheNextInput()
    {
        QFETCH(bool, byKey);
        CountedField field;
        field.show();
        QApplication::setActiveWindow(&field);
        field.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        CursorBlinkRest rest(300ms);

        QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
        // The short wait lets any repaint already queued land before counting starts; over the
        // next 500 ms a blinking cursor would repaint about five times.
        QTest::qWait(50);
        field.paints = 0;
        QTest::qWait(500);
        QCOMPARE(field.paints, 0);

        if (byKey)
            QTest::keyClick(&field, Qt::Key_A);
        else
            QTest::mouseClick(&field, Qt::LeftButton);
        // The flash time is compared at once, without QTRY, so the input must restore it before
        // the event loop turns again.
        QCOMPARE(QApplication::cursorFlashTime(), 200);
        field.paints = 0;
        // 250 ms spans at least two 100 ms half flashes, so a blinking cursor repaints at least
        // once.
        QTest::qWait(250);
        QVERIFY(field.paints >= 1);
        // Quiet again, it rests again.
        QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
    }

    void leavingRestoresTheBlinking()
    {
        {
            // The scope ends while the cursor is resting; destroying the rest object alone must
            // bring back the 200 ms flash.
            CursorBlinkRest rest(50ms);
            QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
        }
        QCOMPARE(QApplication::cursorFlashTime(), 200);
    }
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::CursorBlinkRestTest)
#include "cursor_blink_rest_test.moc"
