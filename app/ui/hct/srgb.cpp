/*
 * Converts 8-bit sRGB channels to linear light on a 0..100 scale and back, and converts relative
 * luminance Y to CIE L* and back. It uses the sRGB transfer curve, with its linear segment near
 * black, and the L* curve, with its own linear segment below epsilon.
 */
#include "ui/hct/srgb.h"

#include <algorithm>
#include <cmath>

namespace kestrolan::hct {

namespace {

// CIE constants of the L* curve: the cube-root part and the linear part below it.
constexpr double epsilon = 216.0 / 24389.0;
constexpr double kappa = 24389.0 / 27.0;

double linearChannel(int channel)
{
    const double value = channel / 255.0;
    const double linear
        = value <= 0.040449936 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    return linear * 100.0;
}

int gammaChannel(double linear)
{
    const double value = linear / 100.0;
    const double encoded
        = value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1.0 / 2.4) - 0.055;
    // Rounding and clamping keep an out-of-gamut linear value within a valid byte.
    return std::clamp(int(std::lround(encoded * 255.0)), 0, 255);
}

} // namespace

LinearRgb linearized(QRgb argb)
{
    return { linearChannel(qRed(argb)), linearChannel(qGreen(argb)), linearChannel(qBlue(argb)) };
}

QRgb delinearized(const LinearRgb& linear)
{
    return qRgb(gammaChannel(linear[0]), gammaChannel(linear[1]), gammaChannel(linear[2]));
}

double luminance(const LinearRgb& linear)
{
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

double lstarFromY(double y)
{
    const double ratio = y / 100.0;
    // Below epsilon (Y under about 0.886) the straight segment takes over from the cube root.
    const double f = ratio > epsilon ? std::cbrt(ratio) : (kappa * ratio + 16.0) / 116.0;
    return 116.0 * f - 16.0;
}

double yFromLstar(double lstar)
{
    const double f = (lstar + 16.0) / 116.0;
    const double cube = f * f * f;
    return 100.0 * (cube > epsilon ? cube : (116.0 * f - 16.0) / kappa);
}

} // namespace kestrolan::hct
