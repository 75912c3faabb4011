#include "window_rect.h"

namespace kestrolan::win32 {

namespace {

constexpr unsigned baseDpi = 96;
constexpr WindowRect logicalRect { 10, 10, 1280, 720 };

// In integers, so that 1280 at 120 DPI is exactly 1600 and no rounding of a float reaches
// the fraction that is dropped.
int scaled(int value, unsigned dpi)
{
    return int(static_cast<long long>(value) * dpi / baseDpi);
}

} // namespace

WindowRect windowRectForDpi(unsigned dpi)
{
    return { scaled(logicalRect.x, dpi), scaled(logicalRect.y, dpi), scaled(logicalRect.width, dpi),
        scaled(logicalRect.height, dpi) };
}

} // namespace kestrolan::win32
