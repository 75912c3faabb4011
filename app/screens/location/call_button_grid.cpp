/*
 * Places call buttons on a canvas that either fills the widget or scrolls vertically inside a
 * QScrollArea. The constructor reparents every button to the canvas. Each resize calls arrange,
 * which asks layoutCallGrid for one rectangle per wide and regular button and applies them in the
 * same order. In scrolling mode the canvas size comes from arrange, not from the scroll area.
 */
#include "screens/location/call_button_grid.h"

#include "screens/location/call_layout.h"
#include "ui/style.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <cmath>

namespace kestrolan {

CallButtonGrid::CallButtonGrid(int columns, std::vector<QWidget*> wideButtons,
    std::vector<QWidget*> buttons, bool fill, QWidget* parent)
    : QWidget(parent)
    , m_columns(columns)
    , m_wide(std::move(wideButtons))
    , m_regular(std::move(buttons))
    , m_fill(fill)
    , m_canvas(new QWidget)
{
    setObjectName(QStringLiteral("callButtonGrid"));
    m_canvas->setObjectName(QStringLiteral("callButtonCanvas"));
    // In fill mode the canvas is a plain child; its geometry is set on the first resize.
    if (m_fill) {
        m_canvas->setParent(this);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("callButtonScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The canvas is not resized by the scroll area; arrange sets its width and its full grid
        // height so the viewport can scroll over it.
        m_scroll->setWidgetResizable(false);
        m_scroll->setWidget(m_canvas);
        // Touch drags on the viewport scroll the list.
        QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_canvas->setAutoFillBackground(false);
    }
    for (QWidget* button : buttonsInOrder())
        button->setParent(m_canvas);
}

std::vector<QWidget*> CallButtonGrid::buttonsInOrder() const
{
    std::vector<QWidget*> all = m_wide;
    all.insert(all.end(), m_regular.begin(), m_regular.end());
    return all;
}

void CallButtonGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void CallButtonGrid::arrange()
{
    const auto layout = [this](QSizeF area) {
        return layoutCallGrid(m_columns, static_cast<int>(m_wide.size()),
            static_cast<int>(m_regular.size()), m_fill, area, sizeFactor());
    };
    QSizeF area = size();
    CallGridGeometry geometry = layout(area);
    // The first layout uses the full width; the grid is laid out again only when its height
    // overflows the widget.
    if (m_scroll) {
        m_scroll->setGeometry(rect());
        // Once the list is longer than the view, the scroll bar takes its share of the width.
        if (geometry.height > height()) {
            area.rwidth() -= m_scroll->verticalScrollBar()->sizeHint().width();
            geometry = layout(area);
        }
        // The height is rounded up so that the last row's bottom margin is not cut off by
        // truncation.
        m_canvas->resize(
            static_cast<int>(area.width()), static_cast<int>(std::ceil(geometry.height)));
    } else {
        m_canvas->setGeometry(rect());
    }
    // Relies on the geometry holding exactly one rectangle per button, in the same order as m_wide
    // and m_regular.
    for (std::size_t i = 0; i < m_wide.size(); ++i)
        m_wide[i]->setGeometry(geometry.wide[i].toRect());
    for (std::size_t i = 0; i < m_regular.size(); ++i)
        m_regular[i]->setGeometry(geometry.regular[i].toRect());
}

} // namespace kestrolan
