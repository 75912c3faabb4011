/*
 * Tests the server address dialog end to end, against a scripted loopback HTTP server. Each test
 * builds a Fixture that holds a temporary install directory, in-memory preferences, a ServerConfig
 * over both, the server and a shown host window. The test opens the dialog with open(), drives its
 * widgets by object name with simulated keys and clicks, then collects the outcome with result().
 * The checks cover the address the dialog returns, what it writes under the server_url preference,
 * which health requests reach the server, and which localized error text it shows. result() moves
 * the task that open() stored, so each open() is followed by exactly one result().
 */
#include "l10n/app_localizations.h"
#include "platform/preferences.h"
#include "screens/pairing/server_dialog.h"
#include "server/server_config.h"
#include "support/await.h"
#include "support/scripted_http_server.h"
#include "test_runner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// Preference key under which the tests expect an accepted address to be stored, and to be absent
// after a refusal or a cancel.
const QString serverUrl = QStringLiteral("server_url");

// Builds the health check's answer. Status 200 and a JSON content type are the defaults, so the
// usual case passes only a body, and refusals pass a status such as 404 or a type such as
// text/html.
ScriptedReply health(
    const QByteArray& body, int status = 200, const QByteArray& type = "application/json")
{
    ScriptedReply reply;
    reply.status = status;
    reply.contentType = type;
    reply.body = body;
    return reply;
}

// A window to open the dialog over, the stores it writes, and a loopback server to check.
struct Fixture {
    // Install path handed to ServerConfig, where the reset test writes server.txt. It is declared
    // before config because members are built in declaration order and config reads both it and
    // preferences.
    QTemporaryDir installDir;
    MemoryPreferences preferences;
    ServerConfig config { preferences, installDir.path() };
    ScriptedHttpServer server;
    QWidget window;
    // Holds the dialog's running task between open() and result(). It is empty until open(), and
    // emplace replaces any earlier task, which is how one fixture opens the dialog twice.
    std::optional<QCoro::Task<std::optional<QString>>> task;

    Fixture()
    {
        // The host is shown so that focus and visibility checks on the dialog's widgets see a real
        // on-screen window.
        window.resize(900, 700);
        window.show();
    }

    void open(const QString& address, std::chrono::milliseconds limit = 2s)
    {
        // The limit bounds the health check. Most tests keep the 2 s default, and the refusal test
        // shortens it so its silent reply times out quickly.
        task.emplace(showServerDialog(&window, address, config, limit));
    }
    std::optional<QString> result()
    {
        // Runs the event loop until the dialog's task ends.
        const auto outcome = await(std::move(*task));
        // The closed dialog goes for good before the next one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A task that ended in an exception reads as nullopt here, the same as a cancel.
        return outcome.ok() ? *outcome.value : std::nullopt;
    }
    // findChild searches recursively, so widgets of the dialog opened over the window are found by
    // their object names.
    template <typename T = QWidget> T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }
    QLineEdit* field() const { return find<QLineEdit>(QStringLiteral("serverAddressField")); }
    QLabel* error() const { return find<QLabel>(QStringLiteral("serverError")); }
    // Clearing first makes the typed text replace a prefilled address instead of being appended to
    // it.
    void type(const QString& text)
    {
        field()->clear();
        QTest::keyClicks(field(), text);
    }
    void click(const QString& name) { QTest::mouseClick(find(name), Qt::LeftButton); }
};

} // namespace

class ServerDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only the default address opens as an empty field with a placeholder and keyboard focus; any
    // other address appears exactly as given. The second open on the same fixture depends on
    // result() having deleted the first dialog, so find() does not reach the old widgets.
    void fieldOpensEmptyOnlyForTheDefault()
    {
        Fixture f;
        f.open(defaultServerUrl());
        QCOMPARE(f.window.focusWidget(), f.field());
        QVERIFY(f.field()->text().isEmpty());
        QVERIFY(!f.field()->placeholderText().isEmpty());
        f.click(QStringLiteral("serverCancel"));
        QCOMPARE(f.result(), std::nullopt);

        f.open(QStringLiteral("https://forklift.plant.example:8443/api"));
        QCOMPARE(f.field()->text(), QStringLiteral("https://forklift.plant.example:8443/api"));
        f.click(QStringLiteral("serverCancel"));
        QCOMPARE(f.result(), std::nullopt);
    }

    // Typing base + "/api//" and pressing Return stores and returns base + "/api": trailing
    // slashes are trimmed. The single request the server sees targets "/api/health", the kept path
    // with /health appended.
    void acceptedAddressIsStoredAndReturned()
    {
        Fixture f;
        f.server.enqueue(health(R"({"service":"kestrolan","version":"1"})"));
        f.open(defaultServerUrl());
        f.type(f.server.baseUrl() + QStringLiteral("/api//"));
        QTest::keyClick(f.field(), Qt::Key_Return);
        const QString expected = f.server.baseUrl() + QStringLiteral("/api");
        QCOMPARE(f.result(), std::optional(expected));
        QCOMPARE(f.preferences.text(serverUrl), std::optional(expected));
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests()[0].target, QByteArray("/api/health"));
    }

    // Typed without a scheme, an address is checked and kept as https: the plain-http server
    // behind it, which would pass the check over http, cannot answer a TLS greeting.
    void addressWithoutASchemeIsCheckedOverHttps()
    {
        Fixture f;
        f.server.enqueue(health(R"({"service":"kestrolan"})"));
        f.open(defaultServerUrl());
        f.type(f.server.baseUrl().mid(QStringLiteral("http://").size()));
        QTest::keyClick(f.field(), Qt::Key_Return);
        QTRY_COMPARE(f.error()->text(), texts().serverUnreachable());
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(f.preferences.text(serverUrl), std::nullopt);
        f.click(QStringLiteral("serverCancel"));
        QCOMPARE(f.result(), std::nullopt);
    }

    // Each row pairs a scripted reply with the expected message. A service name that differs only
    // in case, the right body with status 404, and an HTML page all count as another service. A
    // reply that never comes counts as unreachable.
    void refusedAddressShowsItsProblem_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("another service")
            << health(R"({"service":"Kestrolan"})") << texts().serverNotKestrolan();
        QTest::newRow("404") << health(R"({"service":"kestrolan"})", 404)
                             << texts().serverNotKestrolan();
        QTest::newRow("HTML") << health("<html><body>kestrolan</body></html>", 200, "text/html")
                              << texts().serverNotKestrolan();
        ScriptedReply silent;
        silent.silent = true;
        QTest::newRow("time-out") << silent << texts().serverUnreachable();
    }

    // Save is disabled while the check runs and enabled again once the error shows. The typed text
    // stays in the field, and nothing reaches server_url, neither on refusal nor after Cancel.
    void refusedAddressShowsItsProblem()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        Fixture f;
        f.server.enqueue(reply);
        f.open(defaultServerUrl(), 300ms);
        f.type(f.server.baseUrl());
        f.click(QStringLiteral("serverSave"));
        QVERIFY(!f.find(QStringLiteral("serverSave"))->isEnabled());
        QTRY_COMPARE(f.error()->text(), message);
        QVERIFY(f.error()->isVisible());
        QVERIFY(f.find(QStringLiteral("serverSave"))->isEnabled());
        QCOMPARE(f.field()->text(), f.server.baseUrl());
        QCOMPARE(f.preferences.text(serverUrl), std::nullopt);
        f.click(QStringLiteral("serverCancel"));
        QCOMPARE(f.result(), std::nullopt);
        QCOMPARE(f.preferences.text(serverUrl), std::nullopt);
    }

    // The .invalid top-level domain is reserved and never resolves. The wait is raised to 10 s
    // because a failing name lookup may take longer than QTRY_COMPARE's default 5 s.
    void unresolvableHostIsUnreachable()
    {
        Fixture f;
        f.open(defaultServerUrl());
        f.type(QStringLiteral("http://kestrolan.invalid"));
        f.click(QStringLiteral("serverSave"));
        QTRY_COMPARE_WITH_TIMEOUT(f.error()->text(), texts().serverUnreachable(), 10000);
        f.click(QStringLiteral("serverCancel"));
        QCOMPARE(f.result(), std::nullopt);
    }

    // Rows cover a query, a fragment, user info and an ftp scheme. Each one must be refused from
    // the text alone.
    void unusableTextIsRefusedWithoutARequest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("query") << "plant.example/?a=1";
        QTest::newRow("fragment") << "plant.example#top";
        QTest::newRow("user") << "https://admin@plant.example";
        QTest::newRow("ftp") << "ftp://plant.example";
    }

    // The invalid message is compared right after the click, without QTRY, so it is expected
    // synchronously. Save stays enabled and no request is sent.
    void unusableTextIsRefusedWithoutARequest()
    {
        QFETCH(QString, typed);
        Fixture f;
        f.open(defaultServerUrl());
        f.type(typed);
        f.click(QStringLiteral("serverSave"));
        QCOMPARE(f.error()->text(), texts().serverInvalid());
        QVERIFY(f.find(QStringLiteral("serverSave"))->isEnabled());
        QVERIFY(f.server.requests().isEmpty());
        f.click(QStringLiteral("serverCancel"));
        QCOMPARE(f.result(), std::nullopt);
    }

    // Text made only of spaces saves and returns the default address at once, without a health
    // request, even though the dialog opened on the server's address.
    void emptyFieldStoresTheDefaultWithoutACheck()
    {
        Fixture f;
        f.open(f.server.baseUrl());
        f.type(QStringLiteral("   "));
        f.click(QStringLiteral("serverSave"));
        QCOMPARE(f.result(), std::optional(defaultServerUrl()));
        QCOMPARE(f.preferences.text(serverUrl), std::optional(defaultServerUrl()));
        QVERIFY(f.server.requests().isEmpty());
    }

    void useDefaultBringsBackTheInstalledServer()
    {
        Fixture f;
        QFile file(QDir(f.installDir.path()).filePath(QStringLiteral("server.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFonprem.plant.local:8443/\r\n");
        file.close();
        f.preferences.setText(serverUrl, QStringLiteral("https://old.plant.example"));
        f.open(QStringLiteral("https://old.plant.example"));
        f.click(QStringLiteral("serverReset"));
        QCOMPARE(f.result(), std::optional(QStringLiteral("https://onprem.plant.local:8443")));
        QCOMPARE(f.preferences.text(serverUrl), std::nullopt);
        QVERIFY(f.server.requests().isEmpty());
    }

    // A 200 ms delay before the reply's head keeps the check in flight while the four inputs are
    // confirmed disabled. Closing then yields nullopt, yet the check runs on, and its success
    // still stores the address, hence the QTRY.
    void tapOutsideClosesDuringTheCheckWhichStillStores()
    {
        Fixture f;
        ScriptedReply slow = health(R"({"service":"kestrolan"})");
        slow.headDelayMs = 200;
        f.server.enqueue(slow);
        f.open(defaultServerUrl());
        f.type(f.server.baseUrl());
        f.click(QStringLiteral("serverSave"));
        for (const char* name :
            { "serverAddressField", "serverReset", "serverCancel", "serverSave" })
            QVERIFY2(!f.find(QLatin1String(name))->isEnabled(), name);

        // Clicks at (5, 5) inside the widget named serverDialog, which closes the dialog while the
        // check is still pending.
        QTest::mouseClick(f.find(QStringLiteral("serverDialog")), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.result(), std::nullopt);
        QTRY_COMPARE(f.preferences.text(serverUrl), std::optional(f.server.baseUrl()));
    }
};

// Expands to the test's entry point. The moc include below is needed because the Q_OBJECT class
// lives in this .cpp.
KESTROLAN_TEST_MAIN(ServerDialogTest)
#include "server_dialog_test.moc"
