/*
 * Computes the board's size factor, the factor for the list's rows, and whether split puts plan
 * and list side by side.
 */
#include "screens/board/board_scale.h"

#include <algorithm>

namespace kestrolan {

double boardScale(QSize size, double textFactor)
{
    // For example, 1920×1080 gives min(1.5, 1.5) = 1.5, while 800×600 gives 0.625, which is raised
    // to 0.75.
    return std::max(0.75, std::min(size.width() / 1280.0, size.height() / 720.0)) * textFactor;
}

double listRowScale(double s, BoardLayout layout)
{
    return layout == BoardLayout::list ? 1.5 * s : s;
}

bool splitsSideBySide(int width)
{
    return width > 900;
}

} // namespace kestrolan
