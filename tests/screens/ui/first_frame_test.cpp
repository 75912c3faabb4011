/*
 * Checks afterFirstFrame: the callback runs at once for a widget that is not shown, exactly once
 * after a shown window's first frame even when the window is shown again, and not at all if the
 * widget is destroyed first.
 */
#include "test_runner.h"
#include "ui/first_frame.h"

#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;

namespace kestrolan {

class FirstFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aHiddenWidgetWaitsForNothing()
    {
        QWidget widget;
        int runs = 0;
        // Nothing will be painted, so it runs before the call returns.
        afterFirstFrame(widget, [&runs] { ++runs; });
        QCOMPARE(runs, 1);
    }

    // What follows the first frame must not run before it, nor twice.
    void aShownWindowRunsItOnceAfterItsFirstFrame()
    {
        QWidget window;
        auto* child = new QWidget(&window);
        window.show();
        int runs = 0;
        afterFirstFrame(*child, [&runs] { ++runs; });
        QCOMPARE(runs, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Over a second after a second showing, the callback still must not run again.
        QTest::qWait(1100);
        QCOMPARE(runs, 1);
    }

    void aWidgetGoneMeanwhileRunsNothing()
    {
        int runs = 0;
        {
            // The window is destroyed at the end of this block, before the event loop runs.
            QWidget window;
            window.show();
            afterFirstFrame(
                window, [&runs] { ++runs; }, 50ms);
        }
        QTest::qWait(150);
        QCOMPARE(runs, 0);
    }
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::FirstFrameTest)
#include "first_frame_test.moc"
