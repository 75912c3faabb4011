#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QStyleOption;
class QStyleOptionButton;
class QStyleOptionMenuItem;
class QStyleOptionSlider;
class QWidget;

namespace kestrolan {

struct ColorScheme;

// Painting of the Material components, one function per component; MaterialStyle decides
// where each applies.
namespace material {

enum class ButtonVariant { filled, tonal, outlined, text };
// The colour family of a button: the primary one, or the error one for actions that destroy.
enum class ButtonTone { primary, error };

// Touch sizes and shapes.
constexpr int touchTarget = 48;
constexpr int buttonRadius = 20;
constexpr int buttonPadding = 24;
constexpr int textButtonPadding = 12;
constexpr int fieldHeight = 56;
constexpr int fieldPadding = 16;
constexpr int fieldRadius = 4;
constexpr int cardRadius = 12;
constexpr int dialogRadius = 28;
constexpr int menuItemPadding = 12;
constexpr int menuIndicator = 24;
constexpr int menuVerticalMargin = 8;
constexpr int menuSeparatorHeight = 17;
constexpr int scrollBarExtent = 12;

ButtonVariant buttonVariant(const QStyleOptionButton& option, const QWidget* widget);
ButtonTone buttonTone(const QWidget* widget);
// The colour of a button's label and icon.
QColor buttonContent(
    const ColorScheme& scheme, ButtonVariant variant, ButtonTone tone, bool enabled);

// Content colour over a container at the opacity of the interaction the state shows.
QColor stateLayer(const QColor& content, const QStyleOption& option);

void paintButton(QPainter* painter, const ColorScheme& scheme, const QStyleOptionButton& option,
    ButtonVariant variant, ButtonTone tone);
void paintField(QPainter* painter, const ColorScheme& scheme, const QStyleOption& option);
void paintCard(QPainter* painter, const ColorScheme& scheme, const QRectF& rect);
void paintDialogSurface(QPainter* painter, const ColorScheme& scheme, const QRectF& rect);
void paintIconButton(QPainter* painter, const ColorScheme& scheme, const QStyleOption& option);
void paintMenuPanel(QPainter* painter, const ColorScheme& scheme, const QStyleOption& option);
void paintMenuItem(
    QPainter* painter, const ColorScheme& scheme, const QStyleOptionMenuItem& option);
void paintScrollBar(QPainter* painter, const ColorScheme& scheme, const QStyleOptionSlider& option,
    const QRect& slider);

} // namespace material

} // namespace kestrolan
