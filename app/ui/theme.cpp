/*
 * Builds the light and dark schemes from the seed, installs the Material style unless the
 * application already uses one, and then applies the text size and the target scheme. When the
 * system appearance really changes, an eased animation blends from the colours on screen to the
 * new target. Each frame passes through show, which records the scheme as shown and hands it to
 * showScheme.
 */
#include "ui/theme.h"

#include "ui/style.h"
#include "ui/theme_appearance.h"
#include "ui/theme_fonts.h"
#include "ui/theme_palette.h"

#include <QApplication>
#include <QEasingCurve>
#include <QVariantAnimation>

namespace kestrolan {

namespace {

// Material's standard easing: a quick start that settles gently.
QEasingCurve standardEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The control points (0.2, 0) and (0, 1) give a fast start and a long, gentle settle towards
    // (1, 1).
    curve.addCubicBezierSegment(QPointF(0.2, 0.0), QPointF(0.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

Theme::Theme(SystemAppearance& appearance, QObject* parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_lightScheme(ColorScheme::light(seed))
    , m_darkScheme(ColorScheme::dark(seed))
    , m_dark(appearance.dark())
    , m_transition(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("theme"));
    m_transition->setObjectName(QStringLiteral("themeTransition"));
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setDuration(transitionMs);
    m_transition->setEasingCurve(standardEasing());
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The value runs from 0 to 1 along the eased curve, while m_from stays fixed for the whole
        // run.
        show(ColorScheme::blend(m_from, target(), value.toDouble()));
    });
    // The transition always ends on exactly the target scheme.
    connect(m_transition, &QVariantAnimation::finished, this, [this]() { show(target()); });
    connect(&m_appearance, &SystemAppearance::changed, this, &Theme::follow);

    // The style is installed before setTextSize so that the size factor reaches it; an existing
    // MaterialStyle is kept and only receives the factor.
    if (!qobject_cast<MaterialStyle*>(QApplication::style()))
        QApplication::setStyle(new MaterialStyle(target()));
    setTextSize(m_textSize);
    show(target());
}

void Theme::setTextSize(TextSize size)
{
    m_textSize = size;
    const double factor = textSizeFactor(size);
    if (auto* style = qobject_cast<MaterialStyle*>(QApplication::style()))
        style->setSizeFactor(factor);
    useRoboto(factor);
}

void Theme::follow()
{
    const bool dark = m_appearance.dark();
    // A changed signal without an actual change starts no transition.
    if (dark == m_dark)
        return;
    m_dark = dark;
    // A change in mid-transition turns back from the colours on screen, without a jump.
    m_transition->stop();
    m_from = m_shown;
    m_transition->start();
}

void Theme::show(const ColorScheme& scheme)
{
    m_shown = scheme;
    showScheme(scheme);
}

} // namespace kestrolan
