/*
 * Drives the operator sign-in screen through its widgets, as a user or a card reader would, and
 * checks what reaches a fake API and how the screen reacts. Each test builds a Fixture, which puts
 * the screen in a shown window with counters for the sign-in and settings callbacks. The test then
 * types, clicks or hands the screen a card, and inspects field texts, focus, the busy state, the
 * notice label and the recorded logins. Widgets are found by object name, so renaming one in the
 * screen breaks the lookups here. Sign-in results are awaited with the QTRY_ macros because the
 * sign-in callback is a coroutine task.
 */
#include "cards/card_reader.h"
#include "errors/errors.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "platform/preferences.h"
#include "screens/operator/operator_login_screen.h"
#include "screens/shared/busy_button.h"
#include "server/server_config.h"
#include "support/fake_api.h"
#include "support/fake_tag_reader.h"
#include "support/records.h"
#include "test_runner.h"
#include "ui/overlay_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;
using kestrolan::test::FakeApi;
using kestrolan::test::FakeTagReader;

namespace {

// Kept as a string so its leading zeros reach the API as typed; several tests expect exactly this
// value in the recorded login.
const QString cardNumber = QStringLiteral("0067305985");

// A forklift tablet that requires an operator; topBar overwrites its location and forklift names
// to pick the bar title.
DeviceMe forklift()
{
    return test::deviceOf(DeviceKind::forklift, QStringLiteral("Tablet 3"))
        .with(&DeviceMe::forkliftName, QStringLiteral("FL-03 Reach truck"))
        .with(&DeviceMe::operatorRequired, true);
}

// The sign-in screen in a window, as the root navigator shows it.
struct Fixture {
    // Declaration order is construction order: installDir and preferences must exist before
    // serverConfig and locale, which take them.
    QTemporaryDir installDir;
    MemoryPreferences preferences;
    ServerConfig serverConfig { preferences, installDir.path() };
    AppLocale locale { preferences };
    FakeApi api;
    CardReader cardReader;
    int signedIn = 0;
    int settingsOpened = 0;
    // Declared after everything handed to the screen, so the window and the screen it owns are
    // destroyed before the API, reader and config passed to it.
    QWidget window;
    // Created without a parent; adding it to the window's layout makes the window its parent.
    OperatorLoginScreen* screen;

    // With no tag reader given, the platform's own is used, as noScanButtonOnTheDesktop relies on;
    // scanWithTheDevicesReader passes a fake one instead.
    explicit Fixture(DeviceMe me = forklift(), std::unique_ptr<TagReader> tags = nullptr)
        : cardReader(tags ? std::move(tags) : platformTagReader())
    {
        screen = new OperatorLoginScreen(
            std::move(me), api,
            [this]() -> QCoro::Task<> {
                // Counts completed sign-ins; tests wait on it with QTRY_ because the screen may
                // run this task only after the API call settles.
                ++signedIn;
                co_return;
            },
            [this]() { ++settingsOpened; }, serverConfig, &locale, cardReader);
        (new QVBoxLayout(&window))->addWidget(screen);
        // A fixed size keeps layout positions, such as the title offset checked in topBar, the
        // same on every run.
        window.resize(800, 700);
        window.show();
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        // Searches the whole window tree by object name and returns null when nothing matches or
        // the type differs.
        return window.findChild<T*>(name);
    }
    QLineEdit* cardNo() const { return find<QLineEdit>(QStringLiteral("cardNoField")); }
    QLineEdit* employeeNo() const { return find<QLineEdit>(QStringLiteral("employeeNoField")); }
    QLineEdit* pin() const { return find<QLineEdit>(QStringLiteral("pinField")); }
    BusyButton* signIn() const { return find<BusyButton>(QStringLiteral("signInButton")); }
    QPushButton* switchMode() const
    {
        return find<QPushButton>(QStringLiteral("switchModeButton"));
    }
    // Asks the screen rather than the application, so the answer holds even when the test window
    // is not the active one.
    QWidget* focused() const { return screen->focusWidget(); }

    // What a keyboard-style reader does: the digits and Enter, into whatever has the focus.
    void typeWithEnter(const QString& text) const
    {
        // Focus is read at each call; in employee mode Enter moves it to the PIN field, so the
        // next typeWithEnter lands there.
        QTest::keyClicks(focused(), text);
        QTest::keyClick(focused(), Qt::Key_Return);
    }

    QString noticeText() const
    {
        auto* notice = window.findChild<QLabel*>(QStringLiteral("notice"));
        // A hidden or absent label reads as empty, so tests expect an empty string when no notice
        // should show.
        return notice && notice->isVisible() ? notice->text() : QString();
    }
};

} // namespace

class OperatorLoginScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected strings are English; followsALanguageChange switches away briefly and restores
    // this default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    // The rows show the title's precedence: the location name wins over the forklift name, which
    // wins over the device name. For example, Dock 2 and FL-03 give Dock 2.
    void topBar_data()
    {
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<std::optional<QString>>("forklift");
        QTest::addColumn<QString>("title");
        const std::optional<QString> none;
        QTest::newRow("location") << std::optional<QString>(QStringLiteral("Dock 2"))
                                  << std::optional<QString>(QStringLiteral("FL-03"))
                                  << QStringLiteral("Dock 2");
        QTest::newRow("forklift") << none << std::optional<QString>(QStringLiteral("FL-03"))
                                  << QStringLiteral("FL-03");
        QTest::newRow("device") << none << none << QStringLiteral("Tablet 3");
    }
    void topBar()
    {
        QFETCH(std::optional<QString>, location);
        QFETCH(std::optional<QString>, forklift);
        QFETCH(QString, title);
        DeviceMe me = ::forklift();
        me.locationName = location;
        me.forkliftName = forklift;
        Fixture f(me);
        auto* barTitle = f.find<QLabel>(QStringLiteral("signInBarTitle"));
        QCOMPARE(barTitle->text(), title);
        // Where the work screens' bars start their titles.
        QTRY_COMPARE(barTitle->mapTo(f.screen, QPoint()).x(), 16);
        QVERIFY(f.find(QStringLiteral("languageButton")));
        QVERIFY(f.find(QStringLiteral("aboutButton")));
        QVERIFY(f.find(QStringLiteral("exitAppButton")));
        auto* settings = f.find<QToolButton>(QStringLiteral("settingsButton"));
        QCOMPARE(settings->toolTip(), QStringLiteral("Settings"));
        // The click must call the settings callback exactly once.
        settings->click();
        QCOMPARE(f.settingsOpened, 1);
    }

    void cardReaderSignsInWithoutATouch()
    {
        Fixture f;
        // The card field has focus from the start, so a keyboard-style reader needs no tap first;
        // its input is masked.
        QCOMPARE(f.focused(), f.cardNo());
        QCOMPARE(f.cardNo()->echoMode(), QLineEdit::Password);
        f.typeWithEnter(cardNumber);
        // Checked without waiting: the request is recorded before typeWithEnter returns, while the
        // callback's result is awaited below.
        QCOMPARE(f.api.logins.size(), 1);
        QCOMPARE(f.api.logins[0].cardNo, std::optional<QString>(cardNumber));
        QVERIFY(!f.api.logins[0].employeeNo);
        QTRY_COMPARE(f.signedIn, 1);
        QVERIFY(!f.screen->busy());
        // Should the screen stay (the record not yet naming the driver), the next card
        // starts in an empty field.
        QVERIFY(f.cardNo()->text().isEmpty());
        QCOMPARE(f.focused(), f.cardNo());
    }

    void refusalEmptiesTheFieldForTheNextCard()
    {
        Fixture f;
        // Only the next operatorLogin fails; the second card below goes through.
        f.api.failNext(QStringLiteral("operatorLogin"),
            std::make_exception_ptr(ApiException(
                404, QStringLiteral("OPERATOR_INVALID"), QStringLiteral("no such card"))));
        f.typeWithEnter(cardNumber);
        QTRY_COMPARE(f.noticeText(), QStringLiteral("Card or employee number not recognized."));
        QVERIFY(f.cardNo()->text().isEmpty());
        QCOMPARE(f.focused(), f.cardNo());
        QVERIFY(!f.screen->busy());
        QCOMPARE(f.signedIn, 0);

        // A different number, to show that the refusal left nothing behind in the field.
        f.typeWithEnter(QStringLiteral("0016777216"));
        QCOMPARE(f.api.logins.size(), 2);
        QCOMPARE(f.api.logins[1].cardNo, std::optional<QString>(QStringLiteral("0016777216")));
        QTRY_COMPARE(f.signedIn, 1);
    }

    void blankInputSendsNothing_data()
    {
        QTest::addColumn<bool>("cardMode");
        QTest::newRow("card number of spaces") << true;
        QTest::newRow("employee number of spaces, with a PIN") << false;
    }
    void blankInputSendsNothing()
    {
        QFETCH(bool, cardMode);
        Fixture f;
        // In employee mode a PIN is set, so only the blank employee number can hold the request
        // back; Enter in both fields and the button are all tried.
        if (!cardMode) {
            f.switchMode()->click();
            f.pin()->setText(QStringLiteral("1234"));
        }
        f.typeWithEnter(QStringLiteral("   "));
        if (!cardMode)
            QTest::keyClick(f.pin(), Qt::Key_Return);
        f.signIn()->click();
        // Spaces count as no input: nothing is sent, the screen does not go busy and no notice
        // appears.
        QCOMPARE(f.api.count(QStringLiteral("operatorLogin")), 0);
        QVERIFY(!f.screen->busy());
        QVERIFY(f.noticeText().isEmpty());
    }

    void employeeNumberThenPin_data()
    {
        QTest::addColumn<QString>("typedPin");
        QTest::addColumn<std::optional<QString>>("sentPin");
        QTest::newRow("no PIN") << QString() << std::optional<QString>();
        QTest::newRow("PIN of spaces") << QStringLiteral("  ") << std::optional<QString>();
        // The rows show the trimming: " 1234 " is sent as 1234, while an empty or all-space PIN is
        // sent as absent.
        QTest::newRow("PIN with spaces")
            << QStringLiteral(" 1234 ") << std::optional<QString>(QStringLiteral("1234"));
    }
    void employeeNumberThenPin()
    {
        QFETCH(QString, typedPin);
        QFETCH(std::optional<QString>, sentPin);
        Fixture f;
        f.switchMode()->click();
        QCOMPARE(f.focused(), f.employeeNo());
        // Enter in the employee field only moves the focus to the PIN; the request waits for Enter
        // there.
        f.typeWithEnter(QStringLiteral(" 4711 "));
        QCOMPARE(f.focused(), f.pin());
        QCOMPARE(f.api.count(QStringLiteral("operatorLogin")), 0);

        f.typeWithEnter(typedPin);
        QCOMPARE(f.api.logins.size(), 1);
        // Leading and trailing spaces are trimmed from the employee number too.
        QCOMPARE(f.api.logins[0].employeeNo, std::optional<QString>(QStringLiteral("4711")));
        QCOMPARE(f.api.logins[0].pin, sentPin);
        QVERIFY(!f.api.logins[0].cardNo);
        QTRY_COMPARE(f.signedIn, 1);
    }

    void refusalInEmployeeModeKeepsTheEmployeeNumber()
    {
        Fixture f;
        f.api.failNext(QStringLiteral("operatorLogin"),
            std::make_exception_ptr(
                ApiException(403, QStringLiteral("OPERATOR_NOT_ALLOWED"), QString())));
        // Text left in the card field before switching; the refusal clears it as well.
        f.cardNo()->setText(QStringLiteral("12"));
        f.switchMode()->click();
        f.employeeNo()->setText(QStringLiteral("4711"));
        f.pin()->setText(QStringLiteral("9999"));
        f.signIn()->click();
        QTRY_COMPARE(f.noticeText(), QStringLiteral("You are not allowed on this device."));
        // Only the employee number survives a refusal; the PIN must be typed again and the screen
        // stays in employee mode.
        QCOMPARE(f.employeeNo()->text(), QStringLiteral("4711"));
        QVERIFY(f.pin()->text().isEmpty());
        QVERIFY(f.cardNo()->text().isEmpty());
        QVERIFY(!f.screen->cardMode());
    }

    void switchingModesKeepsWhatWasTyped()
    {
        Fixture f;
        // Each mode keeps its own fields while hidden; switching only changes which fields are
        // shown.
        QTest::keyClicks(f.cardNo(), QStringLiteral("123"));
        f.switchMode()->click();
        QVERIFY(!f.cardNo()->isVisible());
        QVERIFY(f.pin()->isVisible());
        // The button names the mode it switches to, not the current one.
        QCOMPARE(f.switchMode()->text(), QStringLiteral("Sign in with card"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("signInTitle"))->text(), QStringLiteral("Sign in"));
        QTest::keyClicks(f.employeeNo(), QStringLiteral("4711"));
        QTest::keyClicks(f.pin(), QStringLiteral("55"));

        // Back in card mode, the card field gets the focus again, ready for a reader.
        f.switchMode()->click();
        QCOMPARE(f.cardNo()->text(), QStringLiteral("123"));
        QCOMPARE(f.focused(), f.cardNo());
        QCOMPARE(f.switchMode()->text(), QStringLiteral("Sign in with employee number"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("signInTitle"))->text(),
            QStringLiteral("Scan your card"));

        f.switchMode()->click();
        QCOMPARE(f.employeeNo()->text(), QStringLiteral("4711"));
        QCOMPARE(f.pin()->text(), QStringLiteral("55"));
    }

    void oneSignInAtATime()
    {
        Fixture f;
        // Holds each operatorLogin call open until release(), keeping the screen busy.
        f.api.held = { QStringLiteral("operatorLogin") };
        f.typeWithEnter(cardNumber);
        QVERIFY(f.screen->busy());
        QVERIFY(f.signIn()->busy());
        QVERIFY(!f.signIn()->isEnabled());

        // Another card and a click while busy must not start a second request.
        f.typeWithEnter(QStringLiteral("0016777216"));
        f.signIn()->click();
        QCOMPARE(f.api.count(QStringLiteral("operatorLogin")), 1);

        f.api.release();
        QTRY_VERIFY(!f.screen->busy());
        QVERIFY(f.signIn()->isEnabled());
        // Only the first card signed in; the blocked attempts were dropped, not queued.
        QCOMPARE(f.signedIn, 1);
    }

    void followsALanguageChange()
    {
        Fixture f;
        f.switchMode()->click();
        // texts() is read while German is the default, then English is restored before the checks
        // so later tests see English.
        QLocale::setDefault(QLocale(QStringLiteral("de")));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(f.screen, &change);
        const AppLocalizations& german = texts();
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(f.find<QLabel>(QStringLiteral("signInTitle"))->text(), german.signIn());
        QCOMPARE(f.switchMode()->text(), german.useCard());
        QCOMPARE(
            f.find<QToolButton>(QStringLiteral("settingsButton"))->toolTip(), german.settings());
        // Fails if the German texts equal the English ones, since the checks above could then pass
        // without any change of language.
        QVERIFY(german.useCard() != QStringLiteral("Sign in with card"));
    }

    void aCardHeldToAReaderSignsIn_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void aCardHeldToAReaderSignsIn()
    {
        QFETCH(bool, refused);
        Fixture f;
        if (refused) {
            f.api.failNext(QStringLiteral("operatorLogin"),
                std::make_exception_ptr(ApiException(
                    404, QStringLiteral("OPERATOR_INVALID"), QStringLiteral("no such card"))));
        }
        // Whatever was typed before, the card's number is the one sent.
        QTest::keyClicks(f.cardNo(), QStringLiteral("12"));
        // takeCard replaces whatever was typed: the 12 is discarded and the card's number is sent.
        f.screen->takeCard(cardNumber);
        QCOMPARE(f.api.logins.size(), 1);
        QCOMPARE(f.api.logins[0].cardNo, std::optional<QString>(cardNumber));
        QTRY_VERIFY(!f.screen->busy());
        QCOMPARE(f.signedIn, refused ? 0 : 1);
        QCOMPARE(f.noticeText(),
            refused ? QStringLiteral("Card or employee number not recognized.") : QString());
        // Accepted or refused, the field ends empty with the focus on it.
        QVERIFY(f.cardNo()->text().isEmpty());
        QCOMPARE(f.focused(), f.cardNo());
    }

    void aCardIsIgnoredWhileTheScreenCannotTakeIt_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::newRow("employee-number mode") << "employee";
        QTest::newRow("a sign-in runs") << "busy";
        QTest::newRow("a dialog is open") << "dialog";
        QTest::newRow("a page lies over the screen") << "page";
    }
    void aCardIsIgnoredWhileTheScreenCannotTakeIt()
    {
        QFETCH(QString, cover);
        Fixture f;
        // Created for every row but opened only in the dialog row, so each row can reject it below
        // in the same way.
        OverlayDialog dialog(f.screen, 300);
        if (cover == QStringLiteral("employee")) {
            f.switchMode()->click();
        } else if (cover == QStringLiteral("busy")) {
            f.api.held = { QStringLiteral("operatorLogin") };
            f.typeWithEnter(QStringLiteral("0016777216"));
            QVERIFY(f.screen->busy());
        } else if (cover == QStringLiteral("dialog")) {
            dialog.open();
        } else {
            // A hidden screen is the case of a page lying over it.
            f.screen->hide();
        }
        // In the busy row this count already includes the held login, so only the card taken below
        // could raise it.
        const qsizetype before = f.api.logins.size();
        const QString field = f.cardNo()->text();
        f.screen->takeCard(cardNumber);
        QCOMPARE(f.api.logins.size(), before);
        QCOMPARE(f.cardNo()->text(), field);

        // Uncovered, the screen takes the next card.
        f.api.held.clear();
        // held is cleared before release so the login started below is not held too; each cover is
        // then undone in turn.
        f.api.release();
        QTRY_VERIFY(!f.screen->busy());
        dialog.reject();
        if (!f.screen->cardMode())
            f.switchMode()->click();
        f.screen->show();
        f.screen->takeCard(cardNumber);
        // One more login shows that the card is taken once nothing covers the screen.
        QCOMPARE(f.api.logins.size(), before + 1);
        QCOMPARE(f.api.logins.back().cardNo, std::optional<QString>(cardNumber));
    }

    void noScanButtonOnTheDesktop()
    {
        Fixture f;
        // Gives the screen time to learn whether the platform can read cards before the checks.
        QTest::qWait(50);
        QVERIFY(!f.screen->cardReadingAvailable());
        // The scan button exists but stays hidden.
        QVERIFY(!f.find(QStringLiteral("scanCardButton"))->isVisible());
    }

    void scanWithTheDevicesReader_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("pollFailure");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("notice");
        // A readable UID is sent as its card number. A UID with no card number and a failed poll
        // each leave a notice and send nothing. A cancelled scan sends nothing and stays silent.
        QTest::newRow("card") << "04:A2:2B:7C"
                              << ""
                              << "2083234308"
                              << "";
        QTest::newRow("no card number")
            << "ABC"
            << ""
            << ""
            << "This card can't be read by the phone. Type the card number or use a card reader.";
        QTest::newRow("failed") << ""
                                << "Tag was lost"
                                << ""
                                << "Couldn't read the card. Try again.";
        QTest::newRow("cancelled") << ""
                                   << "user cancel"
                                   << ""
                                   << "";
    }
    void scanWithTheDevicesReader()
    {
        QFETCH(QString, uid);
        QFETCH(QString, pollFailure);
        QFETCH(QString, sent);
        QFETCH(QString, notice);
        QStringList closes;
        auto tags = std::make_unique<FakeTagReader>(closes);
        // Each row sets either a UID for the fake to report or a poll failure message.
        tags->uid = uid;
        tags->pollFailure = pollFailure;
        Fixture f(forklift(), std::move(tags));
        auto* scan = f.find<QPushButton>(QStringLiteral("scanCardButton"));
        // Waited for, because the button only shows once the screen knows the reader can read
        // cards.
        QTRY_VERIFY(scan->isVisible());
        scan->click();
        // An empty notice is expected for a good card and for a cancel.
        QTRY_COMPARE(f.noticeText(), notice);
        // An empty sent column means no request at all.
        if (sent.isEmpty()) {
            QCOMPARE(f.api.count(QStringLiteral("operatorLogin")), 0);
        } else {
            QCOMPARE(f.api.logins.size(), 1);
            QCOMPARE(f.api.logins[0].cardNo, std::optional<QString>(sent));
        }
    }
};

KESTROLAN_TEST_MAIN(OperatorLoginScreenTest)
#include "operator_login_screen_test.moc"
