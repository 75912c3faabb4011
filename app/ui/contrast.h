#pragma once

#include <QColor>

namespace kestrolan {

// The contrast ratio of two opaque colours, 1 to 21 (WCAG's relative luminance).
double contrastRatio(const QColor& a, const QColor& b);

// `over`, with its own alpha, composited on the opaque `under`.
QColor composited(const QColor& over, const QColor& under);

// Black or white, whichever reads better on `fill`: one of them always reaches 4.5:1.
QColor readableInk(const QColor& fill);

} // namespace kestrolan
