#pragma once

#include "api/models.h"
#include "board/board_controller.h"
#include "platform/clock.h"
#include "screens/board/board_prefs.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kestrolan {

class ApiClient;
class BoardBody;
class BoardCallList;
class BoardIcon;
class BoardFigures;
class BoardLegend;
class BoardTopBar;
class BusyIndicator;
class PlanView;
class Preferences;
class SoundPlayer;

// The wall board of the whole facility: the top bar, the day's figures and the floor plan with
// the list of open calls, side by side, stacked, or one of them alone. It shows the snapshot
// that the board's controller keeps current, announces each call just raised with a sound and
// a banner, and reminds of late calls every minute. Everything scales with the screen's size
// and the device's text size, from a tablet to a wall display.
class BoardScreen : public QWidget {
    Q_OBJECT
public:
    // `board` outlives the screen; `api` loads the plan's pictures.
    BoardScreen(DeviceMe me, BoardController& board, ApiClient& api,
        std::function<void()> onSettings, Preferences& preferences,
        std::unique_ptr<SoundPlayer> player, Clock& clock = Clock::system(),
        QWidget* parent = nullptr);
    ~BoardScreen() override;

    // The size factor s in effect.
    double uiScale() const { return m_scale; }
    BoardLayout boardLayout() const { return m_prefs.layout; }
    bool muted() const { return m_prefs.muted; }

    // A call has just been raised: a sound, unless muted, and the banner for 8 s.
    void _newCall(const Call& call);
    // Plays an asset sound, unless muted.
    void _play(const QString& file);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _loadPrefs();
    void _savePrefs();
    void toggleSound();
    void stepLayout();
    void onBoardChanged();
    void onClockTick();
    void applyScale(double s);
    void redraw();
    void showOffline(bool offline);

    DeviceMe m_me;
    std::function<void()> m_onSettings;
    Preferences& m_preferences;
    std::unique_ptr<SoundPlayer> m_player;
    Clock& m_clock;
    std::unique_ptr<Timer> m_clockTimer;
    std::unique_ptr<Timer> m_highlightTimer;
    BoardController& m_board;
    BoardPrefs m_prefs;
    std::chrono::system_clock::time_point m_now;
    std::optional<Call> m_highlight;
    // Since when the board has had no server or no live channel; none while it has both.
    std::optional<std::chrono::system_clock::time_point> m_offlineSince;
    // A channel still coming up at the start is no sign of trouble; one that went down is.
    bool m_channelWasUp = false;
    // The device's text size, as it was when the screen was made.
    double m_textFactor = 1;
    double m_scale = 1;

    QVBoxLayout* m_column;
    BoardTopBar* m_topBar;
    QWidget* m_offline;
    QLabel* m_offlineText;
    QHBoxLayout* m_offlineRow;
    BoardIcon* m_offlineIcon;
    QStackedLayout* m_pages;
    QWidget* m_waiting;
    BusyIndicator* m_busy;
    QLabel* m_error;
    QWidget* m_content;
    QVBoxLayout* m_contentColumn;
    BoardFigures* m_figures;
    PlanView* m_plan;
    BoardLegend* m_legend;
    BoardCallList* m_list;
    BoardBody* m_body;
};

} // namespace kestrolan
