/*
 * Tests the pairing connect screen by driving its widgets the way a user would. Each test builds a
 * Fixture: a shown window whose page stack holds a ConnectScreen, wired to a FakeApi and to two
 * callbacks that record handed-over tokens and server-address changes. Continuing asks the fake
 * API for setup options and pushes a SetupScreen on top of the stack. Saving there sends the
 * connect request and passes the returned token to the pairing callback. Gate and takeOverFailure
 * let a test hold that hand-over open or make it fail, to check how the screen behaves meanwhile
 * and afterwards.
 */
#include "api/api_client.h"
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "platform/preferences.h"
#include "screens/pairing/connect_screen.h"
#include "screens/pairing/setup_screen.h"
#include "server/server_config.h"
#include "support/fake_api.h"
#include "support/gate.h"
#include "test_runner.h"

#include <QAction>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace kestrolan;
using kestrolan::test::FakeApi;
using kestrolan::test::Gate;

namespace {

// Options the fake API returns for the options request. The ids l1 and l2 are what the setup
// page's choice_l2 card and the expected Assignment refer to.
SetupOptions plant()
{
    SetupOptions options;
    options.projectName = QStringLiteral("Plant");
    options.locations = { { QStringLiteral("l1"), QStringLiteral("Line 1"), false },
        { QStringLiteral("l2"), QStringLiteral("Dock"), true } };
    return options;
}

// Task returned by the pairing callback. When a gate is set it suspends until the gate emits
// opened, then rethrows the stored failure if there is one; with neither set it completes at once.
QCoro::Task<> takeOver(QPointer<Gate> gate, std::exception_ptr failure)
{
    // QPointer reads as null once the Gate is destroyed, so a gate that no longer exists is never
    // awaited.
    if (gate)
        co_await qCoro(gate.data(), &Gate::opened);
    if (failure)
        std::rethrow_exception(failure);
}

// The connect screen at the bottom of a shell-like page stack, as the root navigator puts it.
struct Fixture {
    QTemporaryDir installDir;
    MemoryPreferences preferences;
    // Built from preferences and installDir, which must be declared above it because members are
    // constructed in declaration order.
    ServerConfig serverConfig { preferences, installDir.path() };
    FakeApi api;
    QStringList paired;
    // Both take-over fields are read on each call of the pairing callback, so a test sets them
    // before it clicks save.
    QPointer<Gate> takeOverGate;
    std::exception_ptr takeOverFailure;
    QStringList serverChanges;
    QWidget window;
    QStackedWidget* pages = new QStackedWidget(&window);
    ConnectScreen* screen;

    Fixture()
    {
        api.options = plant();
        api.setBaseUrl(QStringLiteral("https://forklift.plant.example"));
        pages->setObjectName(QStringLiteral("pages"));
        // The server-change callback also points the fake API at the new address, so later
        // requests and the server button label follow the change.
        screen = new ConnectScreen(
            api,
            [this](QString token) {
                paired << token;
                return takeOver(takeOverGate, takeOverFailure);
            },
            [this](QString address) {
                serverChanges << address;
                api.setBaseUrl(address);
            },
            serverConfig);
        pages->addWidget(screen);
        (new QVBoxLayout(&window))->addWidget(pages);
        window.resize(900, 800);
        // Shown, because isVisible checks and focus only reflect the real state in a visible
        // window.
        window.show();
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        // Searches the whole window, so it also finds widgets on pages pushed above the connect
        // screen and in dialogs opened inside it.
        return window.findChild<T*>(name);
    }
    QLineEdit* code() const { return find<QLineEdit>(QStringLiteral("facilityCodeField")); }
    QLineEdit* password() const { return find<QLineEdit>(QStringLiteral("devicePasswordField")); }
    QPushButton* next() const { return find<QPushButton>(QStringLiteral("connectNext")); }
    // Null while the connect screen is the current page, so QVERIFY(f.setup()) checks that a setup
    // page sits on top.
    SetupScreen* setup() const { return qobject_cast<SetupScreen*>(pages->currentWidget()); }

    void fill(const QString& codeText, const QString& passwordText)
    {
        // Clears the field and types key by key, so the code field's formatting runs on every
        // keystroke, as it does for a user.
        code()->clear();
        QTest::keyClicks(code(), codeText);
        password()->clear();
        QTest::keyClicks(password(), passwordText);
    }
};

} // namespace

class ConnectScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topBarAndFocusWhenOpened()
    {
        Fixture f;
        // The code field has focus on open; Return in a full code field moves focus on to the
        // password.
        QCOMPARE(f.screen->focusWidget(), f.code());
        QVERIFY(f.find(QStringLiteral("aboutButton")));
        QVERIFY(f.find(QStringLiteral("exitAppButton")));
        QTest::keyClicks(f.code(), QStringLiteral("abcdefgh"));
        QTest::keyClick(f.code(), Qt::Key_Return);
        QCOMPARE(f.screen->focusWidget(), f.password());
    }

    void typingFormatsTheCode()
    {
        Fixture f;
        QTest::keyClicks(f.code(), QStringLiteral("abcd efgh"));
        // Letters are upper-cased, the space is dropped and a dash follows the fourth character:
        // "abcd efgh" becomes "ABCD-EFGH".
        QCOMPARE(f.code()->text(), QStringLiteral("ABCD-EFGH"));

        // An edit in the middle still leaves the caret at the end.
        f.code()->setCursorPosition(2);
        // Backspace at position 2 removes B; the seven characters left, ACDEFGH, are split again
        // as ACDE-FGH and the caret goes to the end, position 8.
        QTest::keyClick(f.code(), Qt::Key_Backspace);
        QCOMPARE(f.code()->text(), QStringLiteral("ACDE-FGH"));
        QCOMPARE(f.code()->cursorPosition(), 8);

        // Deleting only the dash puts it back.
        f.code()->setText(QStringLiteral("ABCD-EFGH"));
        f.code()->setCursorPosition(5);
        // Position 5 is just after the dash, so backspace removes only the dash. Formatting puts
        // it back, the text is unchanged and the caret ends at 9.
        QTest::keyClick(f.code(), Qt::Key_Backspace);
        QCOMPARE(f.code()->text(), QStringLiteral("ABCD-EFGH"));
        QCOMPARE(f.code()->cursorPosition(), 9);
    }

    void continueNeedsEightCharactersAndFourPasswordCharacters_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("seven characters") << "ABCDEFG"
                                          << "a long password" << false;
        QTest::newRow("three password characters") << "ABCDEFGH"
                                                   << "abc" << false;
        QTest::newRow("four password characters") << "ABCDEFGH"
                                                  << "abcd" << true;
        // 0 does not count, so only seven of the eight characters are valid and continue stays
        // disabled.
        QTest::newRow("forbidden characters do not count") << "ABCDEFG0"
                                                           << "abcd" << false;
        QTest::newRow("spaces count in the password") << "ABCDEFGH"
                                                      << "  ab" << true;
        QTest::newRow("empty") << ""
                               << "" << false;
    }

    void continueNeedsEightCharactersAndFourPasswordCharacters()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        Fixture f;
        f.fill(code, password);
        QCOMPARE(f.next()->isEnabled(), enabled);
        // Return in the password field submits only when continue is enabled; the fake API's count
        // of option requests shows whether it did.
        QTest::keyClick(f.password(), Qt::Key_Return);
        QCOMPARE(f.api.optionRequests.size(), enabled ? 1 : 0);
    }

    void eyeButtonShowsAndHidesThePassword()
    {
        Fixture f;
        QAction* eye = f.window.findChild<QAction*>(QStringLiteral("passwordVisibility"));
        QVERIFY(eye);
        QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
        eye->trigger();
        QCOMPARE(f.password()->echoMode(), QLineEdit::Normal);
        eye->trigger();
        QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
    }

    void backFromSetupReturnsWithFieldsKept()
    {
        Fixture f;
        f.fill(QStringLiteral("abcd-efgh"), QStringLiteral(" pw 1 "));
        QTest::mouseClick(f.next(), Qt::LeftButton);
        QCOMPARE(f.api.optionRequests.size(), 1);
        // The code is sent upper-cased and without its dash, and the password is sent untrimmed,
        // leading and trailing spaces included.
        QCOMPARE(f.api.optionRequests[0].first, QStringLiteral("ABCDEFGH"));
        QCOMPARE(f.api.optionRequests[0].second, QStringLiteral(" pw 1 "));
        QVERIFY(f.setup());
        // While the setup page is on top, both continue and the server button are disabled.
        QVERIFY(!f.next()->isEnabled());
        QVERIFY(!f.find(QStringLiteral("serverButton"))->isEnabled());

        QTest::mouseClick(
            f.setup()->findChild<QToolButton*>(QStringLiteral("setupBack")), Qt::LeftButton);
        // QTRY because the return to the connect screen completes asynchronously after back is
        // clicked.
        QTRY_COMPARE(f.pages->currentWidget(), f.screen);
        QTRY_VERIFY(f.next()->isEnabled());
        QVERIFY(f.find(QStringLiteral("serverButton"))->isEnabled());
        QCOMPARE(f.code()->text(), QStringLiteral("ABCD-EFGH"));
        QCOMPARE(f.password()->text(), QStringLiteral(" pw 1 "));
        QVERIFY(f.api.connects.isEmpty());
        QVERIFY(f.paired.isEmpty());
    }

    void startPairsAndHandsOverTheToken()
    {
        Fixture f;
        f.fill(QStringLiteral("ABCDEFGH"), QStringLiteral("secret"));
        QTest::mouseClick(f.next(), Qt::LeftButton);
        SetupScreen* setup = f.setup();
        QVERIFY(setup);
        QCOMPARE(setup->findChild<QLineEdit*>(QStringLiteral("deviceNameField"))->text(),
            QStringLiteral("Windows PC"));
        QTest::mouseClick(setup->findChild<QWidget*>(QStringLiteral("choice_l2")), Qt::LeftButton);
        QTest::mouseClick(
            setup->findChild<QPushButton*>(QStringLiteral("setupSave")), Qt::LeftButton);

        // Exactly one connect request carries the chosen location l2, the code without its dash,
        // the default device name, the password and the platform name.
        QCOMPARE(f.api.connects.size(), 1);
        const FakeApi::Connect sent = f.api.connects[0];
        QCOMPARE(sent.assignment, (Assignment { DeviceKind::location, QStringLiteral("l2") }));
        QCOMPARE(sent.code, QStringLiteral("ABCDEFGH"));
        QCOMPARE(sent.name, QStringLiteral("Windows PC"));
        QCOMPARE(sent.password, QStringLiteral("secret"));
#ifdef Q_OS_WIN
        QCOMPARE(sent.platform, QStringLiteral("windows"));
#else
        // On other systems the expected platform is the kernel type in lower case.
        QCOMPARE(sent.platform, QSysInfo::kernelType().toLower());
#endif
        QCOMPARE(f.paired, QStringList { QStringLiteral("token-1") });
        // After a successful hand-over the setup page is removed, leaving only the connect screen.
        QCOMPARE(f.pages->count(), 1);
        QTRY_VERIFY(f.next()->isEnabled());
    }

    void continueWaitsForTheRootAndAFailureToKeepTheTokenIsShown()
    {
        Fixture f;
        Gate gate;
        f.takeOverGate = &gate;
        f.takeOverFailure
            = std::make_exception_ptr(StoreError(QStringLiteral("The key store is locked")));
        f.fill(QStringLiteral("ABCDEFGH"), QStringLiteral("secret"));
        QTest::mouseClick(f.next(), Qt::LeftButton);
        // Picking the board role instead of a location is enough to make save send the connect
        // request.
        QTest::mouseClick(f.find(QStringLiteral("roleBoard")), Qt::LeftButton);
        QTest::mouseClick(f.find(QStringLiteral("setupSave")), Qt::LeftButton);
        QCOMPARE(f.paired, QStringList { QStringLiteral("token-1") });
        QTRY_COMPARE(f.pages->count(), 1);

        // The server has paired the device; a second pairing must not start meanwhile.
        QCoreApplication::processEvents();
        QVERIFY(!f.next()->isEnabled());
        QTest::keyClick(f.password(), Qt::Key_Return);
        // Still 1: the pending hand-over blocks a second options request.
        QCOMPARE(f.api.optionRequests.size(), 1);

        Q_EMIT gate.opened();
        QTRY_VERIFY(f.next()->isEnabled());
        auto* notice = f.find<QLabel>(QStringLiteral("notice"));
        QVERIFY(notice);
        // The StoreError thrown after the gate opens is shown as the generic error text.
        QCOMPARE(notice->text(), texts().errGeneric());
    }

    void refusedPairingKeepsTheSetupPage()
    {
        Fixture f;
        // The next connect request fails with a 409 whose code the notice turns into its localized
        // message.
        f.api.failNext("connect",
            std::make_exception_ptr(
                ApiException(409, QStringLiteral("BOARD_LIMIT_REACHED"), QString())));
        f.fill(QStringLiteral("ABCDEFGH"), QStringLiteral("secret"));
        QTest::mouseClick(f.next(), Qt::LeftButton);
        QTest::mouseClick(f.find(QStringLiteral("roleBoard")), Qt::LeftButton);
        QTest::mouseClick(f.find(QStringLiteral("setupSave")), Qt::LeftButton);
        QCOMPARE(f.api.connects.size(), 1);
        QVERIFY(f.setup());
        QVERIFY(f.paired.isEmpty());
        auto* notice = f.find<QLabel>(QStringLiteral("notice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), texts().errBOARD_LIMIT_REACHED());
        // Continue stays disabled because the setup page is still on top.
        QVERIFY(!f.next()->isEnabled());
    }

    void refusedOptionsShowTheMessageAndKeepTheFields()
    {
        Fixture f;
        f.api.failNext("connectOptions",
            std::make_exception_ptr(
                ApiException(401, QStringLiteral("CONNECT_INVALID"), QStringLiteral("x"))));
        f.fill(QStringLiteral("ABCDEFGH"), QStringLiteral("wrong"));
        QTest::mouseClick(f.next(), Qt::LeftButton);
        auto* notice = f.find<QLabel>(QStringLiteral("notice"));
        QVERIFY(notice);
        // A 401 CONNECT_INVALID from the options request shows this message. The screen stays at
        // one page, continue is enabled again and the password is kept.
        QCOMPARE(notice->text(), QStringLiteral("Facility code or password is wrong."));
        QCOMPARE(f.pages->count(), 1);
        QVERIFY(f.next()->isEnabled());
        QCOMPARE(f.password()->text(), QStringLiteral("wrong"));
    }

    void serverButtonShowsTheLabelOfTheAddressInUse()
    {
        Fixture f;
        auto* server = f.find<QToolButton>(QStringLiteral("serverButton"));
        // The button shows the host of the address in use without its scheme.
        QVERIFY(server->text().contains(QStringLiteral("forklift.plant.example")));
        QVERIFY(!server->text().contains(QStringLiteral("https")));

        QTest::mouseClick(server, Qt::LeftButton);
        QWidget* dialog = f.find(QStringLiteral("serverDialog"));
        QVERIFY(dialog);
        QTest::mouseClick(f.find(QStringLiteral("serverReset")), Qt::LeftButton);
        // Reset passes defaultServerUrl through the server-change callback, and the button label
        // updates to its ServerConfig::label.
        QTRY_COMPARE(f.serverChanges, QStringList { defaultServerUrl() });
        QVERIFY(server->text().contains(ServerConfig::label(defaultServerUrl())));
    }
};

KESTROLAN_TEST_MAIN(ConnectScreenTest)
#include "connect_screen_test.moc"
