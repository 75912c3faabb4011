/*
 * A QProxyStyle over Fusion that paints the application in the Material look from one ColorScheme.
 * Its metric, hint and size overrides bring controls up to the touch target and drop button
 * shifts, default indicators, underlines and etching. Its draw overrides hand buttons, fields,
 * cards, menus, scroll bars and icon buttons to the paint helpers with m_scheme, and pass
 * everything else on to Fusion. Translucent top-level dialogs get their rounded surface from an
 * event filter that polish installs and unpolish removes. sizeFactor and scaledSize scale base
 * sizes by the application style's factor, or by 1 under any other style.
 */
#include "ui/style.h"

#include "ui/style_paint.h"
#include "ui/theme_palette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace kestrolan {

using namespace material;

namespace {

bool isCard(const QWidget* widget)
{
    // Scroll areas are QFrames too and may keep StyledPanel. They are left out so drawPrimitive
    // can draw no frame for them.
    const auto* frame = qobject_cast<const QFrame*>(widget);
    return frame && !qobject_cast<const QAbstractScrollArea*>(widget)
        && frame->frameShape() == QFrame::StyledPanel;
}

bool isRoundedDialog(const QWidget* widget)
{
    // polish, unpolish and the paint filter all use this same test.
    return qobject_cast<const QDialog*>(widget) && widget->isWindow()
        && widget->testAttribute(Qt::WA_TranslucentBackground);
}

QSize menuItemSize(const QStyleOptionMenuItem& item, const QSize& contents, int target)
{
    // Separators keep the contents width at the separator height. Other items add padding around
    // the text, a column for a check or icon, room for a shortcut and a submenu arrow, and are at
    // least `target` tall.
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return { contents.width(), menuSeparatorHeight };
    int width = menuItemPadding + contents.width() + menuItemPadding;
    if (item.menuHasCheckableItems || item.maxIconWidth > 0)
        width += menuIndicator + menuItemPadding;
    if (item.reservedShortcutWidth > 0)
        width += menuIndicator + item.reservedShortcutWidth;
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        width += menuIndicator;
    return { width, std::max(target, contents.height()) };
}

} // namespace

MaterialStyle::MaterialStyle(const ColorScheme& scheme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_scheme(scheme)
{
    setObjectName(QStringLiteral("materialStyle"));
}

QPalette MaterialStyle::standardPalette() const
{
    return paletteFor(m_scheme);
}

int MaterialStyle::pixelMetric(
    PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    // Buttons get no shift on press and no room for a default-button frame, which
    // PE_FrameDefaultButton also leaves unpainted.
    case PM_ButtonDefaultIndicator:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuHMargin:
        return 0;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuVMargin:
        return menuVerticalMargin;
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    // The minimum thumb length is a touch target, as in subControlRect.
    case PM_ScrollBarSliderMin:
        return scaled(touchTarget);
    case PM_ButtonIconSize:
        return scaled(20);
    case PM_TextCursorWidth:
        return 2;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int MaterialStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returned) const
{
    switch (hint) {
    // Dialog buttons get no icons, mnemonics are not underlined and disabled text is not etched.
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_UnderlineShortcut:
    case SH_EtchDisabledText:
        return 0;
    // A click on the track moves the thumb there directly instead of paging.
    case SH_ScrollBar_LeftClickAbsolutePosition:
        return 1;
    case SH_LineEdit_PasswordCharacter:
        // A hidden field shows a bullet for each character, as the sign-in and pairing texts
        // describe it, not Fusion's large black circle.
        return 0x2022;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
}

QSize MaterialStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    // Push buttons get the padding of their variant on both sides and 20 scaled pixels of extra
    // height, and are at least the touch target both ways.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        button && type == CT_PushButton) {
        const int padding
            = scaled(buttonVariant(*button, widget) == ButtonVariant::text ? textButtonPadding
                                                                           : buttonPadding);
        return { std::max(size.width() + 2 * padding, scaled(touchTarget)),
            std::max(size.height() + scaled(20), scaled(touchTarget)) };
    }
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        item && type == CT_MenuItem)
        return menuItemSize(*item, size, scaled(touchTarget));
    switch (type) {
    case CT_LineEdit:
        // Fields are at least fieldHeight tall, and their padding matches the inset of
        // SE_LineEditContents.
        return { size.width() + 2 * fieldPadding, std::max(size.height(), scaled(fieldHeight)) };
    case CT_ToolButton:
        return QProxyStyle::sizeFromContents(type, option, size, widget)
            .expandedTo({ scaled(touchTarget), scaled(touchTarget) });
    default:
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
}

QRect MaterialStyle::subElementRect(
    SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Only framed line edits are inset, the same ones that drawPrimitive paints as fields.
    if (element == SE_LineEditContents && frame && frame->lineWidth > 0)
        return option->rect.adjusted(fieldPadding, 0, -fieldPadding, 0);
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect MaterialStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
    SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // No step arrows: the whole bar is track, and the thumb is long enough to grab by finger.
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect rect = bar->rect;
    const int length = horizontal ? rect.width() : rect.height();
    // Computed in 64 bits so that maximum - minimum and pageStep * length cannot overflow an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0) {
        // The thumb shows the visible share: length 400, range 600 and page 200 give 200 * 400 /
        // 800 = 100. That is then raised to a touch target unless the bar is shorter than one. An
        // empty range fills the whole bar.
        thumb = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
        thumb = std::clamp(thumb, std::min(scaled(touchTarget), length), length);
    }
    // The thumb's start maps sliderPosition over the free length: position 300 of 0..600 with 300
    // px free starts at 150.
    const int start = sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    const auto along = [&](int from, int extent) {
        return horizontal ? QRect(rect.left() + from, rect.top(), extent, rect.height())
                          : QRect(rect.left(), rect.top() + from, rect.width(), extent);
    };
    switch (subControl) {
    case SC_ScrollBarSlider:
        return along(start, thumb);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + thumb, length - start - thumb);
    case SC_ScrollBarGroove:
        return rect;
    default:
        // Arrow buttons and any other part get an empty rectangle, so they take no space.
        return {};
    }
}

void MaterialStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonTool:
        paintIconButton(painter, m_scheme, *option);
        return;
    // The default-button frame and the menu frame are not drawn; PE_PanelMenu paints the menu.
    case PE_FrameDefaultButton:
    case PE_FrameMenu:
        return;
    case PE_FrameFocusRect:
        // Buttons show focus with their state layer.
        if (qobject_cast<const QAbstractButton*>(widget))
            return;
        break;
    case PE_PanelLineEdit:
        // Frameless line edits fall through to Fusion.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && frame->lineWidth > 0) {
            paintField(painter, m_scheme, *option);
            return;
        }
        break;
    case PE_Frame:
        if (isCard(widget)) {
            paintCard(painter, m_scheme, option->rect);
            return;
        }
        // Other scroll areas get no frame at all.
        if (qobject_cast<const QAbstractScrollArea*>(widget))
            return;
        break;
    case PE_PanelMenu:
        paintMenuPanel(painter, m_scheme, *option);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MaterialStyle::drawControl(ControlElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        // The bevel's look depends on the variant and tone found for the widget.
        if (element == CE_PushButtonBevel) {
            paintButton(
                painter, m_scheme, *button, buttonVariant(*button, widget), buttonTone(widget));
            return;
        }
        if (element == CE_PushButtonLabel) {
            // Fusion draws the label from a copy of the option. In that copy, ButtonText in every
            // colour group is the variant's content colour for the enabled or disabled state.
            QStyleOptionButton label = *button;
            label.palette.setColor(QPalette::All, QPalette::ButtonText,
                buttonContent(m_scheme, buttonVariant(*button, widget), buttonTone(widget),
                    button->state & State_Enabled));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
    }
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        item && element == CE_MenuItem) {
        paintMenuItem(painter, m_scheme, *item);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MaterialStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        bar && control == CC_ScrollBar) {
        // The thumb rectangle comes from subControlRect, so the painted thumb matches the
        // rectangle reported for the slider.
        paintScrollBar(
            painter, m_scheme, *bar, subControlRect(control, option, SC_ScrollBarSlider, widget));
        return;
    }
    if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        tool && control == CC_ToolButton) {
        // An icon button that opens a menu needs no arrow: the menu is what a tap does.
        QStyleOptionToolButton plain = *tool;
        // Split buttons (MenuButtonPopup) keep their menu part.
        if (!(plain.features & QStyleOptionToolButton::MenuButtonPopup))
            plain.features &= ~QStyleOptionToolButton::HasMenu;
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void MaterialStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Line edits receive hover events, so their hover state reaches the field painting.
    if (qobject_cast<QLineEdit*>(widget))
        widget->setAttribute(Qt::WA_Hover);
    if (isRoundedDialog(widget))
        widget->installEventFilter(this);
}

void MaterialStyle::unpolish(QWidget* widget)
{
    if (isRoundedDialog(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

double sizeFactor()
{
    // Outside the Material style, sizes stay at their base values.
    const auto* style = qobject_cast<const MaterialStyle*>(QApplication::style());
    return style ? style->sizeFactor() : 1.0;
}

int scaledSize(double base)
{
    // Rounded to the nearest pixel: 48 at a factor of 1.3 is 62.4, so 62.
    return int(std::lround(base * sizeFactor()));
}

bool MaterialStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // The rounded surface is painted here, in the filter, on each paint event the dialog
        // receives.
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && isRoundedDialog(dialog)) {
            QPainter painter(dialog);
            paintDialogSurface(&painter, m_scheme, dialog->rect());
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

} // namespace kestrolan
