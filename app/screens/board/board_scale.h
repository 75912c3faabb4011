#pragma once

namespace kestrolan {

// The board's size factor s for a screen `width` wide: width / 1280, kept within 0.75 to 2.2
// so that a phone-sized window stays readable and a 4K wall does not grow comic.
double boardScale(int width);
// Whether `split` puts plan and list side by side rather than one above the other.
bool splitsSideBySide(int width);

} // namespace kestrolan
