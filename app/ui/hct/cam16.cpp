/*
 * Converts between linear sRGB and three CAM16 correlates (hue, chroma, lightness J) under one
 * fixed set of viewing conditions. Those conditions are computed once, on first use, by standard()
 * and shared by both directions. fromLinear goes from sRGB through XYZ into the CAT16 cone space,
 * adapts and compresses each cone response, then derives the correlates, and linearFromJch runs
 * the same steps backwards. The inverse matrices are derived from the forward ones at compile
 * time, so the two directions use matching constants.
 */
#include "ui/hct/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrolan::hct {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The adjugate (transposed cofactors) divided by the determinant, which is expanded along the
// first row. Because it is constexpr, the inverses below cost nothing at run time.
constexpr Matrix inverted(const Matrix& m)
{
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return { { { c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
                   (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det },
        { c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
            (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det },
        { c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
            (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det } } };
}

constexpr std::array<double, 3> times(const Matrix& m, const std::array<double, 3>& v)
{
    return { m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
        m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
        m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2] };
}

// Linear sRGB (0..100) to CIE XYZ with the D65 white at Y = 100.
constexpr Matrix srgbToXyz { { { 0.41233895, 0.35762064, 0.18051042 }, { 0.2126, 0.7152, 0.0722 },
    { 0.01932141, 0.11916382, 0.95034478 } } };
constexpr Matrix xyzToSrgb = inverted(srgbToXyz);

// The CAT16 cone space of CAM16.
constexpr Matrix xyzToCone { { { 0.401288, 0.650173, -0.051461 }, { -0.250268, 1.204414, 0.045854 },
    { -0.002079, 0.048952, 0.953127 } } };
constexpr Matrix coneToXyz = inverted(xyzToCone);

constexpr std::array<double, 3> whitePoint { 95.047, 100.0, 108.883 };

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Constants of the model that depend only on the viewing conditions: n is the background's share
// of white's Y, fl the luminance-level adaptation, rgbD the per-cone adaptation gains and aw the
// achromatic response of white.
struct ViewingConditions {
    double n, aw, nbb, ncb, c, nc, fl, z;
    std::array<double, 3> rgbD;

    ViewingConditions()
    {
        // L* 50 gives Y ≈ 18.42, so the adapting luminance is 200/π × 0.1842 ≈ 11.73.
        const double backgroundY = yFromLstar(50.0);
        const double adaptingLuminance = (200.0 / std::numbers::pi) * backgroundY / 100.0;
        const double surroundFactor = 1.0; // average surround
        c = 0.69;
        nc = surroundFactor;
        // The degree of adaptation D, clamped to 0..1. With La ≈ 11.73 the exponential is
        // exp(−0.584) ≈ 0.558, which gives D ≈ 1 − 0.155 ≈ 0.845.
        const double degree = std::clamp(
            surroundFactor * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)),
            0.0, 1.0);
        const std::array<double, 3> whiteCone = times(xyzToCone, whitePoint);
        for (int i = 0; i < 3; ++i)
            rgbD[i] = degree * (100.0 / whiteCone[i]) + 1.0 - degree;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        fl = k4 * adaptingLuminance
            + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * adaptingLuminance);
        // n ≈ 0.184, so z ≈ 1.48 + 0.429 = 1.909 and nbb ≈ 0.725 / 0.713 ≈ 1.017.
        n = backgroundY / whitePoint[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        std::array<double, 3> whiteResponse {};
        for (int i = 0; i < 3; ++i) {
            // The same compression that fromLinear applies, here to white. This makes aw the A of
            // white, so white comes out at J = 100.
            const double factor = std::pow(fl * rgbD[i] * whiteCone[i] / 100.0, 0.42);
            whiteResponse[i] = 400.0 * factor / (factor + 27.13);
        }
        aw = (2.0 * whiteResponse[0] + whiteResponse[1] + 0.05 * whiteResponse[2]) * nbb;
    }

    double eccentricity(double hue) const { return 0.25 * (std::cos(radians(hue) + 2.0) + 3.8); }
    double chromaticInduction() const { return std::pow(1.64 - std::pow(0.29, n), 0.73); }
};

// A function-local static, initialised on the first call (thread-safe under C++ rules) and shared
// by every conversion after that.
const ViewingConditions& standard()
{
    static const ViewingConditions conditions;
    return conditions;
}

} // namespace

Cam16 Cam16::fromLinear(const LinearRgb& linear)
{
    const ViewingConditions& vc = standard();
    const std::array<double, 3> cone = times(xyzToCone, times(srgbToXyz, linear));
    std::array<double, 3> response {};
    for (int i = 0; i < 3; ++i) {
        const double adapted = vc.rgbD[i] * cone[i];
        // The magnitude is compressed and the sign is put back with copysign. A saturated colour
        // can give a negative cone value, and a fractional power of a negative number would be
        // NaN.
        const double factor = std::pow(vc.fl * std::abs(adapted) / 100.0, 0.42);
        response[i] = std::copysign(400.0 * factor / (factor + 27.13), adapted);
    }
    const auto [r, g, b] = response;
    // a and bb are the red–green and yellow–blue opponent axes, u enters the chroma denominator,
    // and achromatic is the response A.
    const double a = (11.0 * r - 12.0 * g + b) / 11.0;
    const double bb = (r + g - 2.0 * b) / 9.0;
    const double u = (20.0 * r + 20.0 * g + 21.0 * b) / 20.0;
    const double achromatic = (40.0 * r + 20.0 * g + b) / 20.0 * vc.nbb;

    Cam16 result;
    // atan2 returns −180..180 degrees, and negatives are shifted up, so −30 becomes 330.
    const double degrees = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    result.hue = degrees < 0 ? degrees + 360.0 : degrees;
    // J = 100 when A equals white's aw, and J = 0 when A is 0.
    result.j = 100.0 * std::pow(achromatic / vc.aw, vc.c * vc.z);
    const double t = (50000.0 / 13.0) * vc.eccentricity(result.hue) * vc.nc * vc.ncb
        * std::hypot(a, bb) / (u + 0.305);
    result.chroma = std::pow(t, 0.9) * vc.chromaticInduction() * std::sqrt(result.j / 100.0);
    return result;
}

LinearRgb Cam16::linearFromJch(double j, double chroma, double hue)
{
    const ViewingConditions& vc = standard();
    // Alpha is C / sqrt(J/100). It is forced to 0 for a grey or for black, which avoids dividing
    // by sqrt(0) and makes t and gamma 0, leaving only the achromatic part.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / vc.chromaticInduction(), 1.0 / 0.9);
    const double p1 = vc.eccentricity(hue) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    // Undoes the J formula, recovering A / nbb from J.
    const double p2 = vc.aw * std::pow(j / 100.0, 1.0 / (vc.c * vc.z)) / vc.nbb;
    const double sine = std::sin(radians(hue));
    const double cosine = std::cos(radians(hue));
    const double gamma
        = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * cosine + 108.0 * t * sine);
    const double a = gamma * cosine;
    const double b = gamma * sine;
    // A fixed linear combination that turns A/nbb and the opponent components a, b back into the
    // three compressed cone responses.
    const std::array<double, 3> response { (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
        (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
        (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0 };
    std::array<double, 3> cone {};
    for (int i = 0; i < 3; ++i) {
        const double magnitude = std::abs(response[i]);
        // Inverts 400f/(f+27.13) as f = 27.13|R|/(400−|R|), clamped at 0. The 1/0.42 power then
        // undoes the compression, and the division by rgbD undoes the adaptation.
        const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
        cone[i]
            = std::copysign((100.0 / vc.fl) * std::pow(base, 1.0 / 0.42), response[i]) / vc.rgbD[i];
    }
    // The result is not clamped, so channels outside 0..100 reach the caller.
    return times(xyzToSrgb, times(coneToXyz, cone));
}

} // namespace kestrolan::hct
