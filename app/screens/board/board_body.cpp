/*
 * Lays out by hand the three widgets it adopts: the plan, its legend and the call list. Placement
 * follows the board's layout mode and is redone on every resize and on every change of
 * arrangement.
 */
#include "screens/board/board_body.h"

#include "screens/board/board_look.h"

namespace kestrolan {

BoardBody::BoardBody(QWidget* plan, QWidget* legend, QWidget* list, QWidget* parent)
    : QWidget(parent)
    , m_plan(plan)
    , m_legend(legend)
    , m_list(list)
{
    setObjectName(QStringLiteral("boardBody"));
    m_plan->setParent(this);
    m_legend->setParent(this);
    m_list->setParent(this);
    // Ignored in both directions, so the body takes whatever space its parent gives it and does
    // not grow to its children's hints.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void BoardBody::setArrangement(BoardLayout layout, bool sideBySide, double s)
{
    const int gap = scaledPx(10, s);
    // The gap is compared after scaling, so a scale change that rounds to the same pixels does no
    // work.
    if (layout == m_layout && sideBySide == m_sideBySide && gap == m_gap)
        return;
    m_layout = layout;
    m_sideBySide = sideBySide;
    m_gap = gap;
    arrange();
}

void BoardBody::resizeEvent(QResizeEvent*)
{
    arrange();
}

void BoardBody::arrange()
{
    const QRect area = rect();
    m_plan->setVisible(m_layout != BoardLayout::list);
    m_legend->setVisible(m_layout != BoardLayout::list);
    m_list->setVisible(m_layout != BoardLayout::map);
    switch (m_layout) {
    case BoardLayout::map:
        placePlan(area);
        return;
    case BoardLayout::list:
        m_list->setGeometry(area);
        return;
    case BoardLayout::split:
        break;
    }
    if (m_sideBySide) {
        const int shared = std::max(0, area.width() - m_gap);
        // For example, a width of 1000 and a gap of 10 leave 990. The plan gets qRound(990 × 14 /
        // 24) = 578, and the list starts at 588 with a width of 412.
        const int plan = qRound(shared * 14 / 24.0);
        placePlan(QRect(0, 0, plan, area.height()));
        m_list->setGeometry(plan + m_gap, 0, shared - plan, area.height());
    } else {
        const int shared = std::max(0, area.height() - m_gap);
        const int plan = shared / 2;
        placePlan(QRect(0, 0, area.width(), plan));
        m_list->setGeometry(0, plan + m_gap, area.width(), shared - plan);
    }
}

void BoardBody::placePlan(QRect area)
{
    const int legend = m_legend->heightForWidth(area.width());
    // The plan gives up the legend's height plus half the gap. The legend sits flush with the
    // bottom edge of the area.
    m_plan->setGeometry(area.adjusted(0, 0, 0, -legend - m_gap / 2));
    m_legend->setGeometry(area.left(), area.bottom() + 1 - legend, area.width(), legend);
}

} // namespace kestrolan
