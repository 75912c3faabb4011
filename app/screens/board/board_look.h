#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace kestrolan {

// The board keeps its own dark look on every system setting: it hangs on a wall, where a
// bright page would glare across the hall.
namespace boardColors {
inline constexpr QRgb page = 0xFF0F172A;
inline constexpr QRgb panel = 0xFF1E293B;
inline constexpr QRgb muted = 0xFF94A3B8;
inline constexpr QRgb text = 0xFFFFFFFF;
inline constexpr QRgb amber = 0xFFF59E0B;
inline constexpr QRgb blue = 0xFF3B82F6;
inline constexpr QRgb green = 0xFF22C55E;
inline constexpr QRgb red = 0xFFEF4444;
inline constexpr QRgb lateRow = 0xFF450A0A;
inline constexpr QRgb lateText = 0xFFFCA5A5;
inline constexpr QRgb bannerInk = 0xFF422006;
} // namespace boardColors

// A board size of `base` logical pixels at the size factor `s`.
inline int scaledPx(double base, double s)
{
    return qRound(base * s);
}

// `font` at `base` pixels scaled by `s`, in `weight`.
QFont boardFont(QFont font, double base, double s, QFont::Weight weight = QFont::Normal);

// The palette of the board's page: a dark scheme from the application's seed colour on the
// board's page colour. Widgets below it paint with it whatever the system's setting.
QPalette boardPalette();

// Sets the colour `widget`'s text is drawn in; the same colour again changes nothing.
void setInk(QWidget* widget, QColor color);

} // namespace kestrolan
