/*
 * Sets up a scroll area as a vertical column that a finger can also drag, through QScroller's
 * touch gesture, when asked.
 */
#include "ui/scroll_column.h"

#include <QScrollArea>
#include <QScroller>

namespace kestrolan {

void makeScrollColumn(QScrollArea& scroll, QWidget* content, TouchDrag drag)
{
    scroll.setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width.
    scroll.setWidgetResizable(true);
    scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (content)
        scroll.setWidget(content);
    if (drag == TouchDrag::on)
        QScroller::grabGesture(scroll.viewport(), QScroller::TouchGesture);
}

} // namespace kestrolan
