#pragma once

#include "api/board_data.h"
#include "screens/board/plan_scene.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace kestrolan {

class ApiClient;
class Clock;
class Timer;

// The facility's floor plan on a board. What never moves between two snapshots (backgrounds,
// image, border, shapes below; markers and names on top) is drawn once per snapshot and size
// into two cached layers; a frame then redraws only the regions that move (pulsing rings,
// running dashes), between those layers, so that its pixels are those of a full repaint. The
// dashes run at 60 frames a second (30 when there are very many), the rings step at 30 and are
// redrawn only when their step changes, each in the square its larger ring needs. With nothing
// moving, or the view hidden, the frame timer stands still.
class PlanView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds cycle { 1600 };
    static constexpr std::chrono::milliseconds frameInterval { 16 };
    // A plan whose only movement is rings ticks at their pace: a step lasts 33⅓ ms. So does a
    // plan with more running dashes than `dashesAtSixty`, where many forklifts are under way:
    // a dash costs about a microsecond a frame, and a frame of a thousand at 60 a second would
    // cost a wall board a fifth of a core.
    static constexpr std::chrono::milliseconds ringInterval { 33 };
    static constexpr int dashesAtSixty = 300;

    // `clock` times the animation: its steady reading gives the phase and its timers tick
    // the frames.
    PlanView(ApiClient& api, Clock& clock, QWidget* parent = nullptr);
    ~PlanView() override;

    // A new snapshot. The same snapshot again changes nothing and draws nothing. The first
    // snapshot starts the animation; the background image is loaded when its version changes.
    void setData(const BoardData& data);
    // The board's size factor s.
    void setUiScale(double uiScale);
    // The locations whose marker shows a late call; the same set again draws nothing.
    void setLateLocations(const QSet<QString>& locations);

    // The animation's phase t in [0, 1) that the view shows: the clock's at the last frame.
    double phase() const { return m_phase; }
    // Whether frames are being ticked: something moves and the view is shown.
    bool animating() const;
    // The snapshot laid out for the current size; none before the first snapshot or while
    // hidden.
    const PlanScene* scene() const { return m_scene ? &*m_scene : nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<> loadImage(QString version);
    double clockPhase() const;
    void frame();
    void rebuild();
    void updateTimer();

    ApiClient& m_api;
    Clock& m_clock;
    std::unique_ptr<Timer> m_frameTimer;
    std::chrono::milliseconds m_interval { 0 };
    std::optional<BoardData> m_data;
    std::optional<std::chrono::steady_clock::time_point> m_animStart;
    double m_phase = 0;
    double m_uiScale = 1;
    QSet<QString> m_late;
    std::optional<QString> m_imageVersion;
    QImage m_image;
    std::optional<PlanScene> m_scene;
    QPixmap m_base;
    QPixmap m_markers;
};

} // namespace kestrolan
