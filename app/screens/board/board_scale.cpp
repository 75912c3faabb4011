#include "screens/board/board_scale.h"

#include <algorithm>

namespace kestrolan {

double boardScale(int width)
{
    return std::clamp(width / 1280.0, 0.75, 2.2);
}

bool splitsSideBySide(int width)
{
    return width > 900;
}

} // namespace kestrolan
