#pragma once

#include <QString>

namespace kestrolan {

// How a board arranges its body: plan and list, the plan alone, the list alone. The layout
// button steps through them in this order.
enum class BoardLayout { split, map, list };

// The stored name: "split", "map" or "list".
QString layoutName(BoardLayout layout);
// The layout of that stored name; any other text, a differently written one included, is
// `split`.
BoardLayout layoutNamed(const QString& name);
BoardLayout nextLayout(BoardLayout layout);

// The board's size factor s for a screen `width` wide: width / 1280, kept within 0.75 to 2.2
// so that a phone-sized window stays readable and a 4K wall does not grow comic.
double boardScale(int width);
// Whether `split` puts plan and list side by side rather than one above the other.
bool splitsSideBySide(int width);

} // namespace kestrolan
