/*
 * Checks the colour schemes built from Theme::seed, without a running application. The light and
 * dark schemes are built once, and roles are looked up by name so that table rows can list them.
 * Each key role's tone, hue and chroma, measured with hct::Hct, is checked against the palette it
 * should come from. The error roles are compared with fixed ARGB values, content and container
 * pairs must reach a contrast of at least 4.5, and ColorScheme::blend must move from the light
 * scheme to the dark one.
 */
#include "test_runner.h"
#include "ui/hct/hct.h"
#include "ui/theme.h"
#include "ui/theme_scheme.h"

#include <QTest>

#include <cmath>

using namespace kestrolan;

namespace {

// Function-local statics build each scheme once, on first use, and share it across all rows; the
// returned reference stays valid for the whole run.
const ColorScheme& scheme(bool dark)
{
    static const ColorScheme light = ColorScheme::light(Theme::seed);
    static const ColorScheme darkScheme = ColorScheme::dark(Theme::seed);
    return dark ? darkScheme : light;
}

// Maps a role name from the test data to the ColorScheme member through a pointer-to-member table,
// so that rows can carry roles as QByteArray names.
QColor role(const ColorScheme& s, const QByteArray& name)
{
    const std::pair<const char*, QColor ColorScheme::*> roles[] = {
        { "primary", &ColorScheme::primary },
        { "onPrimary", &ColorScheme::onPrimary },
        { "primaryContainer", &ColorScheme::primaryContainer },
        { "onPrimaryContainer", &ColorScheme::onPrimaryContainer },
        { "secondaryContainer", &ColorScheme::secondaryContainer },
        { "onSecondaryContainer", &ColorScheme::onSecondaryContainer },
        { "tertiary", &ColorScheme::tertiary },
        { "error", &ColorScheme::error },
        { "onError", &ColorScheme::onError },
        { "errorContainer", &ColorScheme::errorContainer },
        { "onErrorContainer", &ColorScheme::onErrorContainer },
        { "surface", &ColorScheme::surface },
        { "onSurface", &ColorScheme::onSurface },
        { "onSurfaceVariant", &ColorScheme::onSurfaceVariant },
        { "surfaceContainerLow", &ColorScheme::surfaceContainerLow },
        { "surfaceContainer", &ColorScheme::surfaceContainer },
        { "surfaceContainerHigh", &ColorScheme::surfaceContainerHigh },
        { "outline", &ColorScheme::outline },
        { "inverseSurface", &ColorScheme::inverseSurface },
        { "inverseOnSurface", &ColorScheme::inverseOnSurface },
    };
    for (const auto& [key, member] : roles)
        if (name == key)
            return s.*member;
    // A name not in the table is an error in the test data, so the run stops rather than comparing
    // against some default colour.
    qFatal("unknown role %s", name.constData());
}

// Relative luminance of an sRGB colour. Each channel in 0..1 is linearised: divided by 12.92 at or
// below 0.04045, otherwise raised through the 2.4 power curve. The channels are then weighted,
// green the most, so white gives 1.0 and black gives 0.0.
double relativeLuminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

// Contrast ratio, taking the lighter luminance over the darker, each offset by 0.05. White on
// black gives (1 + 0.05) / (0 + 0.05) = 21, equal colours give 1, and the order of the arguments
// never matters.
double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class ThemeSchemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyRolesTakeTheSeedsHueAtTheirTone_data();
    void keyRolesTakeTheSeedsHueAtTheirTone();
    void errorRolesArePublishedOnes_data();
    void errorRolesArePublishedOnes();
    void contentIsReadableOnItsContainer_data();
    void contentIsReadableOnItsContainer();
    void blendRunsFromOneSchemeToTheOther();
};

// Each row names a role, the hue offset of its palette from the seed in degrees, that palette's
// chroma and the tone the role takes. The light and dark rows of a role differ only in tone.
void ThemeSchemeTest::keyRolesTakeTheSeedsHueAtTheirTone_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<double>("hueShift");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    // Tonal spot: primary chroma 36, secondary 16, tertiary 24 a sixth of the circle on,
    // neutral 6, neutral variant 8.
    QTest::newRow("light primary") << false << QByteArray("primary") << 0.0 << 36.0 << 40.0;
    QTest::newRow("dark primary") << true << QByteArray("primary") << 0.0 << 36.0 << 80.0;
    QTest::newRow("light primary container")
        << false << QByteArray("primaryContainer") << 0.0 << 36.0 << 90.0;
    QTest::newRow("dark primary container")
        << true << QByteArray("primaryContainer") << 0.0 << 36.0 << 30.0;
    QTest::newRow("light secondary container")
        << false << QByteArray("secondaryContainer") << 0.0 << 16.0 << 90.0;
    QTest::newRow("dark secondary container")
        << true << QByteArray("secondaryContainer") << 0.0 << 16.0 << 30.0;
    QTest::newRow("light tertiary") << false << QByteArray("tertiary") << 60.0 << 24.0 << 40.0;
    QTest::newRow("dark tertiary") << true << QByteArray("tertiary") << 60.0 << 24.0 << 80.0;
    // Surface rows come from the neutral palette, so their chroma of 6 falls under the wider hue
    // tolerance.
    QTest::newRow("light surface") << false << QByteArray("surface") << 0.0 << 6.0 << 98.0;
    QTest::newRow("dark surface") << true << QByteArray("surface") << 0.0 << 6.0 << 6.0;
    QTest::newRow("light on surface") << false << QByteArray("onSurface") << 0.0 << 6.0 << 10.0;
    QTest::newRow("dark on surface") << true << QByteArray("onSurface") << 0.0 << 6.0 << 90.0;
    QTest::newRow("light outline") << false << QByteArray("outline") << 0.0 << 8.0 << 50.0;
    QTest::newRow("dark outline") << true << QByteArray("outline") << 0.0 << 8.0 << 60.0;
}

void ThemeSchemeTest::keyRolesTakeTheSeedsHueAtTheirTone()
{
    QFETCH(bool, dark);
    QFETCH(QByteArray, role);
    QFETCH(double, hueShift);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    // The seed's own hue is the reference; hueShift turns it by 60 degrees for tertiary.
    const double seedHue = hct::Hct::fromArgb(Theme::seed).hue();
    const hct::Hct measured = hct::Hct::fromArgb(::role(scheme(dark), role).rgb());
    // The tone must land within half a unit of the row's tone; on failure, the message prints the
    // measured tone.
    QVERIFY2(std::abs(measured.tone() - tone) < 0.5, QByteArray::number(measured.tone()));
    // Low chroma and 8-bit rounding blur the hue of near-greys.
    const double hueTolerance = chroma >= 16 ? 2.0 : 12.0;
    // std::remainder wraps the difference into -180..180, so 359 measured against 1 counts as 2
    // degrees off, not 358.
    const double hueError = std::abs(std::remainder(measured.hue() - (seedHue + hueShift), 360.0));
    QVERIFY2(hueError < hueTolerance, QByteArray::number(measured.hue()));
    // The palette's chroma, or as much as sRGB holds at this hue and tone (light yellows run
    // out early).
    const double available
        = hct::Hct::fromArgb(hct::Hct::toArgb(seedHue + hueShift, 200.0, tone)).chroma();
    const double expected = std::min(chroma, available);
    // The measured chroma may be off by less than 1.5, to allow for the 8-bit channels that rgb()
    // returns.
    QVERIFY2(std::abs(measured.chroma() - expected) < 1.5, QByteArray::number(measured.chroma()));
}

// Error roles are compared exactly with fixed ARGB values instead of being measured in hct::Hct.
void ThemeSchemeTest::errorRolesArePublishedOnes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<uint>("expected");
    QTest::newRow("light error") << false << QByteArray("error") << 0xFFBA1A1Au;
    QTest::newRow("light on error") << false << QByteArray("onError") << 0xFFFFFFFFu;
    QTest::newRow("light error container") << false << QByteArray("errorContainer") << 0xFFFFDAD6u;
    QTest::newRow("light on error container")
        << false << QByteArray("onErrorContainer") << 0xFF410002u;
    QTest::newRow("dark error") << true << QByteArray("error") << 0xFFFFB4ABu;
    QTest::newRow("dark on error") << true << QByteArray("onError") << 0xFF690005u;
    QTest::newRow("dark error container") << true << QByteArray("errorContainer") << 0xFF93000Au;
    QTest::newRow("dark on error container")
        << true << QByteArray("onErrorContainer") << 0xFFFFDAD6u;
}

void ThemeSchemeTest::errorRolesArePublishedOnes()
{
    QFETCH(bool, dark);
    QFETCH(QByteArray, role);
    QFETCH(uint, expected);
    // rgba() includes alpha, so a role that is not fully opaque fails as well.
    QCOMPARE(::role(scheme(dark), role).rgba(), expected);
}

// addRow with a printf-style name adds every pair once for light and once for dark. Each pair
// names the content role first and the container it is read on second.
void ThemeSchemeTest::contentIsReadableOnItsContainer_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("container");
    for (const bool dark : { false, true }) {
        const char* name = dark ? "dark" : "light";
        QTest::addRow("%s on primary", name)
            << dark << QByteArray("onPrimary") << QByteArray("primary");
        QTest::addRow("%s on primary container", name)
            << dark << QByteArray("onPrimaryContainer") << QByteArray("primaryContainer");
        QTest::addRow("%s on secondary container", name)
            << dark << QByteArray("onSecondaryContainer") << QByteArray("secondaryContainer");
        QTest::addRow("%s on surface", name)
            << dark << QByteArray("onSurface") << QByteArray("surface");
        QTest::addRow("%s secondary text", name)
            << dark << QByteArray("onSurfaceVariant") << QByteArray("surfaceContainerHigh");
        QTest::addRow("%s text button", name)
            << dark << QByteArray("primary") << QByteArray("surface");
        QTest::addRow("%s snackbar", name)
            << dark << QByteArray("inverseOnSurface") << QByteArray("inverseSurface");
        QTest::addRow("%s error under a dialog's field", name)
            << dark << QByteArray("error") << QByteArray("surfaceContainerHigh");
        QTest::addRow("%s error button", name)
            << dark << QByteArray("error") << QByteArray("surface");
        QTest::addRow("%s badge", name) << dark << QByteArray("onError") << QByteArray("error");
        QTest::addRow("%s secondary text on a card", name)
            << dark << QByteArray("onSurfaceVariant") << QByteArray("surfaceContainerLow");
        QTest::addRow("%s tab bar", name)
            << dark << QByteArray("onSurface") << QByteArray("surfaceContainer");
        QTest::addRow("%s chosen tab", name)
            << dark << QByteArray("onSurface") << QByteArray("secondaryContainer");
    }
}

void ThemeSchemeTest::contentIsReadableOnItsContainer()
{
    QFETCH(bool, dark);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, container);
    // contrast() ignores the order of its arguments, so content and container could be swapped
    // here without changing the result.
    const double ratio = contrast(role(scheme(dark), content), role(scheme(dark), container));
    // WCAG AA for normal text; read from two metres away, nothing less will do.
    QVERIFY2(ratio >= 4.5, QByteArray::number(ratio));
}

void ThemeSchemeTest::blendRunsFromOneSchemeToTheOther()
{
    const ColorScheme& light = scheme(false);
    const ColorScheme& dark = scheme(true);
    // At 0 the blend is the first scheme and at 1 the second. rgb() drops alpha and QColor's
    // colour model from the comparison.
    QCOMPARE(ColorScheme::blend(light, dark, 0.0).surface.rgb(), light.surface.rgb());
    QCOMPARE(ColorScheme::blend(light, dark, 1.0).primary.rgb(), dark.primary.rgb());
    // At 0.5, surface lies strictly between its light and dark values, and onSurface, which moves
    // the other way, lies strictly between its own.
    const ColorScheme half = ColorScheme::blend(light, dark, 0.5);
    QVERIFY(half.surface.lightness() < light.surface.lightness());
    QVERIFY(half.surface.lightness() > dark.surface.lightness());
    QVERIFY(half.onSurface.lightness() > light.onSurface.lightness());
    QVERIFY(half.onSurface.lightness() < dark.onSurface.lightness());
}

KESTROLAN_TEST_APPLESS_MAIN(ThemeSchemeTest)
#include "theme_scheme_test.moc"
