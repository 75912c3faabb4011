#include "screens/pairing/choice_scroll.h"

#include "ui/scroll_column.h"

#include <QScrollBar>

namespace kestrolan {

ChoiceScroll::ChoiceScroll(int rowHeight, int spacing, QWidget* parent)
    : QScrollArea(parent)
    , m_rowHeight(rowHeight)
    , m_spacing(spacing)
{
    makeScrollColumn(*this);
    // Always there, so that the cards keep their width whether the list scrolls or not; the
    // style draws no thumb while there is nothing to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ChoiceScroll::settle);
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar]() { settle(bar->value()); });
}

void ChoiceScroll::resizeEvent(QResizeEvent* event)
{
    const int pitch = m_rowHeight + m_spacing;
    const int room = contentsRect().height();
    const int rows = std::max(1, (room + m_spacing) / pitch);
    setViewportMargins(0, 0, 0, std::max(0, room - (rows * pitch - m_spacing)));
    QScrollArea::resizeEvent(event);
}

void ChoiceScroll::settle(int value)
{
    QScrollBar* bar = verticalScrollBar();
    if (bar->isSliderDown())
        return;
    const int pitch = m_rowHeight + m_spacing;
    int target = qRound(double(value) / pitch) * pitch;
    // A step shorter than half a card still moves one card, in its direction.
    if (target == m_settled && value != m_settled)
        target += value > m_settled ? pitch : -pitch;
    target = std::clamp(target, bar->minimum(), bar->maximum());
    m_settled = target;
    if (target != value)
        bar->setValue(target);
}

} // namespace kestrolan
