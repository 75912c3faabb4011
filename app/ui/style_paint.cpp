/*
 * Paints each Material component with QPainter from a colour scheme and the state flags of a style
 * option. buttonVariant and buttonTone choose a button's look from its flat feature, its "variant"
 * and "tone" properties and its role in a dialog button box. buttonContent gives the label colour
 * for that pair, and stateLayer gives the translucent overlay for a press, keyboard focus or
 * hover. Every paint function that draws saves the painter first and restores it afterwards, so
 * the caller's pen, brush and render hints survive. Radii and paddings are the unscaled constants
 * of the header.
 */
#include "ui/style_paint.h"

#include "ui/theme_scheme.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace kestrolan::material {

namespace {

// Material's opacities: disabled containers and content, and the state layers of interaction.
constexpr double disabledContainer = 0.12;
constexpr double disabledContent = 0.38;
constexpr double hoverLayer = 0.08;
constexpr double pressLayer = 0.10;
constexpr double focusLayer = 0.10;

// Replaces the alpha rather than multiplying it, so a colour that is already translucent gets
// exactly the given opacity.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

void fillRounded(QPainter* painter, const QRectF& rect, double radius, const QColor& color)
{
    // Invalid or fully transparent colours draw nothing, so the empty QColor that stateLayer
    // returns for an idle state adds no layer and leaves the pen and brush untouched.
    if (!color.isValid() || color.alpha() == 0)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRoundedRect(rect, radius, radius);
}

void strokeRounded(
    QPainter* painter, const QRectF& rect, double radius, const QColor& color, double width)
{
    // A pen is centred on its path, so the rectangle is inset by half the width to keep the whole
    // line inside `rect`, and the radius shrinks by the same amount to follow the outer curve. A 2
    // px focus border is drawn on a rectangle inset by 1 px, with the field's radius of 4 becoming
    // 3.
    const double inset = width / 2.0;
    painter->setPen(QPen(color, width));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(
        rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
}

bool enabled(const QStyleOption& option)
{
    return option.state & QStyle::State_Enabled;
}

// Any text other than these four names keeps the fallback.
ButtonVariant named(const QString& name, ButtonVariant fallback)
{
    if (name == QLatin1String("filled"))
        return ButtonVariant::filled;
    if (name == QLatin1String("tonal"))
        return ButtonVariant::tonal;
    if (name == QLatin1String("outlined"))
        return ButtonVariant::outlined;
    if (name == QLatin1String("text"))
        return ButtonVariant::text;
    return fallback;
}

void paintCheckMark(QPainter* painter, const QRectF& box, const QColor& color)
{
    QPainterPath mark;
    // The tick's points are fractions of the box, so it grows with the box: in a 24 px box it runs
    // from (4.8, 12.48) to (10.08, 17.28) to (19.2, 7.2).
    mark.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.52);
    mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    mark.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.3);
    painter->setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(mark);
}

void paintChevron(QPainter* painter, const QRectF& box, const QColor& color)
{
    QPainterPath chevron;
    // The chevron is a fixed 6 by 12 px, pointing right and centred in the box whatever the box's
    // size.
    chevron.moveTo(box.center().x() - 3, box.center().y() - 6);
    chevron.lineTo(box.center().x() + 3, box.center().y());
    chevron.lineTo(box.center().x() - 3, box.center().y() + 6);
    painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(chevron);
}

} // namespace

ButtonVariant buttonVariant(const QStyleOptionButton& option, const QWidget* widget)
{
    // Without other information, flat buttons are text buttons and all others are filled.
    const ButtonVariant fallback = (option.features & QStyleOptionButton::Flat)
        ? ButtonVariant::text
        : ButtonVariant::filled;
    if (!widget)
        return fallback;
    // An explicit "variant" property wins over everything else, even inside a dialog button box.
    const QVariant chosen = widget->property("variant");
    if (chosen.isValid())
        return named(chosen.toString(), fallback);
    // Dialog actions: the confirming one stands out, the others are text buttons.
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(widget->parentWidget())) {
        // buttonRole takes a non-const pointer, hence the cast for this lookup.
        auto* button = const_cast<QAbstractButton*>(qobject_cast<const QAbstractButton*>(widget));
        const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
        // Accept, Yes and Apply count as confirming; reject, destructive and every other role give
        // a text button, and the error colour comes only from the separate "tone" property.
        const bool confirms = role == QDialogButtonBox::AcceptRole
            || role == QDialogButtonBox::YesRole || role == QDialogButtonBox::ApplyRole;
        return confirms ? ButtonVariant::filled : ButtonVariant::text;
    }
    return fallback;
}

ButtonTone buttonTone(const QWidget* widget)
{
    // Only the exact text "error" selects the error tone; a missing property or any other value
    // gives primary.
    return widget && widget->property("tone").toString() == QLatin1String("error")
        ? ButtonTone::error
        : ButtonTone::primary;
}

QColor buttonContent(
    const ColorScheme& scheme, ButtonVariant variant, ButtonTone tone, bool isEnabled)
{
    // Disabled content is onSurface at 38 % whatever the variant and tone.
    if (!isEnabled)
        return withAlpha(scheme.onSurface, disabledContent);
    const bool error = tone == ButtonTone::error;
    switch (variant) {
    case ButtonVariant::filled:
        return error ? scheme.onError : scheme.onPrimary;
    case ButtonVariant::tonal:
        return error ? scheme.onErrorContainer : scheme.onSecondaryContainer;
    case ButtonVariant::outlined:
    // Outlined and text buttons have no container, so their content takes the primary or error
    // colour itself through the return below.
    case ButtonVariant::text:
        break;
    }
    return error ? scheme.error : scheme.primary;
}

QColor stateLayer(const QColor& content, const QStyleOption& option)
{
    if (!enabled(option))
        return {};
    // Focus counts only when it came from the keyboard, so a tap that focuses a button draws no
    // focus layer.
    const bool keyboardFocus = (option.state & QStyle::State_HasFocus)
        && (option.state & QStyle::State_KeyboardFocusChange);
    // The order sets the precedence: press (10 %) over keyboard focus (10 %) over hover (8 %).
    // Only one layer is returned, never a sum.
    if (option.state & QStyle::State_Sunken)
        return withAlpha(content, pressLayer);
    if (keyboardFocus)
        return withAlpha(content, focusLayer);
    if (option.state & QStyle::State_MouseOver)
        return withAlpha(content, hoverLayer);
    return {};
}

void paintButton(QPainter* painter, const ColorScheme& scheme, const QStyleOptionButton& option,
    ButtonVariant variant, ButtonTone tone)
{
    const QRectF rect = option.rect;
    // The radius is capped at half the height so that a short button stays a pill: a 32 px tall
    // button gets a radius of 16 instead of 20.
    const double radius = std::min<double>(buttonRadius, rect.height() / 2.0);
    const bool isEnabled = enabled(option);
    const bool error = tone == ButtonTone::error;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (variant == ButtonVariant::filled || variant == ButtonVariant::tonal) {
        const bool filled = variant == ButtonVariant::filled;
        // A disabled container is onSurface at 12 %. Otherwise filled buttons use primary or
        // error, and tonal buttons use secondaryContainer or errorContainer.
        const QColor container = !isEnabled ? withAlpha(scheme.onSurface, disabledContainer)
            : filled                        ? (error ? scheme.error : scheme.primary)
                     : (error ? scheme.errorContainer : scheme.secondaryContainer);
        fillRounded(painter, rect, radius, container);
    }
    if (variant == ButtonVariant::outlined) {
        const QColor outline = !isEnabled ? withAlpha(scheme.onSurface, disabledContainer)
            : error                       ? scheme.error
                                          : scheme.outline;
        strokeRounded(painter, rect, radius, outline, 1.0);
    }
    // The state layer is tinted with the enabled content colour and painted over the container or
    // outline. For a disabled button stateLayer returns an invalid colour, so nothing is added.
    fillRounded(
        painter, rect, radius, stateLayer(buttonContent(scheme, variant, tone, true), option));
    painter->restore();
}

void paintField(QPainter* painter, const ColorScheme& scheme, const QStyleOption& option)
{
    const bool isEnabled = enabled(option);
    // Unlike buttons, a field shows focus from any source, not only the keyboard. Focus and hover
    // are ignored while disabled, so a disabled field keeps its faint border.
    const bool focused = isEnabled && (option.state & QStyle::State_HasFocus);
    const bool hovered = isEnabled && (option.state & QStyle::State_MouseOver);
    const QColor border = !isEnabled ? withAlpha(scheme.onSurface, disabledContainer)
        : focused                    ? scheme.primary
        : hovered                    ? scheme.onSurface
                                     : scheme.outline;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A focused field draws a 2 px border; it stays inside the rectangle through the inset in
    // strokeRounded.
    strokeRounded(painter, option.rect, fieldRadius, border, focused ? 2.0 : 1.0);
    painter->restore();
}

void paintCard(QPainter* painter, const ColorScheme& scheme, const QRectF& rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The fill comes first so the 1 px outline lies on top of the fill's edge.
    fillRounded(painter, rect, cardRadius, scheme.surfaceContainerLow);
    strokeRounded(painter, rect, cardRadius, scheme.outlineVariant, 1.0);
    painter->restore();
}

void paintDialogSurface(QPainter* painter, const ColorScheme& scheme, const QRectF& rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect, dialogRadius, scheme.surfaceContainerHigh);
    painter->restore();
}

void paintIconButton(QPainter* painter, const ColorScheme& scheme, const QStyleOption& option)
{
    const QRectF rect = option.rect;
    // Half the shorter side turns a square rectangle into a circle and a wider one into a pill.
    const double radius = std::min(rect.width(), rect.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A checked (State_On) icon button gets a secondaryContainer background, under its state
    // layer.
    if (option.state & QStyle::State_On)
        fillRounded(painter, rect, radius,
            enabled(option) ? scheme.secondaryContainer
                            : withAlpha(scheme.onSurface, disabledContainer));
    fillRounded(painter, rect, radius, stateLayer(scheme.onSurfaceVariant, option));
    painter->restore();
}

void paintMenuPanel(QPainter* painter, const ColorScheme& scheme, const QStyleOption& option)
{
    painter->save();
    painter->fillRect(option.rect, scheme.surfaceContainer);
    painter->setPen(scheme.outlineVariant);
    painter->setBrush(Qt::NoBrush);
    // The menu panel has square corners; the half-pixel inset puts the 1 px line on pixel centres
    // inside the rectangle.
    painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

void paintMenuItem(QPainter* painter, const ColorScheme& scheme, const QStyleOptionMenuItem& option)
{
    painter->save();
    const QRect rect = option.rect;
    // A separator is only a line through its vertical centre, whatever its state.
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(scheme.outlineVariant);
        painter->drawLine(rect.left(), rect.center().y(), rect.right(), rect.center().y());
        painter->restore();
        return;
    }
    const bool isEnabled = enabled(option);
    const QColor content
        = isEnabled ? scheme.onSurface : withAlpha(scheme.onSurface, disabledContent);
    // A highlighted item gets a flat onSurface layer at the press opacity.
    if (isEnabled && (option.state & QStyle::State_Selected))
        painter->fillRect(rect, withAlpha(scheme.onSurface, pressLayer));

    int left = rect.left() + menuItemPadding;
    // A leading column is reserved whenever the menu has any checkable item or any icon, so labels
    // line up across items. A check mark takes precedence over the icon, and the label then starts
    // at rect.left() + 12 + 24 + 12, that is 48 px in.
    if (option.menuHasCheckableItems || option.maxIconWidth > 0) {
        const QRectF leading(
            left, rect.center().y() - menuIndicator / 2.0 + 0.5, menuIndicator, menuIndicator);
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked)
            paintCheckMark(painter, leading, content);
        else if (!option.icon.isNull())
            option.icon.paint(painter, leading.toRect(), Qt::AlignCenter,
                isEnabled ? QIcon::Normal : QIcon::Disabled);
        left += menuIndicator + menuItemPadding;
    }
    int right = rect.right() - menuItemPadding;
    // A submenu reserves 24 px at the right for its chevron, which narrows the label and shortcut
    // box.
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        paintChevron(painter,
            QRectF(right - menuIndicator, rect.top(), menuIndicator, rect.height()), content);
        right -= menuIndicator;
    }

    // Text after a tab is the shortcut. It is drawn right-aligned in the same box as the
    // left-aligned label, in onSurfaceVariant while enabled: "Open\tCtrl+O" shows "Open" at the
    // left and "Ctrl+O" at the right.
    const qsizetype tab = option.text.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? option.text : option.text.left(tab);
    painter->setFont(option.font);
    painter->setPen(content);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic;
    painter->drawText(
        QRect(left, rect.top(), right - left, rect.height()), flags | Qt::AlignLeft, label);
    if (tab >= 0) {
        painter->setPen(isEnabled ? scheme.onSurfaceVariant : content);
        painter->drawText(QRect(left, rect.top(), right - left, rect.height()),
            flags | Qt::AlignRight, option.text.mid(tab + 1));
    }
    painter->restore();
}

void paintScrollBar(QPainter* painter, const ColorScheme& scheme, const QStyleOptionSlider& option,
    const QRect& slider)
{
    // A bar that is kept in place while there is nothing to scroll shows nothing.
    if (slider.isEmpty() || option.minimum == option.maximum)
        return;
    // Press and hover count only while the slider is the active subcontrol, so hovering over the
    // track leaves the thumb at its resting 38 %.
    const bool pressed = (option.state & QStyle::State_Sunken)
        && (option.activeSubControls & QStyle::SC_ScrollBarSlider);
    const bool hovered = (option.state & QStyle::State_MouseOver)
        && (option.activeSubControls & QStyle::SC_ScrollBarSlider);
    const double alpha = pressed ? 0.75 : hovered ? 0.6 : 0.38;
    // The thumb is inset by 3 px on each side across the bar: in a 12 px bar it is 6 px thick,
    // with a radius of 3.
    const QRectF thumb = option.orientation == Qt::Horizontal
        ? QRectF(slider).adjusted(0, 3, 0, -3)
        : QRectF(slider).adjusted(3, 0, -3, 0);
    const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, thumb, radius, withAlpha(scheme.onSurfaceVariant, alpha));
    painter->restore();
}

} // namespace kestrolan::material
