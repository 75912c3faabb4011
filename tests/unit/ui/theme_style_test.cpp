/*
 * Checks the widget style installed by Theme: touch-sized hints for buttons, fields, tool buttons
 * and menu items, and the container colour each push-button variant paints. It also checks that a
 * dialog stresses its accepting button, that styled frames are drawn as cards and that a
 * scroll-bar thumb keeps a least length. One Theme is built in initTestCase on a ManualAppearance
 * member and lives for every test as a child of the test object. Each test builds widgets, then
 * grabs or measures them, with expected colours taken from m_theme->shown().
 */
#include "test_runner.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;

namespace {

// The colour a button paints near its left end, on its vertical centre: container, not label.
QColor containerOf(QWidget& button)
{
    const QImage image = button.grab().toImage();
    return image.pixelColor(6, image.height() / 2);
}

} // namespace

class ThemeStyleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void controlsAreLargeEnoughToTouch();
    void buttonVariantsPaintTheirContainers_data();
    void buttonVariantsPaintTheirContainers();
    void dialogActionsStressTheConfirmingOne();
    void aStyledPanelIsACard();
    void scrollBarThumbStaysGrabbable();

private:
    // Default-built appearance. Expected colours are read from shown() rather than from a named
    // scheme.
    ManualAppearance m_appearance;
    Theme* m_theme = nullptr;
};

void ThemeStyleTest::initTestCase()
{
    // Parented to the test object, so the theme lives until the whole run ends. QtTest calls
    // initTestCase before any data function, and buttonVariantsPaintTheirContainers_data already
    // reads colours from the theme.
    m_theme = new Theme(m_appearance, this);
}

void ThemeStyleTest::controlsAreLargeEnoughToTouch()
{
    QPushButton button(QStringLiteral("OK"));
    // max(hint, 48) equals the hint only when the hint is at least 48, and QCOMPARE prints both
    // numbers on failure.
    QCOMPARE(std::max(button.sizeHint().height(), 48), button.sizeHint().height());
    QVERIFY(button.sizeHint().width() >= 48);
    QPushButton flat(QStringLiteral("Cancel"));
    flat.setFlat(true);
    QVERIFY(flat.sizeHint().height() >= 48);

    QLineEdit field;
    // Text fields must be exactly 56 pixels high; unlike the other controls, this is not a
    // minimum.
    QCOMPARE(field.sizeHint().height(), 56);

    QToolButton icon;
    icon.setAutoRaise(true);
    icon.setIconSize({ 24, 24 });
    QVERIFY(icon.sizeHint().height() >= 48);
    QVERIFY(icon.sizeHint().width() >= 48);

    QMenu menu;
    QAction* first = menu.addAction(QStringLiteral("English"));
    QAction* second = menu.addAction(QStringLiteral("Deutsch"));
    second->setCheckable(true);
    // The menu is popped up without showing on screen so that its items get geometry. The
    // checkable second item must be no shorter than the plain first one.
    menu.setAttribute(Qt::WA_DontShowOnScreen);
    menu.popup({ 0, 0 });
    QVERIFY(menu.actionGeometry(first).height() >= 48);
    QVERIFY(menu.actionGeometry(second).height() >= 48);
    menu.close();
}

void ThemeStyleTest::buttonVariantsPaintTheirContainers_data()
{
    const ColorScheme& scheme = m_theme->shown();
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QColor>("container");
    QTest::newRow("plain button is filled") << QString() << false << scheme.primary;
    QTest::newRow("flat button is a text button") << QString() << true << scheme.surface;
    QTest::newRow("tonal") << QStringLiteral("tonal") << false << scheme.secondaryContainer;
    QTest::newRow("outlined") << QStringLiteral("outlined") << false << scheme.surface;
    QTest::newRow("text") << QStringLiteral("text") << false << scheme.surface;
    // An explicit variant property wins over setFlat: "filled" paints primary even on a flat
    // button.
    QTest::newRow("variant wins over flat") << QStringLiteral("filled") << true << scheme.primary;
}

void ThemeStyleTest::buttonVariantsPaintTheirContainers()
{
    QFETCH(QString, variant);
    QFETCH(bool, flat);
    QFETCH(QColor, container);
    QWidget page;
    // The auto-filled page shows the surface behind variants with no fill of their own, so
    // outlined and text buttons read as surface at the sample point.
    page.setAutoFillBackground(true);
    auto* button = new QPushButton(QStringLiteral("Continue"), &page);
    button->setFlat(flat);
    if (!variant.isEmpty())
        button->setProperty("variant", variant);
    button->resize(button->sizeHint());
    page.resize(button->size());
    const QImage image = page.grab().toImage();
    // Same sample point as containerOf, but grabbed from the page, so a transparent button shows
    // the page behind it.
    QCOMPARE(image.pixelColor(6, image.height() / 2), container);
}

void ThemeStyleTest::dialogActionsStressTheConfirmingOne()
{
    QDialogButtonBox box;
    box.setAutoFillBackground(true);
    QPushButton* save = box.addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // The box is laid out at its size hint before grabbing, so each button has its final geometry.
    box.resize(box.sizeHint());
    QCOMPARE(containerOf(*save), m_theme->shown().primary);
    // Only inequality is checked for Cancel: any container other than primary passes.
    QVERIFY(containerOf(*cancel) != m_theme->shown().primary);
}

void ThemeStyleTest::aStyledPanelIsACard()
{
    QWidget page;
    page.setAutoFillBackground(true);
    page.resize(300, 200);
    auto* card = new QFrame(&page);
    card->setFrameShape(QFrame::StyledPanel);
    card->setGeometry(20, 20, 260, 160);
    const QImage image = page.grab().toImage();
    // The centre pixel is inside the frame, and (5, 5) is in the 20-pixel margin outside it.
    QCOMPARE(image.pixelColor(150, 100), m_theme->shown().surfaceContainerLow);
    QCOMPARE(image.pixelColor(5, 5), m_theme->shown().surface);
}

void ThemeStyleTest::scrollBarThumbStaysGrabbable()
{
    QScrollBar bar(Qt::Vertical);
    // With a range of 100000 and a page step of 10, a proportional thumb on 400 pixels would be 10
    // / 100010 × 400, about 0.04 pixels. The style must hold it at 48.
    bar.setRange(0, 100000);
    bar.setPageStep(10);
    bar.resize(12, 400);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.pageStep = bar.pageStep();
    // At the maximum position the thumb sits at the far end, so its last row must be the bar's
    // last row.
    option.sliderPosition = bar.maximum();
    const QRect thumb = bar.style()->subControlRect(
        QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    QCOMPARE(thumb.height(), 48);
    QCOMPARE(thumb.bottom(), bar.rect().bottom());
}

KESTROLAN_TEST_MAIN(ThemeStyleTest)
#include "theme_style_test.moc"
