/*
 * Shows a board's plan as a widget. It keeps a PlanScene laid out for the current data, size,
 * scale, late locations and image, along with two cached pixmaps: the base and the marker layer.
 * Every change of input goes through rebuild, which drops the scene and lays it out again only
 * when there is data and the widget is visible with a non-empty size, then starts, retunes or
 * stops the frame timer. Each tick fixes the phase and marks only the running lines and changed
 * ring squares dirty. The plan image is fetched by version and triggers another rebuild once
 * decoded.
 */
#include "screens/board/plan_view.h"

#include "api/api_client.h"
#include "platform/clock.h"
#include "platform/detach.h"
#include "platform/log.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

namespace kestrolan {

PlanView::PlanView(ApiClient& api, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_api(api)
    , m_clock(clock)
    , m_frameTimer(clock.createTimer())
{
    // Every pixel is ours: a frame must not make the board behind repaint as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_frameTimer.get(), &Timer::timeout, this, &PlanView::frame);
}

PlanView::~PlanView() = default;

void PlanView::setData(const BoardData& data)
{
    if (m_data == data)
        return;
    m_data = data;
    // The start is fixed at the first data only, so later snapshots keep the animation running
    // without a jump.
    if (!m_animStart)
        m_animStart = m_clock.steadyNow();
    if (data.imageVersion != m_imageVersion) {
        m_imageVersion = data.imageVersion;
        // The old picture is dropped at once so that new data never lay out over another version's
        // image.
        m_image = {};
        if (m_imageVersion)
            detach(loadImage(*m_imageVersion), lcBoard(), "loading the plan image");
    }
    rebuild();
}

void PlanView::setUiScale(double uiScale)
{
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    rebuild();
}

void PlanView::setLateLocations(const QSet<QString>& locations)
{
    if (locations == m_late)
        return;
    m_late = locations;
    rebuild();
}

double PlanView::clockPhase() const
{
    if (!m_animStart)
        return 0;
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.steadyNow() - *m_animStart);
    // Gives a phase in [0, 1). For example, with a cycle of 2000 ms, 4500 ms elapsed leaves 500
    // ms, so the phase is 0.25.
    return double((elapsed % cycle).count()) / double(cycle.count());
}

void PlanView::frame()
{
    if (!m_scene)
        return;
    // Every paint draws the phase fixed here, so that what a frame marked dirty is what it
    // draws, however late its paint event comes.
    const int before = RingSprites::stepAt(m_phase);
    m_phase = clockPhase();
    const int after = RingSprites::stepAt(m_phase);
    QRegion dirty = m_scene->linesRegion();
    // Rings move only in steps, so their squares are marked dirty only when the step changes.
    if (after != before)
        dirty += m_scene->ringRegion(before, after);
    if (!dirty.isEmpty())
        update(dirty);
}

bool PlanView::animating() const
{
    return m_frameTimer->isActive();
}

QCoro::Task<> PlanView::loadImage(QString version)
{
    QPointer self(this);
    const QByteArray bytes = co_await m_api.boardImage(version);
    // The widget may be gone, or a newer version asked for, while the download waits; either way
    // the bytes are dropped.
    if (!self || m_imageVersion != version)
        co_return;
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        qCWarning(lcBoard) << "The plan image" << version << "could not be decoded";
        co_return;
    }
    m_image = std::move(image);
    rebuild();
}

void PlanView::rebuild()
{
    m_scene.reset();
    m_base = {};
    m_markers = {};
    // Resynchronises the phase with the clock so the fresh scene paints at the current point of
    // the cycle.
    m_phase = clockPhase();
    // A hidden plan is laid out when it shows: a board in list layout does no plan work.
    if (m_data && isVisible() && !size().isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        m_scene.emplace(*m_data, size(), m_uiScale, m_image, font(), m_late, ratio);
        m_base = QPixmap(size() * ratio);
        m_base.setDevicePixelRatio(ratio);
        QPainter painter(&m_base);
        m_scene->paintBase(painter);
        m_markers = QPixmap::fromImage(m_scene->markerLayer(ratio));
    }
    update();
    updateTimer();
}

void PlanView::updateTimer()
{
    if (m_scene && m_scene->moves() && isVisible()) {
        // Lines run at the fast interval only when there are few enough dashes; otherwise the
        // timer ticks at the ring rate.
        const bool fast
            = !m_scene->linesRegion().isEmpty() && m_scene->runningDashes() <= dashesAtSixty;
        const auto interval = fast ? frameInterval : ringInterval;
        // Restarting only on a change keeps each rebuild from resetting a running timer's period.
        if (!m_frameTimer->isActive() || m_interval != interval) {
            m_interval = interval;
            m_frameTimer->start(interval, Timer::Mode::periodic);
        }
    } else {
        m_frameTimer->stop();
    }
}

void PlanView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_scene) {
        painter.fillRect(event->rect(), QColor::fromRgba(PlanScene::page));
        return;
    }
    // The pixmaps hold device pixels, so each source rectangle is scaled by the ratio they were
    // made with.
    const qreal ratio = m_base.devicePixelRatio();
    const auto lay = [&painter, ratio](const QPixmap& layer, const QRegion& region) {
        for (const QRect& rect : region)
            painter.drawPixmap(rect.topLeft(), layer,
                QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    };
    lay(m_base, event->region());
    m_scene->paintLines(painter, m_phase, event->region());
    lay(m_markers, event->region().intersected(m_scene->markersRegion()));
}

void PlanView::resizeEvent(QResizeEvent*)
{
    rebuild();
}

void PlanView::showEvent(QShowEvent*)
{
    if (!m_scene)
        rebuild();
    updateTimer();
}

void PlanView::hideEvent(QHideEvent*)
{
    // Hiding frees the scene and both pixmaps; showEvent lays them out again.
    m_scene.reset();
    m_base = {};
    m_markers = {};
    updateTimer();
}

} // namespace kestrolan
