/*
 * Tests the device settings flow that openDeviceSettings starts from a work screen: a password
 * prompt, then a SetupScreen, ending as saved, disconnected or with no result. The Fixture keeps
 * the flow's task in flow, which start creates and outcome awaits. Meanwhile the test drives the
 * widgets and inspects what FakeApi recorded: settings passwords, assignment updates, and requests
 * it holds back or fails. Text-size checks read MemoryPreferences to see what each save stored.
 */
#include "api/api_client.h"
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "platform/preferences.h"
#include "screens/pairing/device_settings.h"
#include "screens/pairing/setup_screen.h"
#include "support/await.h"
#include "support/fake_api.h"
#include "test_runner.h"
#include "ui/text_size.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <deque>

using namespace kestrolan;
using namespace kestrolan::test;

// Holds the password check open until the test releases it.
namespace {

// Options for a device already assigned to location l1. currentName, when present, is the device
// name the server sends back; otherwise the setup page shows the name passed to start.
SetupOptions configured(std::optional<QString> currentName)
{
    SetupOptions options;
    options.projectName = QStringLiteral("Plant");
    options.locations = { { QStringLiteral("l1"), QStringLiteral("Line 1"), false },
        { QStringLiteral("l2"), QStringLiteral("Line 2"), false } };
    options.current = Assignment { DeviceKind::location, QStringLiteral("l1") };
    options.currentName = std::move(currentName);
    return options;
}

std::exception_ptr refused(const char* code)
{
    // A 403 refusal with the given error code and an empty message, handed to FakeApi::failNext.
    return std::make_exception_ptr(ApiException(403, QLatin1String(code), QString()));
}

// A work screen at the bottom of a shell-like page stack, where the settings flow starts.
struct Fixture {
    FakeApi api;
    MemoryPreferences preferences;
    QWidget window;
    QStackedWidget* pages = new QStackedWidget(&window);
    // Added to the stack as its bottom page and passed to openDeviceSettings as the screen the
    // flow opens from.
    QWidget* workScreen = new QWidget;
    // Optional, so the task can be created in start and moved out once in outcome.
    std::optional<QCoro::Task<std::optional<SettingsResult>>> flow;

    Fixture()
    {
        api.options = configured(std::nullopt);
        pages->setObjectName(QStringLiteral("pages"));
        pages->addWidget(workScreen);
        (new QVBoxLayout(&window))->addWidget(pages);
        window.resize(900, 800);
        window.show();
    }

    void start(const QString& name = QStringLiteral("Line PC"))
    {
        // The flow runs until it waits for input; the test then drives the widgets it opened.
        flow.emplace(openDeviceSettings(workScreen, api, name, preferences));
    }
    std::optional<SettingsResult> outcome()
    {
        // Blocks until the flow finishes. A flow that ended with an exception also yields nullopt,
        // the same as one closed without a result. It can be called only once because it moves the
        // task out.
        const auto result = await(std::move(*flow));
        return result.ok() ? *result.value : std::nullopt;
    }
    template <typename T = QWidget> T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }
    QLineEdit* password() const { return find<QLineEdit>(QStringLiteral("settingsPasswordField")); }
    QLabel* error() const { return find<QLabel>(QStringLiteral("settingsPasswordError")); }
    SetupScreen* setup() const { return qobject_cast<SetupScreen*>(pages->currentWidget()); }
    void click(const QString& name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // 1234 has four characters, the least the check accepts, as shortPasswordDoesNothing shows.
    // The method waits until the setup page is current.
    void unlock(const QString& typed = QStringLiteral("1234"))
    {
        QTest::keyClicks(password(), typed);
        click(QStringLiteral("settingsOpen"));
        QTRY_VERIFY(setup());
    }
};

} // namespace

class DeviceSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortPasswordDoesNothing()
    {
        Fixture f;
        f.start();
        QCOMPARE(f.window.focusWidget(), f.password());
        // Three characters: neither the open button nor Return sends anything, no error shows and
        // open stays enabled.
        QTest::keyClicks(f.password(), QStringLiteral("123"));
        f.click(QStringLiteral("settingsOpen"));
        QTest::keyClick(f.password(), Qt::Key_Return);
        QVERIFY(f.api.settingsPasswords.isEmpty());
        QVERIFY(!f.error()->isVisible());
        QVERIFY(f.find(QStringLiteral("settingsOpen"))->isEnabled());

        QTest::keyClicks(f.password(), QStringLiteral("4"));
        f.click(QStringLiteral("settingsOpen"));
        // The fourth character makes the same click send "1234".
        QCOMPARE(f.api.settingsPasswords, QStringList { QStringLiteral("1234") });
        QTRY_VERIFY(f.setup());
        f.click(QStringLiteral("setupBack"));
        QCOMPARE(f.outcome(), std::nullopt);
    }

    void wrongPasswordShowsUnderTheFieldUntilTheNextTry()
    {
        Fixture f;
        // The next settings request is refused, and the code shows as "Wrong password." under the
        // field while the typed text is kept.
        f.api.failNext("settings", refused("DEVICE_PASSWORD_INVALID"));
        f.start();
        QTest::keyClicks(f.password(), QStringLiteral("wrong"));
        f.click(QStringLiteral("settingsOpen"));
        QTRY_COMPARE(f.error()->text(), QStringLiteral("Wrong password."));
        QVERIFY(f.error()->isVisible());
        QCOMPARE(f.password()->text(), QStringLiteral("wrong"));

        // Settings requests now stay pending until release.
        f.api.held = { QStringLiteral("settings") };
        f.password()->clear();
        QTest::keyClicks(f.password(), QStringLiteral("right"));
        QTest::keyClick(f.password(), Qt::Key_Return);
        // While the check is pending, the error is hidden, open is disabled and cancel is still
        // enabled.
        QVERIFY(!f.error()->isVisible());
        QVERIFY(!f.find(QStringLiteral("settingsOpen"))->isEnabled());
        QVERIFY(f.find(QStringLiteral("settingsCancel"))->isEnabled());
        QTest::keyClick(f.password(), Qt::Key_Return);
        // Two: the refused try and this one. The second Return sent nothing.
        QCOMPARE(f.api.settingsPasswords.size(), 2);

        f.click(QStringLiteral("settingsCancel"));
        QCOMPARE(f.outcome(), std::nullopt);
        // The answer that comes after the dialog was closed opens nothing.
        f.api.release();
        QCoreApplication::processEvents();
        QCOMPARE(f.pages->count(), 1);
    }

    void startingName_data()
    {
        QTest::addColumn<std::optional<QString>>("currentName");
        QTest::addColumn<QString>("shown");
        // With no name from the server, the name passed to start ("Line PC") is shown.
        QTest::newRow("none from the server") << std::optional<QString>() << "Line PC";
        QTest::newRow("sent by the server")
            << std::optional<QString>(QStringLiteral("Dock tablet")) << "Dock tablet";
    }

    void startingName()
    {
        QFETCH(std::optional<QString>, currentName);
        QFETCH(QString, shown);
        Fixture f;
        f.api.options = configured(currentName);
        f.start();
        f.unlock();
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("deviceNameField"))->text(), shown);
        QVERIFY(f.find(QStringLiteral("setupDisconnect"))->isVisible());
        f.click(QStringLiteral("setupBack"));
        QCOMPARE(f.outcome(), std::nullopt);
        // Going back sends no update, and the setup page is gone again.
        QVERIFY(f.api.updates.isEmpty());
        QCOMPARE(f.pages->count(), 1);
    }

    void refusedSaveStaysThenSavedCloses()
    {
        Fixture f;
        // Only the first save is refused. The page stays, and the second save sends location l2
        // with the name given to start and the password typed at unlock, its space kept.
        f.api.failNext("updateAssignment", refused("DEVICE_PASSWORD_INVALID"));
        f.start();
        f.unlock(QStringLiteral("pass word"));
        f.click(QStringLiteral("choice_l2"));
        f.click(QStringLiteral("setupSave"));
        QCOMPARE(f.api.updates.size(), 1);
        QVERIFY(f.setup());
        f.click(QStringLiteral("setupSave"));
        QCOMPARE(f.outcome(), std::optional(SettingsResult::saved));
        QCOMPARE(f.api.updates.size(), 2);
        QCOMPARE(f.api.updates[1].assignment,
            (Assignment { DeviceKind::location, QStringLiteral("l2") }));
        QCOMPARE(f.api.updates[1].name, QStringLiteral("Line PC"));
        QCOMPARE(f.api.updates[1].password, QStringLiteral("pass word"));
        QCOMPARE(f.pages->count(), 1);
    }

    // The page opens on the stored size; the size chosen is kept only with settings that the
    // server took.
    void textSizeIsKeptWithSavedSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("refusedFirst");
        // An empty stored value means no text_size preference, so the page starts on standard.
        QTest::newRow("standard to large") << QString() << QStringLiteral("large") << false;
        QTest::newRow("largest to standard")
            << QStringLiteral("largest") << QStringLiteral("standard") << false;
        QTest::newRow("a refused save keeps the old size until a save is taken")
            << QStringLiteral("large") << QStringLiteral("largest") << true;
    }

    void textSizeIsKeptWithSavedSettings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(bool, refusedFirst);
        Fixture f;
        // The preference is written only for non-empty rows, so the first row checks the default.
        if (!stored.isEmpty())
            f.preferences.setText(QStringLiteral("text_size"), stored);
        const QString before = stored.isEmpty() ? QStringLiteral("standard") : stored;
        f.start();
        f.unlock();
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("textSize_") + before)->isChecked());
        f.click(QStringLiteral("textSize_") + chosen);
        if (refusedFirst) {
            f.api.failNext("updateAssignment", refused("DEVICE_PASSWORD_INVALID"));
            f.click(QStringLiteral("setupSave"));
            QVERIFY(f.setup());
            // After the refused save, the stored size is still the one the page opened with.
            QCOMPARE(loadTextSize(f.preferences), textSizeNamed(before));
        }
        f.click(QStringLiteral("setupSave"));
        QCOMPARE(f.outcome(), std::optional(SettingsResult::saved));
        // The chosen size is stored under text_size by its name, such as "large".
        QCOMPARE(f.preferences.text(QStringLiteral("text_size")), std::optional(chosen));
    }

    void disconnectNeedsConfirmation()
    {
        Fixture f;
        f.start();
        f.unlock();
        // The first press opens a confirmation dialog, and cancel closes it with the setup page
        // still in place.
        f.click(QStringLiteral("setupDisconnect"));
        QTRY_VERIFY(f.find(QStringLiteral("disconnectDialog")));
        f.click(QStringLiteral("disconnectCancel"));
        QTRY_VERIFY(!f.find(QStringLiteral("disconnectDialog")));
        QVERIFY(f.setup());

        f.click(QStringLiteral("setupDisconnect"));
        QTRY_VERIFY(f.find(QStringLiteral("disconnectConfirm")));
        f.click(QStringLiteral("disconnectConfirm"));
        // Confirming ends the flow as disconnected without sending any update and removes the
        // setup page.
        QCOMPARE(f.outcome(), std::optional(SettingsResult::disconnected));
        QVERIFY(f.api.updates.isEmpty());
        QCOMPARE(f.pages->count(), 1);
    }
};

KESTROLAN_TEST_MAIN(DeviceSettingsTest)
#include "device_settings_test.moc"
