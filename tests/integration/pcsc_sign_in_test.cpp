/*
 * Signs a forklift driver in through the real PC/SC card source, against a PcscStack that the
 * tests steer with commands such as plug, present, refuse, vanish, stop, start, freeze and thaw
 * through m_stack->run. The card source logs from its own thread, so a Qt message handler copies
 * each line of the kestrolan.cards category into cardLog under a mutex, and the tests wait on
 * those lines to learn what the source saw. The simulator's request log shows which card numbers
 * reached the sign-in endpoint. initTestCase sets up the stack and the handler once, init resets
 * the reader before each test, and each test builds its own Truck.
 */
#include "cards/pcsc_card_source.h"
#include "integration/support/client_device.h"
#include "integration/support/pcsc_stack.h"
#include "integration/support/simulator.h"
#include "test_runner.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using namespace kestrolan;
using namespace kestrolan::test;

namespace {

// What the card source said; it speaks from its own thread.
std::mutex logMutex;
// Lines of the kestrolan.cards category; cleared in init so that each test sees only its own, and
// touched only under logMutex.
QStringList cardLog;
// The handler that was in place before keepCardLines, restored in cleanupTestCase.
QtMessageHandler previousHandler = nullptr;

// Runs on whichever thread logs; the category pointer may be null, so it is checked before the
// comparison.
void keepCardLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "kestrolan.cards") == 0) {
        const std::lock_guard lock(logMutex);
        cardLog.append(text);
    }
    // Every message, card lines included, goes on to the earlier handler so the usual output is
    // kept.
    previousHandler(type, context, text);
}

// Matches a fragment anywhere in any kept line, so callers pass part of a warning such as "could
// not be read".
bool logged(const QString& part)
{
    const std::lock_guard lock(logMutex);
    return std::any_of(
        cardLog.begin(), cardLog.end(), [&](const QString& line) { return line.contains(part); });
}

// The card numbers of the sign-in requests the simulator received.
QStringList cardsSent(const Simulator& sim)
{
    // The log is a JSON object with a requests array; at() throws if a field is missing, which
    // fails the test.
    const auto log = nlohmann::json::parse(sim.read(QStringLiteral("requests")).toStdString());
    QStringList cards;
    for (const auto& request : log.at("requests")) {
        // Only sign-in requests count; other calls the truck makes are ignored.
        if (request.at("path").get<std::string>().ends_with("/operator/login")) {
            // Each request's body is itself a JSON string and is parsed a second time.
            const auto body = nlohmann::json::parse(request.at("body").get<std::string>());
            // A body without cardNo adds an empty string, so such a request still counts as one
            // sent.
            cards.append(QString::fromStdString(body.value("cardNo", std::string())));
        }
    }
    return cards;
}

// A truck that needs a driver, on its sign-in screen, with the real PC/SC card source.
struct Truck {
    // Declared before device on purpose: members are built in declaration order, and device's
    // initializer reads sim.address() and pairs through sim.
    Simulator sim;
    // Paired through the API as forklift fl-01, so the device starts already paired and heads for
    // the sign-in screen.
    ClientDevice device { sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-01") };

    Truck()
    {
        // Set before start() so that start builds the real PC/SC source.
        device.makeCardSource = []() { return std::make_unique<PcscCardSource>(); };
        device.start();
    }

    // False when done has not held within 30 seconds.
    bool waitFor(const std::function<bool()>& done)
    {
        // The reader answers in real time; the truck's own clock barely moves meanwhile.
        return device.runUntil(done, 30s, 50ms);
    }
    bool signingIn() const { return device.screen() == QLatin1String("operatorLoginScreen"); }
    bool signedIn() const { return device.screen() == QLatin1String("forkliftScreen"); }
    QString noticeText() const
    {
        auto* notice = device.find<QLabel>(QStringLiteral("notice"));
        // A hidden notice reads as empty, so an empty result means nothing is shown to the driver.
        return notice && notice->isVisible() ? notice->text() : QString();
    }
    // Only meaningful once signedIn() holds; the label is looked up without a null check.
    QString driver() const { return device.find<QLabel>(QStringLiteral("operatorName"))->text(); }
};

} // namespace

class PcscSignInTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips every test of the class.
        if (!PcscStack::installed())
            QSKIP("pcscd is not installed (scripts/install-deps installs it)");
        m_stack = std::make_unique<PcscStack>();
        previousHandler = qInstallMessageHandler(keepCardLines);
        // The reader is plugged once for the whole class; init does not plug it again.
        QVERIFY(m_stack->run(QStringLiteral("plug")));
    }

    void init()
    {
        // Every test begins with no card on the reader and a running service, even after a test
        // that stopped or froze it.
        QVERIFY(m_stack->run(QStringLiteral("remove")));
        QVERIFY(m_stack->run(QStringLiteral("start")));
        const std::lock_guard lock(logMutex);
        cardLog.clear();
    }

    void cleanupTestCase()
    {
        m_stack.reset();
        if (previousHandler)
            qInstallMessageHandler(previousHandler);
    }

    // uid is what the reader reports, cardNo the number the client must send for it, and driver
    // the name the simulator gives back.
    void aCardOnTheReaderSignsTheDriverIn_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("driver");
        QTest::newRow("4-byte identifier") << "04A22B7C"
                                           << "2083234308" << QString::fromUtf8("Ayşe Demir");
        QTest::newRow("7-byte identifier")
            << "04112233445566"
            << "28804199028494596" << QString::fromUtf8("Kemal Aydın");
    }
    void aCardOnTheReaderSignsTheDriverIn()
    {
        QFETCH(QString, uid);
        QFETCH(QString, cardNo);
        QFETCH(QString, driver);
        Truck truck;
        QVERIFY(truck.waitFor([&] { return truck.signingIn(); }));
        QVERIFY(m_stack->run(QStringLiteral("present ") + uid));
        // On failure the daemon's log is printed to show what the service saw.
        QVERIFY2(truck.waitFor([&] { return truck.signedIn(); }), qPrintable(m_stack->daemonLog()));
        QCOMPARE(truck.driver(), driver);
        // Exactly one sign-in request with that number: no retry and no duplicate.
        QCOMPARE(cardsSent(truck.sim), QStringList { cardNo });
    }

    // Each row is a reader command that yields no card number and a fragment of the warning the
    // card source must log for it.
    void aCardWithoutANumberDoesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("warning");
        QTest::newRow("error status") << "refuse 6A81"
                                      << "gave no identifier: status 6A81";
        QTest::newRow("taken away mid-read") << "vanish"
                                             << "could not be read";
    }
    void aCardWithoutANumberDoesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, warning);
        Truck truck;
        QVERIFY(truck.waitFor([&] { return truck.signingIn(); }));
        QVERIFY(m_stack->run(command));
        // The warning is the only sign the failed read was noticed; the checks below show nothing
        // else changed.
        QVERIFY2(truck.waitFor([&] { return logged(warning); }), qPrintable(m_stack->daemonLog()));
        QVERIFY(truck.signingIn());
        QVERIFY(truck.noticeText().isEmpty());
        QVERIFY(truck.device.find<QLineEdit>(QStringLiteral("cardNoField"))->text().isEmpty());
        QVERIFY(cardsSent(truck.sim).isEmpty());

        // The next card is read as ever.
        QVERIFY(m_stack->run(QStringLiteral("present 04A22B7C")));
        QVERIFY(truck.waitFor([&] { return truck.signedIn(); }));
        // Only the good card reached the server; the failed read sent nothing.
        QCOMPARE(cardsSent(truck.sim), QStringList { QStringLiteral("2083234308") });
    }

    // true stops the service before the truck exists; false lets the truck find a reader first and
    // stops the service afterwards.
    void aServiceThatComesLaterIsPickedUp_data()
    {
        QTest::addColumn<bool>("startsLater");
        QTest::newRow("none at the start") << true;
        QTest::newRow("stopped while watching") << false;
    }
    void aServiceThatComesLaterIsPickedUp()
    {
        QFETCH(bool, startsLater);
        if (startsLater)
            QVERIFY(m_stack->run(QStringLiteral("stop")));
        Truck truck;
        QVERIFY(truck.waitFor([&] { return truck.signingIn(); }));
        if (startsLater) {
            QVERIFY(truck.waitFor([&] { return logged(QStringLiteral("No PC/SC service")); }));
        } else {
            QVERIFY(truck.waitFor([&] { return logged(QStringLiteral("Card reader found")); }));
            QVERIFY(m_stack->run(QStringLiteral("stop")));
            QVERIFY(truck.waitFor([&] { return logged(QStringLiteral("went away")); }));
        }
        // Losing or lacking the service shows nothing to the driver.
        QVERIFY(truck.signingIn());
        QVERIFY(truck.noticeText().isEmpty());

        // Its readers come with it.
        QVERIFY(m_stack->run(QStringLiteral("start")));
        QVERIFY(m_stack->run(QStringLiteral("present 04A22B7C")));
        QVERIFY2(truck.waitFor([&] { return truck.signedIn(); }), qPrintable(m_stack->daemonLog()));
        QCOMPARE(truck.driver(), QString::fromUtf8("Ayşe Demir"));
    }

    // The window's end waits for nothing that the service must answer: a reader thread held by
    // a silent service is left behind.
    void aSilentServiceNeverHoldsTheEnd_data()
    {
        QTest::addColumn<bool>("silentFromTheStart");
        QTest::newRow("silent before the first word") << true;
        QTest::newRow("silent while watching") << false;
    }
    // The device is held in a unique_ptr rather than a Truck so its destruction can be timed at a
    // chosen moment.
    void aSilentServiceNeverHoldsTheEnd()
    {
        QFETCH(bool, silentFromTheStart);
        // Frozen before the device exists, so the first call to the service already gets no
        // answer.
        if (silentFromTheStart)
            QVERIFY(m_stack->run(QStringLiteral("freeze")));
        Simulator sim;
        auto device = std::make_unique<ClientDevice>(
            sim.address(), pairThroughApi(sim, DeviceKind::forklift, "fl-01"));
        device->makeCardSource = []() { return std::make_unique<PcscCardSource>(); };
        device->start();
        QVERIFY(device->runUntil(
            [&] { return device->screen() == QLatin1String("operatorLoginScreen"); }, 30s, 50ms));
        if (!silentFromTheStart) {
            QVERIFY(device->runUntil(
                [&] { return logged(QStringLiteral("Card reader found")); }, 30s, 50ms));
            QVERIFY(m_stack->run(QStringLiteral("freeze")));
        }
        // Past the longest wait for a change: the reader thread is inside a call the service
        // never answers.
        QTest::qWait(2500);

        QElapsedTimer closing;
        closing.start();
        // Destroying the device is what is timed; it must finish within two seconds although the
        // reader thread is stuck.
        device.reset();
        QVERIFY2(closing.elapsed() <= 2000, qPrintable(QString::number(closing.elapsed())));
        // The log line confirms the thread was abandoned rather than joined.
        QVERIFY(logged(QStringLiteral("its reader thread is left behind")));
        // The thread left behind ends by itself once the service answers again.
        QVERIFY(m_stack->run(QStringLiteral("thaw")));
    }

private:
    // Created in initTestCase and released in cleanupTestCase.
    std::unique_ptr<PcscStack> m_stack;
};

KESTROLAN_TEST_MAIN(PcscSignInTest)
#include "pcsc_sign_in_test.moc"
