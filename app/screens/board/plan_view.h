#pragma once

#include "board/board_data.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>

namespace kestrolan {

class ApiClient;
class Clock;
class Timer;

// The facility's floor plan on a board: the plan fitted into the view, its shapes, the
// location markers and the call lines. What never moves between two snapshots (image, zones,
// walls, labels, routes, markers, still call lines) is drawn once per snapshot and size into a
// cached layer; a frame then only draws what moves (pulsing rings, running dashes) over it and
// repaints only the regions those cover. With nothing moving, the frame timer stands still.
class PlanView : public QWidget {
    Q_OBJECT
public:
    // `clock` times the animation: its steady reading gives the phase and its timers tick
    // the frames.
    PlanView(ApiClient& api, Clock& clock, QWidget* parent = nullptr);
    ~PlanView() override;

    // A new snapshot. The same snapshot again changes nothing and draws nothing. The first
    // snapshot starts the animation; the background image is loaded when its version changes.
    void setData(const BoardData& data);
    // The board's size factor s.
    void setUiScale(double uiScale);

    // The animation's phase t in [0, 1): 1600 ms a cycle.
    double phase() const;
    // Whether frames are being ticked: something moves and the view is shown.
    bool animating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadImage();
    void invalidateStatic();
    void updateTimer();
    void onFrame();

    ApiClient& m_api;
    Clock& m_clock;
    std::unique_ptr<Timer> m_frameTimer;
    std::optional<BoardData> m_data;
    std::optional<std::chrono::steady_clock::time_point> m_animStart;
    double m_uiScale = 1;
    QImage m_image;
    QString m_imageVersion;
    QPixmap m_static;
    QRegion m_lastMoving;
};

} // namespace kestrolan
