#include "platform/alert.h"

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

} // namespace

class SoundAlertTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

QTEST_MAIN(kestrolan::SoundAlertTest)
#include "sound_alert_test.moc"
