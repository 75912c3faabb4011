#pragma once

#include "api/models.h"
#include "screens/board/board_layout.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QToolButton;

namespace kestrolan {

class BoardIcon;
class ElidedLabel;
class NewCallBanner;

// The board's top row: the facility's name and the device's, the banner of a call just raised,
// the offline mark, the clock and the sound, layout and settings buttons. Of the width the fixed
// items leave, the banner takes what it needs up to three fifths; the facility's name has the
// rest first and the device's name what is left after it, each cut with an ellipsis, so a long
// name never pushes the banner or the buttons off the bar.
class BoardTopBar : public QWidget {
    Q_OBJECT
public:
    explicit BoardTopBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDeviceName(const QString& name);
    // The call of the banner; none hides it.
    void setHighlight(const std::optional<Call>& call);
    void setConnected(bool connected);
    // The clock shows the hour and minute of `now`.
    void setTime(std::chrono::system_clock::time_point now);
    void setMuted(bool muted);
    void setBoardLayout(BoardLayout layout);
    void setScale(double s);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void soundPressed();
    void layoutPressed();
    void settingsPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* iconButton(const QString& name);
    void retranslate();
    void arrange();
    int barHeight() const;
    int buttonSide() const;

    ElidedLabel* m_title;
    ElidedLabel* m_device;
    NewCallBanner* m_banner;
    BoardIcon* m_offline;
    QLabel* m_clock;
    QToolButton* m_sound;
    QToolButton* m_layout;
    QToolButton* m_settings;
    std::optional<Call> m_highlight;
    std::chrono::system_clock::time_point m_now;
    bool m_muted = false;
    double m_scale = 1;
};

} // namespace kestrolan
