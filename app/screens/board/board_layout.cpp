/*
 * Maps board layouts to their stored names and back, and gives the order that the layout button
 * cycles through.
 */
#include "screens/board/board_layout.h"

namespace kestrolan {

QString layoutName(BoardLayout layout)
{
    switch (layout) {
    case BoardLayout::split:
        break;
    case BoardLayout::map:
        return QStringLiteral("map");
    case BoardLayout::list:
        return QStringLiteral("list");
    }
    // Reached by split, and by any value outside the three enumerators.
    return QStringLiteral("split");
}

BoardLayout layoutNamed(const QString& name)
{
    // Split needs no check because it is the fallback, so an empty or unknown name gives split.
    for (const BoardLayout layout : { BoardLayout::map, BoardLayout::list })
        if (name == layoutName(layout))
            return layout;
    return BoardLayout::split;
}

BoardLayout nextLayout(BoardLayout layout)
{
    switch (layout) {
    case BoardLayout::split:
        return BoardLayout::map;
    case BoardLayout::map:
        return BoardLayout::list;
    case BoardLayout::list:
        break;
    }
    return BoardLayout::split;
}

} // namespace kestrolan
