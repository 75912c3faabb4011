#include "platform/sound_player.h"
#include "test_runner.h"

#include <QRegularExpression>
#include <QSoundEffect>
#include <QTest>
#include <QUrl>

namespace kestrolan {

class SoundPlayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBoardsSoundsAreBundledAndReadable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("new call") << "sounds/new_call.wav";
        QTest::newRow("late calls") << "sounds/late.wav";
    }
    void theBoardsSoundsAreBundledAndReadable()
    {
        QFETCH(QString, file);
        QSoundEffect effect;
        effect.setSource(QUrl(QStringLiteral("qrc:/assets/") + file));
        QTRY_COMPARE(effect.status(), QSoundEffect::Ready);
    }

    void aSoundThatCannotBePlayedIsLoggedAndSkipped()
    {
        EffectSoundPlayer player;
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^board sound failed: sounds/missing\\.wav")));
        player.play(QStringLiteral("sounds/missing.wav"));
        QTest::qWait(200);
        // Known to fail now: skipped at once, with one warning more.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^board sound failed: sounds/missing\\.wav")));
        player.play(QStringLiteral("sounds/missing.wav"));
        player.play(QStringLiteral("sounds/new_call.wav"));
        // Qt Multimedia's sample cache deadlocks at exit with its loader thread when a sample
        // still loads then: the test ends once the shared sample is ready.
        QSoundEffect sameSample;
        sameSample.setSource(QUrl(QStringLiteral("qrc:/assets/sounds/new_call.wav")));
        QTRY_COMPARE(sameSample.status(), QSoundEffect::Ready);
    }
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::SoundPlayerTest)
#include "sound_player_test.moc"
