#pragma once

#include "ui/hct/srgb.h"

namespace kestrolan::hct {

// A colour's appearance in CAM16 under the standard viewing conditions of the Material colour
// system: D65 white, a mid-grey (L* 50) background, an average surround, and a display at
// about 200 lux. Only the three correlates that HCT needs are kept.
struct Cam16 {
    double hue = 0; // degrees, 0 <= hue < 360
    double chroma = 0;
    double j = 0; // lightness

    static Cam16 fromLinear(const LinearRgb& linear);

    // The linear sRGB colour with this lightness, chroma and hue. It can lie outside the sRGB
    // gamut (a channel below 0 or above 100): callers check.
    static LinearRgb linearFromJch(double j, double chroma, double hue);
};

} // namespace kestrolan::hct
