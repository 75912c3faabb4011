/*
 * A forklift and a station are paired through their own screens, and a driver signs in by card and
 * then by number and PIN before a call is raised. Everything in that run must stay out of both the
 * log file and the message handler's output. A LogSink writes the log file to a temporary folder,
 * while capture collects every message at every level in a shared string. Debug categories are
 * switched on, so lines that only show at debug level are searched too. After the sink is flushed
 * and gone, each secret is looked for as a whole word in both texts and named only by its label.
 */
#include "calls/calls_controller.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "platform/log_file.h"
#include "platform/log_sink.h"
#include "test_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// Everything that reached stderr's handler, at every level.
std::mutex printedMutex;
// Appended to by capture, which may run on any thread that logs, so every access holds
// printedMutex.
QString printed;

// The message type is dropped and each line is prefixed with its category, an empty one when the
// context has none.
void capture(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(printedMutex);
    printed += QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ")
        + text + QLatin1Char('\n');
}

// An unreadable file gives an empty text, which then fails the Device checks below instead of
// passing the secret checks unnoticed.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Pairs a fresh device through its own screens with the facility code and device password.
void pairOnScreen(ClientDevice& device, const Simulator& sim, const QString& role,
    const QString& choice, const QString& screen)
{
    QVERIFY(device.runUntil([&] { return device.screen() == "connectScreen"; }, 10s));
    // Points the session at the simulator before the connect screen continues, so the pairing goes
    // to it.
    device.root().session()._serverChanged(sim.address());
    device.continueWith(sim);
    // Waits for the setup page, where the role and the assignment are chosen by their buttons.
    QVERIFY(device.runUntil(
        [&] { return device.topPage()->objectName() == QLatin1String("setupScreen"); }, 10s));
    device.click(role);
    device.click(choice);
    device.click(QStringLiteral("setupSave"));
    QVERIFY(device.runUntil([&] { return device.screen() == screen; }, 10s));
}

// Searches the whole window, so that a button in a dialog over the screen is found too; only a
// shown, enabled one counts.
QAbstractButton* visibleButton(const ClientDevice& device, const QString& name)
{
    for (auto* button : device.root().window()->findChildren<QAbstractButton*>(name))
        if (button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

} // namespace

class LogSecretsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A day's worth of what a terminal does with credentials: pairing with the facility code and
    // device password, a driver signing in by card (one refused first) and by number and PIN,
    // a station raising a call. Not one of them reaches the log or stderr, at any level.
    void aWholeDayLeavesNoSecretInTheLog()
    {
        Simulator sim;
        QVERIFY2(!sim.address().isEmpty(), "the simulator did not start");
        QTemporaryDir folder;
        // The previous handler is kept so that the guard can put it back.
        const QtMessageHandler framework = qInstallMessageHandler(&capture);
        // The guard runs on every way out, including a QVERIFY that returns early, so later tests
        // get the normal rules and handler again.
        const auto restore = qScopeGuard([framework] {
            QLoggingCategory::setFilterRules(QString());
            qInstallMessageHandler(framework);
        });
        QLoggingCategory::setFilterRules(QStringLiteral("kestrolan.*.debug=true"));
        // By name: a failure must not print the secret it found.
        QList<std::pair<QString, QString>> secrets {
            { QStringLiteral("device password"), sim.value(QStringLiteral("device-password")) },
            { QStringLiteral("facility code"), sim.value(QStringLiteral("facility-code")) },
            { QStringLiteral("card number"), QStringLiteral("2083234308") },
            { QStringLiteral("refused card number"), QStringLiteral("9999999999") },
            { QStringLiteral("PIN"), QStringLiteral("4711") },
        };
        QString log;
        {
            // The sink lives only inside this block, so it has stopped writing before the file's
            // text is checked.
            LogSink sink;
            sink.writeTo(folder.path());

            ClientDevice truck;
            pairOnScreen(truck, sim, QStringLiteral("roleForklift"), QStringLiteral("choice_fl-01"),
                QStringLiteral("operatorLoginScreen"));
            QVERIFY(truck.token());
            // Tokens are known only after pairing, so they join the list here.
            secrets.append({ QStringLiteral("forklift's token"), *truck.token() });

            // The sign-in screen goes once the card is taken.
            const QPointer<QLineEdit> card = truck.find<QLineEdit>(QStringLiteral("cardNoField"));
            QVERIFY(truck.runUntil([&] { return QApplication::focusWidget() == card; }, 2s));
            for (const QString& number :
                { QStringLiteral("9999999999"), QStringLiteral("2083234308") }) {
                QTest::keyClicks(card, number);
                QTest::keyClick(card, Qt::Key_Return);
                // The refused card empties the field and the accepted one removes it; either ends
                // the wait before the next number.
                QVERIFY(truck.runUntil([&] { return !card || card->text().isEmpty(); }, 5s));
            }
            QTRY_VERIFY_WITH_TIMEOUT(truck.screen() == "forkliftScreen", 5000);
            truck.click(QStringLiteral("signOutButton"));
            QVERIFY(truck.runUntil([&] { return truck.screen() == "operatorLoginScreen"; }, 10s));
            // Switches the sign-in screen to employee number and PIN for the second sign-in.
            truck.click(QStringLiteral("switchModeButton"));
            truck.type(QStringLiteral("employeeNoField"), QStringLiteral("1001"));
            truck.type(QStringLiteral("pinField"), QStringLiteral("4711"));
            truck.click(QStringLiteral("signInButton"));
            QTRY_VERIFY_WITH_TIMEOUT(truck.screen() == "forkliftScreen", 5000);

            ClientDevice station;
            pairOnScreen(station, sim, QStringLiteral("roleLocation"),
                QStringLiteral("choice_loc-press-line-1"), QStringLiteral("locationScreen"));
            secrets.append({ QStringLiteral("station's token"), *station.token() });
            QAbstractButton* waste = nullptr;
            QTRY_VERIFY((waste = visibleButton(station, QStringLiteral("callButton_ct-waste"))));
            waste->click();
            QAbstractButton* confirm = nullptr;
            QTRY_VERIFY((confirm = visibleButton(station, QStringLiteral("confirmCallNow"))));
            confirm->click();
            // The truck seeing the station's call shows that the call's requests went through, so
            // their log lines are there to search.
            QTRY_VERIFY_WITH_TIMEOUT(
                !truck.root().session().callsController()->calls().empty(), 5000);

            // Flushed before reading, so every line written so far is in the file.
            QVERIFY(sink.flush(5s));
            log = readAll(QDir(folder.path()).filePath(LogFile::fileName()));
        }
        // The log says who the devices are and where their server is.
        QVERIFY(log.contains(QStringLiteral("Device: forklift")));
        QVERIFY(log.contains(QStringLiteral("Device: location")));
        QVERIFY(log.contains(sim.address()));
        // Held for the rest of the test, because a thread may still be logging while printed is
        // searched.
        const std::lock_guard lock(printedMutex);
        // Without debug lines, finding no secret would prove nothing, so the presence of the POST
        // lines is checked first.
        QVERIFY2(printed.contains(QStringLiteral("POST")), "debug lines were not turned on");
        for (const auto& [name, secret] : secrets) {
            QVERIFY(!secret.isEmpty());
            // Whole words only: the PIN's four digits may well be part of a port.
            const QRegularExpression word(
                QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(secret)));
            // The failure message names only the label, never the secret.
            QVERIFY2(!log.contains(word), qPrintable(QStringLiteral("the log holds the ") + name));
            QVERIFY2(!printed.contains(word), qPrintable(QStringLiteral("stderr got the ") + name));
        }
    }
};

KESTROLAN_TEST_MAIN(LogSecretsTest)
#include "log_secrets_test.moc"
