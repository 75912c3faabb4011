/*
 * Tests SingleInstance, which guards a lock file at path plus ".lock" and listens on a local
 * socket at path plus ".socket". A later instance with the same path that finds the lock held
 * connects to the socket; the first instance answers from its event loop and emits raiseRequested,
 * and the later one gets anotherRuns. When the holder keeps the lock but does not answer, the
 * later instance waits, takes over as first if the lock is freed, or else returns hungCopyStays,
 * logging warnings either way. With no usable place for the lock, claim returns unguarded. Later
 * instances run on a separate thread so that this thread's event loop stays free to answer.
 */
#include "desktop/single_instance.h"
#include "test_runner.h"

#include <QLocalServer>
#include <QLockFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace kestrolan {

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laterInstanceWithTheSameKeyRaisesTheFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kestrolan"));
        SingleInstance first(path);
        QCOMPARE(first.claim(), SingleInstance::Claim::first);
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        // The later copy waits synchronously, as it does before it has a window; the first one
        // answers from this thread's event loop.
        std::future<SingleInstance::Claim> later = std::async(std::launch::async, [path] {
            SingleInstance instance(path);
            return instance.claim();
        });
        // QTRY_VERIFY keeps this thread's event loop running while it polls; blocking in get()
        // here would stop the loop the first instance answers from.
        QTRY_VERIFY(later.wait_for(0s) == std::future_status::ready);
        QCOMPARE(later.get(), SingleInstance::Claim::anotherRuns);
        QCOMPARE(raised.size(), 1);
    }

    void laterInstanceWaitsForAHolderThatCannotAnswer_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("holderEnds");
        QTest::addColumn<bool>("takesOver");
        QTest::addColumn<QString>("warning");
        QTest::newRow("holder hung, then ended") << true << true << true << "takes over";
        QTest::newRow("holder hung for good") << true << false << false << "neither answers";
        QTest::newRow("holder without a socket, then ended")
            << false << true << true << "takes over";
    }

    void laterInstanceWaitsForAHolderThatCannotAnswer()
    {
        QFETCH(bool, listening);
        QFETCH(bool, holderEnds);
        QFETCH(bool, takesOver);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kestrolan"));
        // Holding the lock directly imitates a running first copy without any SingleInstance to
        // answer.
        QLockFile held(path + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        // Nothing serves this socket while the later instance waits: it accepts the connection
        // and never answers, like a first copy that hangs.
        QLocalServer hung;
        // Without listening, there is no socket at all, like a holder that never opened one.
        if (listening)
            QVERIFY(hung.listen(path + QStringLiteral(".socket")));

        // Every row logs the "did not answer" warning, plus the row's own warning for how the wait
        // ended.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not answer")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        std::future<SingleInstance::Claim> later = std::async(std::launch::async, [path] {
            SingleInstance instance(path, 1500ms);
            return instance.claim();
        });
        if (holderEnds) {
            // As the hung copy's watchdog ends it, after the later copy has started waiting.
            std::this_thread::sleep_for(2500ms);
            held.unlock();
        }
        QCOMPARE(later.get(),
            takesOver ? SingleInstance::Claim::first : SingleInstance::Claim::hungCopyStays);
    }

    void withoutAPlaceForTheLockGoesOnUnguarded_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no runtime folder") << QString() << "No runtime folder";
        QTest::newRow("folder missing") << "missing/kestrolan"
                                        << "cannot be made";
    }

    void withoutAPlaceForTheLockGoesOnUnguarded()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        // An empty path stands for having no runtime folder; otherwise the path points into a
        // folder that does not exist.
        SingleInstance instance(relativePath.isEmpty() ? QString() : dir.filePath(relativePath));
        QCOMPARE(instance.claim(), SingleInstance::Claim::unguarded);
    }
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::SingleInstanceTest)
#include "single_instance_test.moc"
