#include "windows_sounds.h"

#include <QFile>
#include <QUrl>

#include <memory>
#include <utility>

// mmsystem.h needs the types of windows.h before it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace kestrolan {

namespace {

// PlaySoundW plays one sound at a time for the whole process, and an asynchronous sound from
// memory reads its bytes while it plays: they are held here until the next sound or a stop ends
// it, whatever becomes of the effect that started it.
class Output {
public:
    ~Output() { stop(); }

    bool play(std::shared_ptr<const QByteArray> wave)
    {
        // The new sound cuts off the one playing, so its bytes may go once this returns.
        const bool played = PlaySoundW(reinterpret_cast<LPCWSTR>(wave->constData()), nullptr,
            SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
        m_playing = played ? std::move(wave) : nullptr;
        return played;
    }

    void stop(const QByteArray* only = nullptr)
    {
        if (!m_playing || (only && m_playing.get() != only))
            return;
        PlaySoundW(nullptr, nullptr, 0);
        m_playing = nullptr;
    }

private:
    std::shared_ptr<const QByteArray> m_playing;
};

Output& output()
{
    static Output instance;
    return instance;
}

QString pathOf(const QUrl& source)
{
    if (source.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + source.path();
    return source.toLocalFile();
}

bool isWave(const QByteArray& bytes)
{
    return bytes.size() > 44 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

class Effect final : public SoundEffect {
public:
    Effect(const QUrl& source, std::function<void()> failed)
        : m_failed(std::move(failed))
    {
        QFile file(pathOf(source));
        if (file.open(QIODevice::ReadOnly)) {
            auto bytes = std::make_shared<QByteArray>(file.readAll());
            if (isWave(*bytes))
                m_wave = std::move(bytes);
        }
        if (!m_wave)
            fail();
    }

    ~Effect() override { stop(); }

    bool failed() const override { return !m_wave; }

    void play() override
    {
        if (m_wave && !output().play(m_wave)) {
            // No audio device, or bytes Windows cannot play: later plays are skipped.
            m_wave = nullptr;
            fail();
        }
    }

    void stop() override
    {
        if (m_wave)
            output().stop(m_wave.get());
    }

private:
    void fail()
    {
        if (m_failed)
            std::exchange(m_failed, nullptr)();
    }

    std::shared_ptr<const QByteArray> m_wave;
    std::function<void()> m_failed;
};

} // namespace

std::unique_ptr<SoundEffect> WindowsSounds::load(const QUrl& source, std::function<void()> failed)
{
    return std::make_unique<Effect>(source, std::move(failed));
}

} // namespace kestrolan
