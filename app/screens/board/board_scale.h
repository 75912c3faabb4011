#pragma once

#include "screens/board/board_layout.h"

#include <QSize>

namespace kestrolan {

// The board's size factor s for a screen of `size`: the smaller of width / 1280 and
// height / 720, so that the type grows with any wall the layout fits on, at least 0.75 so that
// a small window stays readable; times the device's text-size factor.
double boardScale(QSize size, double textFactor = 1);
// The size factor of the list's rows: in the list layout the list has the width of plan and
// list together, and its rows are half as large again to read from further away; more would
// leave too few rows on a page.
double listRowScale(double s, BoardLayout layout);
// Whether `split` puts plan and list side by side rather than one above the other.
bool splitsSideBySide(int width);

} // namespace kestrolan
