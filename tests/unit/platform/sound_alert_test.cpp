#include "platform/alert.h"
#include "test_runner.h"

#include <QFile>
#include <QTest>

namespace kestrolan {

namespace {

QStringList warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("kestrolan.ui"))
        warnings << message;
}

bool multimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

} // namespace

class SoundAlertTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Multimedia and the sound server's client weigh 2.3 MB resident: a terminal that never
    // chimes must not carry them.
    void theSoundLibraryLoadsOnTheFirstChime()
    {
        QVERIFY(!multimediaMapped());
        SoundAlert alert;
        QVERIFY(!multimediaMapped());
        alert.play();
        QVERIFY(multimediaMapped());
    }

    // A chime that is missing from the build would leave a driver with the silent system beep.
    void theChimeIsBundled()
    {
        QFile chime(QStringLiteral(":/assets/sounds/offer_chime.wav"));
        QVERIFY(chime.open(QIODevice::ReadOnly));
        const QByteArray head = chime.read(12);
        QVERIFY(head.startsWith("RIFF"));
        QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
    }

    void aChimeThatCannotBePlayedIsLoggedAndSkipped()
    {
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        {
            SoundAlert alert(QUrl(QStringLiteral("qrc:/assets/sounds/no_such_sound.wav")));
            alert.play();
            QTRY_VERIFY(!warnings.isEmpty());
            alert.play();
        }
        qInstallMessageHandler(previous);
        QCOMPARE(warnings.size(), 2);
        QVERIFY(warnings.first().contains(QStringLiteral("could not be loaded")));
        QVERIFY(warnings.last().contains(QStringLiteral("skipped")));
    }
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::SoundAlertTest)
#include "sound_alert_test.moc"
