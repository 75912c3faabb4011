#include "screens/board/plan_view.h"

#include "api/api_client.h"
#include "platform/clock.h"

#include <QPainter>
#include <QPaintEvent>

namespace kestrolan {

PlanView::PlanView(ApiClient& api, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_api(api)
    , m_clock(clock)
    , m_frameTimer(clock.createTimer())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_frameTimer.get(), &Timer::timeout, this, &PlanView::onFrame);
}

PlanView::~PlanView() = default;

void PlanView::setData(const BoardData& data)
{
    if (m_data == data)
        return;
    m_data = data;
    if (!m_animStart)
        m_animStart = m_clock.steadyNow();
    invalidateStatic();
}

void PlanView::setUiScale(double uiScale)
{
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    invalidateStatic();
}

double PlanView::phase() const
{
    if (!m_animStart)
        return 0;
    const auto cycle = std::chrono::milliseconds(1600);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_clock.steadyNow() - *m_animStart);
    return double((elapsed % cycle).count()) / double(cycle.count());
}

bool PlanView::animating() const { return m_frameTimer->isActive(); }

void PlanView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0xFFE2E8F0));
}

void PlanView::resizeEvent(QResizeEvent*) { invalidateStatic(); }
void PlanView::showEvent(QShowEvent*) { updateTimer(); }
void PlanView::hideEvent(QHideEvent*) { updateTimer(); }

void PlanView::loadImage() { }

void PlanView::invalidateStatic()
{
    m_static = {};
    update();
}

void PlanView::updateTimer() { }

void PlanView::onFrame() { update(); }

} // namespace kestrolan
