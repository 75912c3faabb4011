/*
 * Checks how Theme follows the appearance it is given. At construction it applies the matching
 * scheme to the application palette at once, together with the style and the font. When the dark
 * setting changes, a 200 ms QVariantAnimation named themeTransition blends the palette from what
 * is shown toward the new scheme. The tests move that animation by setting its current time rather
 * than waiting, and read the result back through QApplication::palette(). A last test grabs a
 * Notice label and checks its background and text pixels against the scheme.
 */
#include "test_runner.h"
#include "ui/notice.h"
#include "ui/style.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QVariantAnimation>

using namespace kestrolan;

namespace {

// The window colour of the application palette, which the tests compare with the scheme Theme is
// expected to apply.
QColor window()
{
    return QApplication::palette().color(QPalette::Window);
}

// Finds the transition by object name among the theme's children. The result is used without a
// null check even before any change, so Theme must own the animation from construction on.
QVariantAnimation* transition(const Theme& theme)
{
    return theme.findChild<QVariantAnimation*>(QStringLiteral("themeTransition"));
}

} // namespace

class ThemeFollowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithTheSystemSetting_data();
    void startsWithTheSystemSetting();
    void blendsIntoTheNewSchemeOver200Ms();
    void turnsBackFromWhatIsShown();
    void ignoresAnUnchangedSetting();
    void noticeKeepsRedForErrorsAndFollowsTheSchemeOtherwise_data();
    void noticeKeepsRedForErrorsAndFollowsTheSchemeOtherwise();

private:
    // Reference schemes that the tests compare the applied palette with.
    const ColorScheme m_light = ColorScheme::light(Theme::seed);
    const ColorScheme m_dark = ColorScheme::dark(Theme::seed);
};

void ThemeFollowTest::startsWithTheSystemSetting_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void ThemeFollowTest::startsWithTheSystemSetting()
{
    QFETCH(bool, dark);
    ManualAppearance appearance(dark);
    Theme theme(appearance);
    const ColorScheme& expected = dark ? m_dark : m_light;
    QCOMPARE(theme.dark(), dark);
    // A zero state means Stopped: the first scheme is applied without any transition.
    QVERIFY(!transition(theme)->state());
    QCOMPARE(window(), expected.surface);
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), expected.primary);
    QVERIFY(qobject_cast<MaterialStyle*>(QApplication::style()));
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Roboto"));
}

void ThemeFollowTest::blendsIntoTheNewSchemeOver200Ms()
{
    ManualAppearance appearance(false);
    Theme theme(appearance);
    appearance.setDark(true);
    QVariantAnimation* animation = transition(theme);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(window(), m_light.surface); // no jump at the start

    // Setting the current time by hand moves the blend to its midpoint without an event loop. The
    // window's lightness must then lie strictly between the two surfaces'.
    animation->setCurrentTime(100);
    QVERIFY(window().lightness() < m_light.surface.lightness());
    QVERIFY(window().lightness() > m_dark.surface.lightness());
    // shown() reports the blended scheme, and the palette must match it mid-way as well.
    QCOMPARE(QApplication::palette().color(QPalette::Window), theme.shown().surface);

    animation->setCurrentTime(200);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(window(), m_dark.surface);
    QCOMPARE(QApplication::palette().color(QPalette::WindowText), m_dark.onSurface);
    QVERIFY(theme.shown() == m_dark);
}

void ThemeFollowTest::turnsBackFromWhatIsShown()
{
    ManualAppearance appearance(false);
    Theme theme(appearance);
    appearance.setDark(true);
    transition(theme)->setCurrentTime(100);
    const QColor halfway = window();

    // The setting turns back mid-blend. The new transition starts from the halfway colour rather
    // than jumping to either scheme, so at first the window is unchanged.
    appearance.setDark(false);
    QCOMPARE(transition(theme)->state(), QAbstractAnimation::Running);
    QCOMPARE(window(), halfway);
    // Time 200 is the end of the duration, so the blend finishes on light.
    transition(theme)->setCurrentTime(200);
    QVERIFY(!theme.dark());
    QCOMPARE(window(), m_light.surface);
}

void ThemeFollowTest::ignoresAnUnchangedSetting()
{
    ManualAppearance appearance(true);
    Theme theme(appearance);
    // Setting the same value again must not start a transition.
    appearance.setDark(true);
    QCOMPARE(transition(theme)->state(), QAbstractAnimation::Stopped);
    QCOMPARE(window(), m_dark.surface);
}

void ThemeFollowTest::noticeKeepsRedForErrorsAndFollowsTheSchemeOtherwise_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("error");
    QTest::newRow("light info") << false << false;
    QTest::newRow("dark info") << true << false;
    QTest::newRow("light error") << false << true;
    QTest::newRow("dark error") << true << true;
}

void ThemeFollowTest::noticeKeepsRedForErrorsAndFollowsTheSchemeOtherwise()
{
    QFETCH(bool, dark);
    QFETCH(bool, error);
    ManualAppearance appearance(dark);
    Theme theme(appearance);
    QWidget screen;
    screen.resize(800, 600);
    Notice::show(&screen, QStringLiteral("Wrong password."),
        error ? Notice::Kind::error : Notice::Kind::info);
    auto* notice = screen.findChild<QLabel*>(QStringLiteral("notice"));
    QVERIFY(notice);
    // 48 pixels is the least height a notice may have.
    QVERIFY(notice->height() >= 48);
    const QImage image = notice->grab().toImage();
    // The pixel sampled near the left edge at mid height is taken as the background.
    const QColor background = image.pixelColor(8, image.height() / 2);
    const ColorScheme& scheme = dark ? m_dark : m_light;
    // Error notices use one fixed colour in both schemes; other kinds use the scheme's inverse
    // surface.
    QCOMPARE(background, error ? QColor(0xFFD32F2F) : scheme.inverseSurface);
    // Somewhere in the text the text colour shows.
    const QColor text = error ? QColor(Qt::white) : scheme.inverseOnSurface;
    bool found = false;
    // The search needs an exact match, so at least one pixel of the text must be painted in the
    // unblended text colour.
    for (int x = 0; x < image.width() && !found; ++x)
        for (int y = 0; y < image.height() && !found; ++y)
            found = image.pixelColor(x, y) == text;
    QVERIFY(found);
}

KESTROLAN_TEST_MAIN(ThemeFollowTest)
#include "theme_follow_test.moc"
