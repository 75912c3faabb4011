/*
 * Checks the hct colour code against reference values. The tests measure the hue, chroma and tone
 * of known colours, build tonal palettes from a hue and chroma, convert colours there and back,
 * and check that chroma is reduced when the asked colour cannot be shown. Palette and round-trip
 * checks go through near, which accepts a difference of one 8-bit step per channel and ignores
 * alpha. A failed colour check prints both colours as six hex digits through mismatch.
 */
#include "test_runner.h"
#include "ui/hct/hct.h"
#include "ui/hct/tonal_palette.h"

#include <QTest>

using namespace kestrolan::hct;

namespace {

// Published references are given to the nearest 8-bit step; independent solvers may round the
// other way by one.
bool near(QRgb actual, QRgb expected)
{
    // Each colour channel may differ by at most one; alpha is not compared.
    return std::abs(qRed(actual) - qRed(expected)) <= 1
        && std::abs(qGreen(actual) - qGreen(expected)) <= 1
        && std::abs(qBlue(actual) - qBlue(expected)) <= 1;
}

QByteArray hex(QRgb argb)
{
    // Worked: 0xFF0001AC masks to 0x1AC, prints as 1ac and pads to 0001ac.
    return QByteArray::number(argb & 0xFFFFFF, 16).rightJustified(6, '0');
}

QByteArray mismatch(QRgb actual, QRgb expected)
{
    return QByteArray(hex(actual) + " instead of " + hex(expected));
}

} // namespace

class HctColorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void measuresKnownColours_data();
    void measuresKnownColours();
    void buildsPublishedTonalPalettes_data();
    void buildsPublishedTonalPalettes();
    void roundTripsEveryColour_data();
    void roundTripsEveryColour();
    void givesWayInChromaOutsideTheGamut_data();
    void givesWayInChromaOutsideTheGamut();
};

void HctColorTest::measuresKnownColours_data()
{
    QTest::addColumn<uint>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("red") << 0xFFFF0000u << 27.408 << 113.357 << 53.233;
    QTest::newRow("green") << 0xFF00FF00u << 142.139 << 108.410 << 87.737;
    QTest::newRow("blue") << 0xFF0000FFu << 282.788 << 87.230 << 32.302;
    QTest::newRow("white") << 0xFFFFFFFFu << 209.492 << 2.869 << 100.0;
    QTest::newRow("black") << 0xFF000000u << 0.0 << 0.0 << 0.0;
}

void HctColorTest::measuresKnownColours()
{
    QFETCH(uint, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromArgb(argb);
    // Each measure must be within 0.01 of the reference; the message shows the value actually got.
    QVERIFY2(std::abs(hct.hue() - hue) < 0.01, QByteArray::number(hct.hue()));
    QVERIFY2(std::abs(hct.chroma() - chroma) < 0.01, QByteArray::number(hct.chroma()));
    QVERIFY2(std::abs(hct.tone() - tone) < 0.01, QByteArray::number(hct.tone()));
}

void HctColorTest::buildsPublishedTonalPalettes_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::addColumn<uint>("expected");
    // The palette of pure blue at its own hue and chroma.
    const Hct blue = Hct::fromArgb(0xFF0000FF);
    const struct {
        double tone;
        uint argb;
    } blueTones[] = { { 0, 0xFF000000 }, { 10, 0xFF00006E }, { 20, 0xFF0001AC }, { 30, 0xFF0000EF },
        { 40, 0xFF343DFF }, { 50, 0xFF5A64FF }, { 60, 0xFF7C84FF }, { 70, 0xFF9DA3FF },
        { 80, 0xFFBEC2FF }, { 90, 0xFFE0E0FF }, { 95, 0xFFF1EFFF }, { 99, 0xFFFFFBFF },
        { 100, 0xFFFFFFFF } };
    for (const auto& row : blueTones)
        QTest::addRow("blue %g", row.tone) << blue.hue() << blue.chroma() << row.tone << row.argb;
    // The Material 3 baseline primary palette, keyed on 6750A4.
    const Hct baseline = Hct::fromArgb(0xFF6750A4);
    const struct {
        double tone;
        uint argb;
    } baselineTones[] = { { 0, 0xFF000000 }, { 10, 0xFF21005D }, { 20, 0xFF381E72 },
        { 40, 0xFF6750A4 }, { 80, 0xFFD0BCFF }, { 90, 0xFFEADDFF }, { 100, 0xFFFFFFFF } };
    for (const auto& row : baselineTones)
        QTest::addRow("6750A4 %g", row.tone)
            << baseline.hue() << baseline.chroma() << row.tone << row.argb;
    // The error palette every Material 3 scheme shares.
    const struct {
        double tone;
        uint argb;
    } errorTones[] = { { 10, 0xFF410002 }, { 20, 0xFF690005 }, { 30, 0xFF93000A },
        { 40, 0xFFBA1A1A }, { 80, 0xFFFFB4AB }, { 90, 0xFFFFDAD6 } };
    // These rows take hue 25 and chroma 84 as given instead of measuring a key colour.
    for (const auto& row : errorTones)
        QTest::addRow("error %g", row.tone) << 25.0 << 84.0 << row.tone << row.argb;
}

void HctColorTest::buildsPublishedTonalPalettes()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    QFETCH(uint, expected);
    // A palette returns the colour at any asked tone for its fixed hue and chroma.
    const QRgb actual = TonalPalette(hue, chroma).tone(tone);
    QVERIFY2(near(actual, expected), mismatch(actual, expected));
}

void HctColorTest::roundTripsEveryColour_data()
{
    QTest::addColumn<uint>("argb");
    QTest::newRow("amber 500") << 0xFFFFC107u;
    QTest::newRow("baseline purple") << 0xFF6750A4u;
    QTest::newRow("red 700") << 0xFFD32F2Fu;
    QTest::newRow("orange 800") << 0xFFEF6C00u;
    QTest::newRow("dark brown") << 0xFF5D4037u;
    QTest::newRow("teal") << 0xFF00897Bu;
    QTest::newRow("mid grey") << 0xFF808080u;
    QTest::newRow("near black") << 0xFF030303u;
    QTest::newRow("near white") << 0xFFFEFEFDu;
    QTest::newRow("cyan") << 0xFF00FFFFu;
    QTest::newRow("magenta") << 0xFFFF00FFu;
}

void HctColorTest::roundTripsEveryColour()
{
    QFETCH(uint, argb);
    const Hct hct = Hct::fromArgb(argb);
    // The measured values are fed straight back, and the result must be within one step per
    // channel.
    const QRgb back = Hct::toArgb(hct.hue(), hct.chroma(), hct.tone());
    QVERIFY2(near(back, argb), mismatch(back, argb));
}

void HctColorTest::givesWayInChromaOutsideTheGamut_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("tone");
    QTest::newRow("red at mid tone") << 27.0 << 50.0;
    QTest::newRow("yellow at dark tone") << 90.0 << 20.0;
    QTest::newRow("blue at light tone") << 280.0 << 90.0;
    QTest::newRow("green at tone 99") << 140.0 << 99.0;
}

void HctColorTest::givesWayInChromaOutsideTheGamut()
{
    QFETCH(double, hue);
    QFETCH(double, tone);
    // Asks for chroma 200 at each hue and tone. The tone must hold within 0.5 and the hue within 2
    // degrees, while the chroma drops below 200.
    const Hct result = Hct::fromArgb(Hct::toArgb(hue, 200.0, tone));
    QVERIFY2(std::abs(result.tone() - tone) < 0.5, QByteArray::number(result.tone()));
    QVERIFY2(std::abs(result.hue() - hue) < 2.0, QByteArray::number(result.hue()));
    QVERIFY(result.chroma() < 200.0);
    // Nothing of the available chroma is given away: a little more is already outside.
    const Hct more = Hct::fromArgb(Hct::toArgb(hue, result.chroma() + 3.0, tone));
    // Worked: if the first result had chroma 60, asking for 63 must measure under 61.5.
    QVERIFY2(more.chroma() < result.chroma() + 1.5, QByteArray::number(more.chroma()));
}

KESTROLAN_TEST_APPLESS_MAIN(HctColorTest)
#include "hct_color_test.moc"
