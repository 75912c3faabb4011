/*
 * Computes the WCAG contrast ratio from sRGB channels, blends a translucent colour onto an opaque
 * one, and picks black or white ink by comparing both ratios.
 */
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace kestrolan {

namespace {

double relativeLuminance(const QColor& color)
{
    const auto channel
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 on each side keeps black finite: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composited(const QColor& over, const QColor& under)
{
    const double alpha = over.alphaF();
    const auto mix
        = [alpha](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(static_cast<float>(mix(over.redF(), under.redF())),
        static_cast<float>(mix(over.greenF(), under.greenF())),
        static_cast<float>(mix(over.blueF(), under.blueF())));
}

QColor readableInk(const QColor& fill)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // On an equal ratio white is chosen.
    return contrastRatio(white, fill) >= contrastRatio(black, fill) ? white : black;
}

} // namespace kestrolan
