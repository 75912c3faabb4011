#pragma once

#include "screens/board/board_layout.h"

#include <QWidget>

namespace kestrolan {

// Places the plan and the call list by the board's layout: in `split`, side by side with the
// plan taking 14 of 24 parts of the width, or stacked in halves on a narrow screen; otherwise
// one of them alone. The legend of the plan's markers stands under the plan wherever it shows;
// what is not shown is the other hidden but kept, so that the plan's picture and animation survive
// a change of layout.
class BoardBody : public QWidget {
    Q_OBJECT
public:
    BoardBody(QWidget* plan, QWidget* legend, QWidget* list, QWidget* parent = nullptr);
    void setArrangement(BoardLayout layout, bool sideBySide, double s);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void placePlan(QRect area);

    QWidget* m_plan;
    QWidget* m_legend;
    QWidget* m_list;
    BoardLayout m_layout = BoardLayout::split;
    bool m_sideBySide = true;
    int m_gap = 10;
};

} // namespace kestrolan
