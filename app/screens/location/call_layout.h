#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace kestrolan {

enum class CallLayoutMode { stacked, sideBySide, tabs };

// How the location screen shares its body between the call buttons and the open-call list.
// `extent` is the button area's height (stacked) or width (side by side); 0 for tabs.
struct CallLayoutPlan {
    CallLayoutMode mode = CallLayoutMode::stacked;
    int columns = 1;
    double extent = 0;

    QString toString() const;
    friend bool operator==(const CallLayoutPlan&, const CallLayoutPlan&) = default;
};

QString toString(CallLayoutMode mode);

// Button columns for `typeCount` call types on an area `width` wide.
int columnsFor(double width, int typeCount);

// Priority call types take a row each; the others share rows of `columns`.
int callRowCount(int columns, int typeCount, int priorityCount);

// The smallest height that shows `rows` button rows with their gaps and margins.
double naturalGridHeight(int rows);

// The heights the station's list needs to show everything above its open calls and then two,
// or four, of them; `openCount` rows when the list is shorter.
struct ListHeights {
    double two = 0;
    double four = 0;
};

// Without measured heights the list is planned with a row of 72 and 64 of headings. Every size
// of the plan is a standard size times `sizeFactor` (the device's text size): a larger text
// plans as a smaller window would, in fewer and taller rows.
CallLayoutPlan planCallLayout(int typeCount, int openCount, QSizeF size, int priorityCount,
    std::optional<ListHeights> list = std::nullopt, double sizeFactor = 1.0);

// Where each button of a grid goes, in the grid's own coordinates. `height` is the height the
// grid's content needs: the block height when it fills an area, the list height when it scrolls.
struct CallGridGeometry {
    std::vector<QRectF> wide;
    std::vector<QRectF> regular;
    double height = 0;
};

CallGridGeometry layoutCallGrid(
    int columns, int wideCount, int regularCount, bool fill, QSizeF area, double sizeFactor = 1.0);

} // namespace kestrolan
