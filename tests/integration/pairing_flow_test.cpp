/*
 * Drives the client through pairing against a freshly started simulator, clicking named widgets as
 * a person would and checking which screen the client settles on. One data-driven case pairs each
 * kind of device from the setup screen and expects a device token afterward. The other follows one
 * location terminal through its whole life: choosing the server through its dialog, pairing,
 * renaming through the password-guarded settings, and disconnecting. Each case builds its own
 * Simulator and ClientDevice.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "forklift_app.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "root.h"
#include "screens/pairing/device_settings.h"
#include "server/server_config.h"
#include "support/await.h"
#include "test_runner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

using Device = ClientDevice;

} // namespace

class PairingFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the role button to click, an optional choice of what the device is, and the
    // objectName of the screen the client must reach once setup is saved.
    void pairsEveryKindOfDevice_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("screen");
        QTest::newRow("location") << "roleLocation"
                                  << "choice_loc-blanking-line"
                                  << "locationScreen";
        // The demo plant's forklifts need a signed-in driver first.
        QTest::newRow("forklift") << "roleForklift"
                                  << "choice_fl-02"
                                  << "operatorLoginScreen";
        // The board row has no choice, so the test body clicks nothing between the role and
        // setupSave.
        QTest::newRow("board") << "roleBoard" << QString() << "boardScreen";
    }

    void pairsEveryKindOfDevice()
    {
        QFETCH(QString, role);
        QFETCH(QString, choice);
        QFETCH(QString, screen);
        Simulator sim;
        // An empty address means the simulator did not come up, and every later step would only
        // time out.
        QVERIFY2(!sim.address().isEmpty(), "the simulator did not start");
        Device device;
        QTRY_COMPARE(device.screen(), QStringLiteral("connectScreen"));
        // Points the session at the simulator directly; pairRenameAndDisconnect is the case that
        // goes through the server dialog instead.
        device.root().session()._serverChanged(sim.address());
        device.continueWith(sim);
        QTRY_COMPARE(device.topPage()->objectName(), QStringLiteral("setupScreen"));
        device.click(role);
        // The board row's empty choice is skipped here.
        if (!choice.isEmpty())
            device.click(choice);
        device.click(QStringLiteral("setupSave"));
        QTRY_COMPARE(device.screen(), screen);
        // Reaching the screen is not enough: pairing must also have left a device token.
        QVERIFY(device.token());
    }

    void pairRenameAndDisconnect()
    {
        Simulator sim;
        QVERIFY2(!sim.address().isEmpty(), "the simulator did not start");
        Device device;
        QTRY_COMPARE(device.screen(), QStringLiteral("connectScreen"));

        // The on-premise server is chosen first, and checked before it is taken.
        device.click(QStringLiteral("serverButton"));
        QTRY_VERIFY(device.find(QStringLiteral("serverDialog")));
        device.type(QStringLiteral("serverAddressField"), sim.address());
        device.click(QStringLiteral("serverSave"));
        // The base URL changes only once the address is accepted, so the test polls for it instead
        // of reading it straight after the click.
        QTRY_COMPARE(device.root().session().api().baseUrl(), sim.address());
        // The server button shows the label that ServerConfig::label derives from the address.
        QVERIFY(device.find<QToolButton>(QStringLiteral("serverButton"))
                    ->text()
                    .contains(ServerConfig::label(sim.address())));

        device.continueWith(sim);
        QTRY_COMPARE(device.topPage()->objectName(), QStringLiteral("setupScreen"));
        device.click(QStringLiteral("choice_loc-press-line-1"));
        device.click(QStringLiteral("setupSave"));

        QTRY_COMPARE(device.screen(), QStringLiteral("locationScreen"));
        // The top page being the root itself means no setup page or dialog is still stacked above
        // the location screen.
        QCOMPARE(device.topPage(), &device.root());
        QVERIFY(device.token());
        // The chosen server is stored under server_url; the disconnect below checks that it
        // survives.
        QCOMPARE(
            device.preferences().text(QStringLiteral("server_url")), std::optional(sim.address()));
        QCOMPARE(device.root().session().me()->name, QStringLiteral("Windows PC"));
        QCOMPARE(device.root().session().me()->locationId,
            std::optional(QStringLiteral("loc-press-line-1")));

        // Renaming through the password-guarded settings keeps the token.
        const QString paired = *device.token();
        // The settings flow is started before its password dialog is answered, and is only awaited
        // after setupSave, so the test can drive the dialogs while the call is pending.
        auto renaming = device.root()._settings();
        QTRY_VERIFY(device.find(QStringLiteral("passwordDialog")));
        device.type(
            QStringLiteral("settingsPasswordField"), sim.value(QStringLiteral("device-password")));
        device.click(QStringLiteral("settingsOpen"));
        QTRY_COMPARE(device.topPage()->objectName(), QStringLiteral("setupScreen"));
        // The name field opens with the name from pairing, which the type call below replaces.
        QCOMPARE(device.find<QLineEdit>(QStringLiteral("deviceNameField"))->text(),
            QStringLiteral("Windows PC"));
        device.type(QStringLiteral("deviceNameField"), QStringLiteral("Press 1 tablet"));
        device.click(QStringLiteral("setupSave"));
        QVERIFY(await(std::move(renaming)).ok());
        QCOMPARE(device.root().session().me()->name, QStringLiteral("Press 1 tablet"));
        // Renaming must not re-pair: the token is the one saved before the settings were opened.
        QCOMPARE(device.token(), std::optional(paired));
        QCOMPARE(device.topPage(), &device.root());
        auto* notice = device.find<QLabel>(QStringLiteral("notice"));
        QVERIFY(notice);
        // The notice shows the localized settingsSaved text.
        QCOMPARE(notice->text(), texts().settingsSaved());

        // Disconnecting forgets the device but not its server.
        auto disconnecting = device.root()._settings();
        QTRY_VERIFY(device.find(QStringLiteral("passwordDialog")));
        device.type(
            QStringLiteral("settingsPasswordField"), sim.value(QStringLiteral("device-password")));
        device.click(QStringLiteral("settingsOpen"));
        QTRY_COMPARE(device.topPage()->objectName(), QStringLiteral("setupScreen"));
        device.click(QStringLiteral("setupDisconnect"));
        QTRY_VERIFY(device.find(QStringLiteral("disconnectConfirm")));
        device.click(QStringLiteral("disconnectConfirm"));
        QVERIFY(await(std::move(disconnecting)).ok());
        QTRY_COMPARE(device.screen(), QStringLiteral("connectScreen"));
        // The token is gone, so the next start pairs anew.
        QCOMPARE(device.token(), std::nullopt);
        // The server address is still stored, so pairing again goes to the same server.
        QCOMPARE(
            device.preferences().text(QStringLiteral("server_url")), std::optional(sim.address()));
    }
};

KESTROLAN_TEST_MAIN(PairingFlowTest)
#include "pairing_flow_test.moc"
