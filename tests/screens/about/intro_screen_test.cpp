/*
 * Tests the three-page introduction screen. The main button moves to the next page and, on the
 * last page, calls the finish callback. Skip ends the introduction on any other page and is
 * disabled on the last. Horizontal drags turn the pages. The Fixture counts calls of the callback
 * in `done`.
 */
#include "l10n/app_localizations.h"
#include "screens/about/intro_screen.h"

#include <QPushButton>
#include <QTest>

using namespace kestrolan;

namespace {

struct Fixture {
    int done = 0;
    // done is declared first, so it is initialised before the screen and its callback, which
    // captures this.
    IntroScreen screen { [this]() { ++done; } };

    Fixture()
    {
        screen.resize(800, 900);
        screen.show();
    }
    QPushButton* skip() const
    {
        return screen.findChild<QPushButton*>(QStringLiteral("introSkip"));
    }
    QPushButton* main() const
    {
        return screen.findChild<QPushButton*>(QStringLiteral("introMain"));
    }
    QWidget* pages() const { return screen.findChild<QWidget*>(QStringLiteral("introPages")); }
    // Press at the centre, move halfway and release at dx: negative dx goes forward, positive goes
    // back.
    void swipe(int dx) const
    {
        const QPoint from = pages()->rect().center();
        QTest::mousePress(pages(), Qt::LeftButton, {}, from);
        QTest::mouseMove(pages(), from + QPoint(dx / 2, 0));
        QTest::mouseRelease(pages(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

} // namespace

class IntroScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void continueWalksToTheLastPage()
    {
        Fixture f;
        QCOMPARE(f.screen.currentPage(), 0);
        QVERIFY(f.skip()->isVisible());
        QVERIFY(f.skip()->isEnabled());
        // The first two pages label the main button "next"; the last page labels it as the start.
        QCOMPARE(f.main()->text(), texts().next());

        QTest::mouseClick(f.main(), Qt::LeftButton);
        QCOMPARE(f.screen.currentPage(), 1);
        QCOMPARE(f.main()->text(), texts().next());
        QTest::mouseClick(f.main(), Qt::LeftButton);
        QCOMPARE(f.screen.currentPage(), 2);
        QCOMPARE(f.main()->text(), texts().introStart());
        QVERIFY(!f.skip()->isEnabled());
        QTest::mouseClick(f.skip(), Qt::LeftButton);
        // A click on the disabled skip button does nothing, so the callback has not run.
        QCOMPARE(f.done, 0);

        QTest::mouseClick(f.main(), Qt::LeftButton);
        QCOMPARE(f.done, 1);
    }

    void swipesTurnThePages()
    {
        Fixture f;
        f.swipe(-200);
        QCOMPARE(f.screen.currentPage(), 1);
        f.swipe(-200);
        QCOMPARE(f.screen.currentPage(), 2);
        f.swipe(-200);
        // A swipe past the last page keeps the page where it is.
        QCOMPARE(f.screen.currentPage(), 2);
        QVERIFY(!f.skip()->isEnabled());

        f.swipe(200);
        QCOMPARE(f.screen.currentPage(), 1);
        QVERIFY(f.skip()->isEnabled());
        QCOMPARE(f.main()->text(), texts().next());

        // A short drag is no swipe.
        f.swipe(20);
        // A 20 px drag turns no page.
        QCOMPARE(f.screen.currentPage(), 1);
    }

    void skipEndsTheIntroduction()
    {
        Fixture f;
        QTest::mouseClick(f.skip(), Qt::LeftButton);
        // Skip on the first page ends the introduction at once.
        QCOMPARE(f.done, 1);
    }
};

QTEST_MAIN(IntroScreenTest)
#include "intro_screen_test.moc"
