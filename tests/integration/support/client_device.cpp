/*
 * Drives the real shell in-process for integration tests. `start` builds it over the member
 * stores, one quiet keep-awake and alert object, the manual clock and a fixed random source, then
 * shows it and starts its root. Tests then find widgets by object name, type into them and click
 * them, and `runUntil` alternates short real waits with manual clock steps so that both network
 * replies and timers move on. The address-and-token constructor only seeds the stores, so its
 * tests call `start` themselves.
 */
#include "integration/support/client_device.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "cards/card_source.h"
#include "integration/support/simulator.h"
#include "screens/pairing/device_settings.h"
#include "support/await.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace kestrolan::test {

using namespace std::chrono_literals;

ClientDevice::ClientDevice()
{
    start();
    clock.advance(2s);
}

ClientDevice::ClientDevice(const QString& address, const QString& token)
{
    // Seeds the stores the shell reads in `start`, so the root's restore finds a paired device
    // there.
    m_serverConfig.save(address);
    m_keyStore.values.insert(QStringLiteral("device_token"), token);
}

ClientDevice::~ClientDevice() = default;

void ClientDevice::start()
{
    auto api = std::make_unique<ApiClient>();
    // Both timeouts are overridden only when a test set `requestLimit`; otherwise the client keeps
    // its own.
    if (requestLimit) {
        api->setHeadTimeout(*requestLimit);
        api->setBodyIdleTimeout(*requestLimit);
    }
    // m_quiet is passed twice, once for each of the keep-awake and alert interfaces it implements,
    // so every alert played shows up in `alerts()`.
    m_shell = std::make_unique<ForkliftApp>(m_locale,
        RootServices {
            std::move(api),
            m_keyStore,
            m_preferences,
            m_serverConfig,
            m_quiet,
            m_quiet,
            clock,
            m_random,
            [this](const QString& baseUrl, const QString& token) {
                // Each realtime channel shares the manual clock and the fixed random source, so
                // its timing follows `clock` rather than real time.
                return std::make_unique<Realtime>(baseUrl, token, clock, m_random);
            },
            &openDeviceSettings,
            makeCardSource,
            nullptr,
            {},
            logSink,
        });
    m_shell->resize(1280, 800);
    m_shell->show();
    // Exposed first, the root starts its restore at once, on the manual clock's present.
    if (!QTest::qWaitForWindowExposed(m_shell.get()))
        qWarning("The device's window was never exposed");
    m_shell->root().start();
}

QString ClientDevice::screen() const
{
    // Empty while the root has no screen; otherwise the object name that tests compare with names
    // such as forkliftScreen.
    return root().screen() ? root().screen()->objectName() : QString();
}

std::optional<QString> ClientDevice::token() const
{
    const auto found = m_keyStore.values.constFind(QStringLiteral("device_token"));
    // nullopt when no token was ever stored, as on a never-paired device.
    return found == m_keyStore.values.constEnd() ? std::nullopt : std::optional(*found);
}

QWidget* ClientDevice::topPage() const
{
    // Requires a QStackedWidget named pages somewhere under the shell.
    return m_shell->findChild<QStackedWidget*>(QStringLiteral("pages"))->currentWidget();
}

void ClientDevice::type(const QString& field, const QString& text) const
{
    auto* edit = find<QLineEdit>(field);
    // On failure QVERIFY2 records a failure that names the field and returns from this helper
    // only, not from the calling test.
    QVERIFY2(edit, qPrintable(field));
    // Clearing first leaves the field holding exactly `text` rather than `text` appended to what
    // was there.
    edit->clear();
    QTest::keyClicks(edit, text);
}

void ClientDevice::click(const QString& name) const
{
    QWidget* widget = find(name);
    QVERIFY2(widget, qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton);
}

void ClientDevice::continueWith(const Simulator& sim) const
{
    type(QStringLiteral("facilityCodeField"), sim.value(QStringLiteral("facility-code")));
    type(QStringLiteral("devicePasswordField"), sim.value(QStringLiteral("device-password")));
    click(QStringLiteral("connectNext"));
}

bool ClientDevice::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
    std::chrono::milliseconds step)
{
    // With a limit of 10 s and a step of 500 ms, `done` is checked 21 times in the loop (ran 0,
    // 500, … 10000), plus once after it, and each pass also waits 40 ms of real time.
    for (auto ran = 0ms; ran <= limit; ran += step) {
        // Replies and realtime frames arrive in real time; give them a moment each step.
        QTest::qWait(40);
        if (done())
            return true;
        clock.advance(step);
    }
    return done();
}

QString pairThroughApi(const Simulator& sim, DeviceKind kind, const QString& assignedId)
{
    ApiClient api;
    api.setBaseUrl(sim.address());
    // Blocks on the connect reply; a refusal aborts the whole test program through qFatal instead
    // of failing one test.
    auto pairing = await(
        api.connect(Assignment { kind, assignedId }, sim.value(QStringLiteral("facility-code")),
            assignedId, sim.value(QStringLiteral("device-password")), QStringLiteral("linux")));
    if (!pairing.ok())
        qFatal("pairing %s failed", qPrintable(assignedId));
    return *pairing.value;
}

} // namespace kestrolan::test
