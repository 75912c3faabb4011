/*
 * Turns a window size and call counts into a screen plan and into button rectangles.
 * planCallLayout chooses between buttons beside the open-call list, above it or on separate tabs,
 * and gives the grid's width or height as the extent. layoutCallGrid then fills that area with
 * full-width rows for wide buttons followed by rows of equal slots. Both functions handle a size
 * factor other than 1 by planning in standard units and scaling the result back up.
 */
#include "screens/location/call_layout.h"

#include <algorithm>
#include <cmath>

namespace kestrolan {

namespace {

constexpr double smallestRow = 84;
constexpr double largestRow = 220;
constexpr double listRow = 100;
constexpr double gap = 12;
constexpr double margin = 16;
constexpr double emptyListStrip = 56;
constexpr double openCallRow = 72;
constexpr double openCallChrome = 64;

// Example: three rows of 84 need 252 + 2 × 12 + 2 × 16 = 308.
double gridHeight(double rowHeight, int rows)
{
    return rowHeight * rows + gap * std::max(rows - 1, 0) + 2 * margin;
}

// Share of the width the buttons get beside the open-call list; more types get a larger share, and
// with no open calls the buttons get all of it.
double buttonAreaFraction(int typeCount, int openCount)
{
    if (openCount == 0)
        return 1.0;
    if (typeCount <= 2)
        return 0.42;
    if (typeCount <= 6)
        return 0.55;
    return 0.65;
}

} // namespace

QString toString(CallLayoutMode mode)
{
    switch (mode) {
    case CallLayoutMode::stacked:
        return QStringLiteral("CallLayoutMode.stacked");
    case CallLayoutMode::sideBySide:
        return QStringLiteral("CallLayoutMode.sideBySide");
    case CallLayoutMode::tabs:
        break;
    }
    return QStringLiteral("CallLayoutMode.tabs");
}

QString CallLayoutPlan::toString() const
{
    return QStringLiteral("CallLayoutPlan(%1, %2 cols, %3)")
        .arg(kestrolan::toString(mode))
        .arg(columns)
        .arg(std::lround(extent));
}

// Example: 400 wide with 5 types gives 2 columns; 800 wide with 9 types gives 3, but only 2 below
// 700.
int columnsFor(double width, int typeCount)
{
    if (width < 520)
        return typeCount > 3 ? 2 : 1;
    if (typeCount <= 2)
        return 1;
    if (typeCount <= 8)
        return 2;
    return width >= 700 ? 3 : 2;
}

// Each priority type takes a full row. Example: 2 columns, 7 types, 1 priority gives 1 + ceil(6 /
// 2) = 4 rows.
int callRowCount(int columns, int typeCount, int priorityCount)
{
    if (columns <= 1)
        return typeCount;
    const int regular = typeCount - priorityCount;
    return priorityCount + (regular + columns - 1) / columns;
}

double naturalGridHeight(int rows)
{
    return gridHeight(smallestRow, rows);
}

CallLayoutPlan planCallLayout(int typeCount, int openCount, QSizeF size, int priorityCount,
    std::optional<ListHeights> list, double sizeFactor)
{
    // The size and any measured list heights are divided by the factor, and the planned extent is
    // multiplied by it again.
    if (sizeFactor != 1.0) {
        if (list)
            list = ListHeights { list->two / sizeFactor, list->four / sizeFactor };
        CallLayoutPlan plan
            = planCallLayout(typeCount, openCount, size / sizeFactor, priorityCount, list);
        plan.extent *= sizeFactor;
        return plan;
    }
    const double w = size.width();
    const double h = size.height();
    const bool listEmpty = openCount == 0;

    // Landscape example: 1000 × 600 with 5 types and 2 open calls gives extent 0.55 × 1000 = 550
    // and 2 columns in 3 rows; the needed 308 fits in 600, so the plan is side by side.
    if (w > h && w >= 640) {
        const double extent = buttonAreaFraction(typeCount, openCount) * w;
        const int columns = columnsFor(extent, typeCount);
        const double needed = naturalGridHeight(callRowCount(columns, typeCount, priorityCount))
            + (listEmpty ? emptyListStrip : 0);
        if (needed <= h)
            return { CallLayoutMode::sideBySide, columns, extent };
        // Tabs give the buttons the whole width, so one more column fits.
        return { CallLayoutMode::tabs, std::min(columnsFor(w, typeCount) + 1, 4), 0 };
    }

    const int columns = columnsFor(w, typeCount);
    const int rows = callRowCount(columns, typeCount, priorityCount);
    const double grid = naturalGridHeight(rows);
    // Without measured heights, the list is estimated as 72 per open call (up to two or four
    // calls) plus 64.
    const ListHeights heights
        = list.value_or(ListHeights { openCallRow * std::min(openCount, 2) + openCallChrome,
            openCallRow * std::min(openCount, 4) + openCallChrome });
    if (grid + (listEmpty ? emptyListStrip : heights.two) > h)
        return { CallLayoutMode::tabs, columns, 0 };
    if (listEmpty)
        return { CallLayoutMode::stacked, columns, h - emptyListStrip };
    const double largest = gridHeight(largestRow, rows);
    const double room = h - heights.four;
    // Portrait example: 400 × 800, 3 types, 1 open call gives 1 column and a 308 grid. The
    // estimated list heights are 136 for two and four calls alike, so the extent is max(308,
    // min(716, 664)) = 664.
    return { CallLayoutMode::stacked, columns, std::max(grid, std::min(largest, room)) };
}

CallGridGeometry layoutCallGrid(
    int columns, int wideCount, int regularCount, bool fill, QSizeF area, double sizeFactor)
{
    if (sizeFactor != 1.0) {
        CallGridGeometry geometry
            = layoutCallGrid(columns, wideCount, regularCount, fill, area / sizeFactor);
        const auto grow = [sizeFactor](QRectF& rect) {
            rect = QRectF(rect.topLeft() * sizeFactor, rect.size() * sizeFactor);
        };
        std::for_each(geometry.wide.begin(), geometry.wide.end(), grow);
        std::for_each(geometry.regular.begin(), geometry.regular.end(), grow);
        geometry.height *= sizeFactor;
        return geometry;
    }
    // Zero or negative column counts become one column, avoiding division by zero.
    columns = std::max(columns, 1);
    const int regularRows = (regularCount + columns - 1) / columns;
    const int rows = wideCount + regularRows;

    CallGridGeometry geometry;
    double rowHeight = listRow;
    if (fill) {
        // The fill height is capped at 220-high rows. Example: area 400 × 500, 2 columns, 1 wide
        // and 3 regular buttons gives 3 rows of (500 − 32 − 24) / 3 = 148, slots 178 wide, and
        // rows starting at 16, 176 and 336.
        geometry.height = std::min(area.height(), gridHeight(largestRow, rows));
        rowHeight = rows > 0
            ? std::max(0.0, (geometry.height - 2 * margin - gap * (rows - 1)) / rows)
            : 0.0;
    } else {
        geometry.height = gridHeight(listRow, rows);
    }

    const double width = std::max(0.0, area.width() - 2 * margin);
    const double slot = std::max(0.0, (width - gap * (columns - 1)) / columns);
    const auto rowTop = [&](int row) { return margin + row * (rowHeight + gap); };
    for (int i = 0; i < wideCount; ++i)
        geometry.wide.emplace_back(margin, rowTop(i), width, rowHeight);
    for (int i = 0; i < regularCount; ++i)
        geometry.regular.emplace_back(margin + (i % columns) * (slot + gap),
            rowTop(wideCount + i / columns), slot, rowHeight);
    return geometry;
}

} // namespace kestrolan
