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

} // namespace kestrolan
