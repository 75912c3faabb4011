#include "ui/hct/hct.h"

#include "ui/hct/cam16.h"
#include "ui/hct/srgb.h"

#include <algorithm>

namespace kestrolan::hct {

namespace {

// Enough halvings to land well inside one 8-bit step.
constexpr int lightnessSteps = 48;
constexpr int chromaSteps = 32;
constexpr double gamutSlack = 1e-6;

bool inGamut(const LinearRgb& linear)
{
    return std::all_of(linear.begin(), linear.end(),
        [](double channel) { return channel >= -gamutSlack && channel <= 100.0 + gamutSlack; });
}

// At a fixed hue and chroma the luminance grows with CAM16 lightness, so the lightness that
// meets the target luminance is found by halving the interval.
LinearRgb atLuminance(double hue, double chroma, double y)
{
    double low = 0.0;
    double high = 100.0;
    for (int step = 0; step < lightnessSteps; ++step) {
        const double middle = (low + high) / 2.0;
        if (luminance(Cam16::linearFromJch(middle, chroma, hue)) < y)
            low = middle;
        else
            high = middle;
    }
    return Cam16::linearFromJch((low + high) / 2.0, chroma, hue);
}

} // namespace

Hct::Hct(double hue, double chroma, double tone)
    : m_hue(hue)
    , m_chroma(chroma)
    , m_tone(tone)
{
}

Hct Hct::fromArgb(QRgb argb)
{
    const LinearRgb linear = linearized(argb);
    const Cam16 cam = Cam16::fromLinear(linear);
    return { cam.hue, cam.chroma, lstarFromY(luminance(linear)) };
}

QRgb Hct::toArgb(double hue, double chroma, double tone)
{
    if (tone <= 0.0)
        return qRgb(0, 0, 0);
    if (tone >= 100.0)
        return qRgb(255, 255, 255);
    const double y = yFromLstar(tone);
    const LinearRgb wanted = atLuminance(hue, chroma, y);
    if (inGamut(wanted))
        return delinearized(wanted);
    // Chroma 0 is a grey, always inside; the gamut edge lies between it and the request.
    double inside = 0.0;
    double outside = chroma;
    for (int step = 0; step < chromaSteps; ++step) {
        const double middle = (inside + outside) / 2.0;
        if (inGamut(atLuminance(hue, middle, y)))
            inside = middle;
        else
            outside = middle;
    }
    return delinearized(atLuminance(hue, inside, y));
}

} // namespace kestrolan::hct
