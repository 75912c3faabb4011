#pragma once

#include <QRgb>

#include <array>

namespace kestrolan::hct {

// Linear light, each channel scaled to 0..100 like CIE Y, so that white has Y = 100.
using LinearRgb = std::array<double, 3>;

LinearRgb linearized(QRgb argb);
QRgb delinearized(const LinearRgb& linear);

// The Y of a linear colour (relative luminance, 0..100).
double luminance(const LinearRgb& linear);

// CIE L* and Y (0..100) into each other; L* is what HCT calls tone.
double lstarFromY(double y);
double yFromLstar(double lstar);

} // namespace kestrolan::hct
