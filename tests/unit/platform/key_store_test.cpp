/*
 * Saves, reloads, replaces and clears a session token through the system key store, and is skipped
 * when no session bus is present. Clearing first makes a token left over from an earlier run
 * harmless. Saving twice shows that the second token replaces the first. The final clear shows
 * that clearing an empty store still succeeds.
 */
#include "errors/errors.h"
#include "platform/key_store.h"
#include "session/session.h"
#include "support/await.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;

// Runs against the system's Secret Service; the test command provides a private, unlocked one.
class KeyStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tokenRoundTripsThroughTheSystemStore()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No session bus: run through scripts/test");
        KeychainStore store;
        Session session(store);

        QVERIFY(await(session.clear()).ok());
        QCOMPARE(*await(session.load()).value, std::optional<QString>());
        QVERIFY(await(session.save(QStringLiteral("tok-1"))).ok());
        QVERIFY(await(session.save(QStringLiteral("tok-2"))).ok());
        QCOMPARE(*await(session.load()).value, std::optional<QString>(QStringLiteral("tok-2")));
        QVERIFY(await(session.clear()).ok());
        QCOMPARE(*await(session.load()).value, std::optional<QString>());
        QVERIFY(await(session.clear()).ok());
    }
};

KESTROLAN_TEST_GUILESS_MAIN(KeyStoreTest)
#include "key_store_test.moc"
