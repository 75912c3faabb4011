/*
 * Builds a work screen around the app bar in a hidden window. It checks how the bar lays out on
 * each side of the 600-pixel width boundary, that a long operator name is cut before the actions,
 * and how the sign-out button behaves with a failing or a slow action. The Screen helper builds
 * the window, puts the bar above a stretch and processes events, so geometry can be read at once;
 * its lookups find the chip, caption and title by object name or type. Further tests check the
 * connection banner's room and colours, retranslation on a language change, and the caption bar's
 * size and fill.
 */
#include "errors/errors.h"
#include "screens/shared/connection_banner.h"
#include "screens/shared/work_app_bar.h"
#include "support/gate.h"
#include "test_runner.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;
using kestrolan::test::Gate;

namespace {

// Sign-out action that finishes at once; Screen uses it unless a test passes another.
QCoro::Task<> signedOut()
{
    co_return;
}

// The co_return makes this a coroutine, so the thrown server error is stored in the task rather
// than thrown from the call; runs counts each start.
QCoro::Task<> failingSignOut(int* runs)
{
    ++*runs;
    throw ApiException(500, QStringLiteral("HTTP_500"), QStringLiteral("x"));
    co_return;
}

// Sign-out action that stays pending until the gate emits opened.
QCoro::Task<> signOutThrough(Gate* gate)
{
    co_await qCoro(gate, &Gate::opened);
}

// The operator shown in the chip unless a test passes another or none.
const Operator anna { QStringLiteral("op-1"), QStringLiteral("Anna Schmidt"),
    QStringLiteral("17") };

// A work screen's frame: the window, the bar at its top and two action buttons.
struct Screen {
    explicit Screen(
        int width, std::optional<Operator> operator_ = anna, SignOutAction onSignOut = &signedOut)
    {
        // Lets show() make the widgets visible and lay them out without a window appearing on
        // screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(width, 500);
        about = new QToolButton;
        about->setObjectName(QStringLiteral("aboutButton"));
        settings = new QToolButton;
        settings->setObjectName(QStringLiteral("settingsButton"));
        // About and settings go in as the bar's actions in this order, which the left-to-right
        // position checks rely on.
        bar = workAppBar(&window, { about, settings }, std::move(onSignOut), operator_,
            QStringLiteral("Dock 3"));
        auto* layout = new QVBoxLayout(&window);
        // With zero margins the bar starts at the window's left edge, so a chip at 12 is 12 pixels
        // into the bar.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch(1);
        window.show();
        // Runs the pending layout so tests can read sizes and positions right after construction.
        QApplication::processEvents();
    }

    // Null when the bar was built without an operator.
    QWidget* chip() const { return bar->findChild<QWidget*>(QStringLiteral("operatorChip")); }
    CaptionBar* caption() const { return bar->findChild<CaptionBar*>(); }
    QLabel* title() const { return bar->findChild<QLabel*>(QStringLiteral("workAppBarTitle")); }
    // X position mapped to the window, so widgets with different parents can be compared.
    int left(QWidget* widget) const { return widget->mapTo(&window, QPoint(0, 0)).x(); }

    QWidget window;
    QToolButton* about;
    QToolButton* settings;
    WorkAppBar* bar;
};

} // namespace

class CommonWidgetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test starts in English so texts such as the sign-out tooltip compare literally; cleanup
    // restores the C locale.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void narrowWindowPutsTheChipInTheTitleSlotAndTheNameUnderTheBar()
    {
        Screen screen(599);
        QCOMPARE(screen.bar->form(), WorkAppBar::Form::narrow);
        QVERIFY(screen.chip()->isVisible());
        // In the narrow form the chip takes the title's slot at 12 pixels, and the name moves to a
        // 44-high caption spanning all 599 pixels.
        QCOMPARE(screen.left(screen.chip()), 12);
        QVERIFY(!screen.title()->isVisible());
        QVERIFY(screen.caption()->isVisible());
        QCOMPARE(screen.caption()->title(), QStringLiteral("Dock 3"));
        QCOMPARE(screen.caption()->height(), 44);
        QCOMPARE(screen.caption()->width(), 599);
        QVERIFY(screen.left(screen.about) > screen.left(screen.chip()));
        QVERIFY(screen.left(screen.settings) > screen.left(screen.about));
    }

    void wideWindowShowsTheNameAsTitleAndTheChipBeforeTheActions()
    {
        Screen screen(600);
        QCOMPARE(screen.bar->form(), WorkAppBar::Form::wide);
        QVERIFY(screen.title()->isVisible());
        QCOMPARE(screen.title()->text(), QStringLiteral("Dock 3"));
        QVERIFY(!screen.caption()->isVisible());
        QVERIFY(screen.left(screen.chip()) > screen.left(screen.title()));
        QVERIFY(screen.left(screen.about) > screen.left(screen.chip()));
        QVERIFY(screen.left(screen.settings) > screen.left(screen.about));
        // The bar is exactly its row's height, so no caption under it takes room.
        QCOMPARE(screen.bar->height(), screen.bar->findChild<QWidget*>("workAppBarRow")->height());
    }

    void withoutOperatorNeitherFormHasAChip_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 599;
        QTest::newRow("wide") << 600;
    }

    void withoutOperatorNeitherFormHasAChip()
    {
        QFETCH(int, width);
        Screen screen(width, std::nullopt);
        QVERIFY(!screen.chip());
        // Without a chip the name still shows: in the caption when narrow, as the title when wide.
        QCOMPARE(screen.caption()->isVisible(), width < 600);
        QCOMPARE(screen.title()->isVisible(), width >= 600);
        QVERIFY(screen.about->isVisible());
    }

    void barFollowsTheWindowAcrossTheBoundary()
    {
        Screen screen(900);
        QCOMPARE(screen.bar->form(), WorkAppBar::Form::wide);
        screen.window.resize(599, 500);
        // QTRY_ retries until the bar has reacted to the resize, whether that happens at once or
        // on a later event.
        QTRY_COMPARE(screen.bar->form(), WorkAppBar::Form::narrow);
        QTRY_VERIFY(screen.caption()->isVisible());
        QTRY_COMPARE(screen.left(screen.chip()), 12);
        screen.window.resize(600, 500);
        QTRY_COMPARE(screen.bar->form(), WorkAppBar::Form::wide);
        QTRY_VERIFY(!screen.caption()->isVisible());
        QTRY_VERIFY(screen.left(screen.chip()) > screen.left(screen.title()));
        QVERIFY(screen.left(screen.about) > screen.left(screen.chip()));
    }

    void longOperatorNameIsCutNotTheActions()
    {
        Operator longName = anna;
        longName.name = QString(120, QLatin1Char('W'));
        Screen screen(360, longName);
        // The actions stay inside the window, the chip ends before them and settings keeps its
        // hinted width, so only the name is cut.
        QVERIFY(screen.settings->geometry().right() < screen.window.width());
        QVERIFY(screen.chip()->geometry().right() < screen.left(screen.about));
        QCOMPARE(screen.settings->width(), screen.settings->sizeHint().width());
    }

    void signOutRunsAtOnceAndSwallowsItsFailure()
    {
        int runs = 0;
        Screen screen(800, anna, [&runs] { return failingSignOut(&runs); });
        auto* signOut = screen.chip()->findChild<QToolButton*>(QStringLiteral("signOutButton"));
        QCOMPARE(signOut->toolTip(), QStringLiteral("Sign out"));
        QVERIFY(signOut->width() >= 48 && signOut->height() >= 48);
        // No event loop runs between the click and the check, so runs being 1 shows the action
        // started at once.
        QTest::mouseClick(signOut, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // After the failure the button is enabled again, no notice label appears, and a second
        // click runs the action anew.
        QVERIFY(signOut->isEnabled());
        QVERIFY(!screen.window.findChild<QLabel*>(QStringLiteral("notice")));
        QTest::mouseClick(signOut, Qt::LeftButton);
        QCOMPARE(runs, 2);
    }

    void signOutIsDisabledWhileItRuns()
    {
        Gate gate;
        Screen screen(800, anna, [&gate] { return signOutThrough(&gate); });
        auto* signOut = screen.chip()->findChild<QToolButton*>(QStringLiteral("signOutButton"));
        QTest::mouseClick(signOut, Qt::LeftButton);
        // Disabled while the task is pending, so a second click cannot start another sign-out.
        QVERIFY(!signOut->isEnabled());
        Q_EMIT gate.opened();
        QTRY_VERIFY(signOut->isEnabled());
    }

    void chipKeepsAGapToWhatFollows()
    {
        Screen screen(800);
        auto* signOut = screen.chip()->findChild<QToolButton*>(QStringLiteral("signOutButton"));
        // The chip ends 4 pixels past the sign-out button's right edge.
        QCOMPARE(screen.chip()->width() - (signOut->x() + signOut->width()), 4);
    }

    void bannerTakesNoRoomWhileConnected()
    {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Zero margins and spacing make the content's y exactly the banner's height.
        layout->setSpacing(0);
        auto* banner = new ConnectionBanner(true);
        auto* content = new QWidget;
        layout->addWidget(banner);
        layout->addWidget(content, 1);
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
        QCOMPARE(content->y(), 0);

        banner->setConnected(false);
        // Going offline gives the banner height and pushes the content down; reconnecting below
        // gives the room back.
        QTRY_VERIFY(content->y() > 0);
        auto* text = banner->findChild<QLabel*>(QStringLiteral("connectionBannerText"));
        QCOMPARE(text->text(), QStringLiteral("Offline — reconnecting"));
        QCOMPARE(text->geometry().top(), 8);
        QCOMPARE(banner->palette().color(QPalette::Window).rgba(), QRgb(0xFFEF6C00));
        // Black on the orange: 6.8:1, where white read 3.1:1.
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::black));

        banner->setConnected(true);
        QTRY_COMPARE(content->y(), 0);
    }

    void piecesFollowALanguageChange()
    {
        Screen screen(800);
        ConnectionBanner banner(false);
        // Changing the default locale alone does nothing until each widget receives a
        // LanguageChange event, sent here directly.
        QLocale::setDefault(QLocale(QStringLiteral("de")));
        QEvent change(QEvent::LanguageChange);
        auto* signOut = screen.chip()->findChild<QToolButton*>(QStringLiteral("signOutButton"));
        QCoreApplication::sendEvent(screen.chip(), &change);
        QCoreApplication::sendEvent(&banner, &change);
        QVERIFY(signOut->toolTip() != QStringLiteral("Sign out"));
        QVERIFY(!signOut->toolTip().isEmpty());
        const QString german
            = banner.findChild<QLabel*>(QStringLiteral("connectionBannerText"))->text();
        QVERIFY(german != QStringLiteral("Offline — reconnecting"));
        QVERIFY(!german.isEmpty());
    }

    void captionBarAsksForFullWidthAnd44High()
    {
        CaptionBar caption(QStringLiteral("Dock 3"));
        // Asks for 44 high and grows only in width; a pixel near its corner has the bar's fill
        // colour.
        QCOMPARE(caption.sizeHint().height(), 44);
        QCOMPARE(caption.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(caption.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        caption.resize(200, 44);
        const QImage picture = caption.grab().toImage();
        QCOMPARE(picture.pixelColor(2, 2).rgba(), QRgb(0xFF5D4037));
    }
};

KESTROLAN_TEST_MAIN(CommonWidgetsTest)
#include "common_widgets_test.moc"
