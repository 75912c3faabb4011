#pragma once

class QScrollArea;
class QWidget;

namespace kestrolan {

// Whether a finger drags the column, besides the wheel and the bar.
enum class TouchDrag { off, on };

// Makes `scroll` a column that scrolls up and down only: no frame, its content as wide as the
// view, no horizontal bar. `content`, when given, becomes what it shows.
void makeScrollColumn(
    QScrollArea& scroll, QWidget* content = nullptr, TouchDrag drag = TouchDrag::off);

} // namespace kestrolan
