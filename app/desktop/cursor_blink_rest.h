#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace kestrolan {

// Stops the text cursor blinking once nobody has touched the terminal for a while, and lets it
// blink again at the next key, click or touch, as desktops do. It stays drawn, steady. A
// blinking cursor redraws its field twice a second for as long as a screen waits, which on an
// unattended connect screen is most of the program's idle cost.
class CursorBlinkRest final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultQuiet = std::chrono::seconds(10);

    // Watches the whole application's input; restores the blinking when destroyed.
    explicit CursorBlinkRest(
        std::chrono::milliseconds quiet = defaultQuiet, QObject* parent = nullptr);
    ~CursorBlinkRest() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer m_quiet;
    int m_flashTime;
    bool m_resting = false;
};

} // namespace kestrolan
