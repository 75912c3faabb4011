/*
 * Drives the introduction screen through its buttons and through drag gestures on its page area.
 * Each check looks at the current page, the main button's label, the skip button's state and how
 * often the completion callback ran. A fixture builds and shows a screen whose callback counts
 * into done, and finds the screen's child widgets by object name. Every test slot starts from a
 * fresh fixture. One data-driven slot also checks, across three languages and three window sizes,
 * that the picture sits at the same spot on each page.
 */
#include "l10n/app_localizations.h"
#include "screens/intro/intro_screen.h"
#include "test_runner.h"

#include <QPushButton>
#include <QTest>

using namespace kestrolan;

namespace {

struct Fixture {
    // Declared before screen so it is already zero when the screen is built; the lambda captures
    // this and adds one for each completion the screen reports.
    int done = 0;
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
    // Presses at the page area's centre, moves halfway, then releases dx pixels to the side; the
    // tests use a negative dx to go forward and a positive one to go back.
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
    void pictureStandsInTheSamePlaceOnEveryPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        // Nine rows, one for each language and window size, named like "de 1280x720"; the 400x700
        // size is the narrowest window tried.
        for (const char* language : { "en", "de", "tr" })
            for (const QSize size : { QSize(800, 900), QSize(1280, 720), QSize(400, 700) })
                QTest::addRow("%s %dx%d", language, size.width(), size.height())
                    << QString::fromLatin1(language) << size;
    }

    void pictureStandsInTheSamePlaceOnEveryPage()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        // The default locale must be set before the fixture exists so the screen is built with
        // that language's texts; the last line puts English back for the following slots.
        QLocale::setDefault(QLocale(language));
        Fixture f;
        f.screen.resize(size);
        // Flushes pending layout requests so the pictures' positions reflect the new size before
        // they are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QWidget*> pictures
            = f.pages()->findChildren<QWidget*>(QStringLiteral("introPicture"));
        // Each page holds exactly one picture; with a page area 800 px wide, page 2's picture must
        // lie 1600 px right of page 0's, at the same height.
        QCOMPARE(pictures.size(), IntroScreen::pageCount);
        // Each page lies one page width further right.
        for (int page = 0; page < IntroScreen::pageCount; ++page)
            QCOMPARE(pictures[page]->mapTo(f.pages(), QPoint()),
                pictures[0]->mapTo(f.pages(), QPoint()) + QPoint(page * f.pages()->width(), 0));
        QLocale::setDefault(QLocale(QStringLiteral("en")));
    }

    void continueWalksToTheLastPage()
    {
        Fixture f;
        QCOMPARE(f.screen.currentPage(), 0);
        QVERIFY(f.skip()->isVisible());
        QVERIFY(f.skip()->isEnabled());
        QCOMPARE(f.main()->text(), texts().next());

        QTest::mouseClick(f.main(), Qt::LeftButton);
        QCOMPARE(f.screen.currentPage(), 1);
        QCOMPARE(f.main()->text(), texts().next());
        QTest::mouseClick(f.main(), Qt::LeftButton);
        QCOMPARE(f.screen.currentPage(), 2);
        QCOMPARE(f.main()->text(), texts().introStart());
        // On the last page the main button reads as the start label and skip is disabled, so the
        // click below must not complete the introduction.
        QVERIFY(!f.skip()->isEnabled());
        QTest::mouseClick(f.skip(), Qt::LeftButton);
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
        // A third forward swipe on the last page stays there.
        QCOMPARE(f.screen.currentPage(), 2);
        QVERIFY(!f.skip()->isEnabled());

        // Swiping back from the last page enables skip again and restores the plain next label.
        f.swipe(200);
        QCOMPARE(f.screen.currentPage(), 1);
        QVERIFY(f.skip()->isEnabled());
        QCOMPARE(f.main()->text(), texts().next());

        // A short drag is no swipe.
        f.swipe(20);
        QCOMPARE(f.screen.currentPage(), 1);
    }

    void skipEndsTheIntroduction()
    {
        Fixture f;
        // Skip completes from the first page without going through the others.
        QTest::mouseClick(f.skip(), Qt::LeftButton);
        QCOMPARE(f.done, 1);
    }
};

KESTROLAN_TEST_MAIN(IntroScreenTest)
#include "intro_screen_test.moc"
