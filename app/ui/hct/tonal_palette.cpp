/*
 * Each palette stores only a hue and a chroma, and renders a tone on request through Hct::toArgb.
 * tonalSpot keeps just the seed's hue and pairs it with fixed chromas.
 */
#include "ui/hct/tonal_palette.h"

#include "ui/hct/hct.h"

#include <cmath>

namespace kestrolan::hct {

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{
}

QRgb TonalPalette::tone(double tone) const
{
    return Hct::toArgb(m_hue, m_chroma, tone);
}

CorePalettes CorePalettes::tonalSpot(QRgb seed)
{
    const double hue = Hct::fromArgb(seed).hue();
    return {
        { hue, 36.0 },
        { hue, 16.0 },
        { std::fmod(hue + 60.0, 360.0), 24.0 },
        { hue, 6.0 },
        { hue, 8.0 },
        { 25.0, 84.0 },
    };
}

} // namespace kestrolan::hct
