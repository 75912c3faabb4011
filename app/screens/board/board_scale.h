#pragma once

#include <QSize>

namespace kestrolan {

// The board's size factor s for a screen of `size`: the smaller of width / 1280 and
// height / 720, so that the type grows with any wall the layout fits on, at least 0.75 so that
// a small window stays readable; times the device's text-size factor.
double boardScale(QSize size, double textFactor = 1);
// Whether `split` puts plan and list side by side rather than one above the other.
bool splitsSideBySide(int width);

} // namespace kestrolan
