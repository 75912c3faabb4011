#pragma once

#include "ui/theme_scheme.h"

#include <QPalette>

class QStyle;
class QWidget;

namespace kestrolan {

// A colour role of the scheme, for the colours that Qt's palette has no role for: error,
// outline, the containers.
using SchemeRole = QColor ColorScheme::*;

// The scheme a style paints with: the Material style's, or the light scheme of the seed under
// any other style.
const ColorScheme& schemeOf(const QStyle* style);
// The scheme `widget` is painted with.
const ColorScheme& schemeOf(const QWidget* widget);

// Keeps `role` of the widget's palette at the scheme's `schemeRole`, also when the scheme
// changes while the widget is shown.
void followScheme(QWidget* widget, QPalette::ColorRole role, SchemeRole schemeRole);

} // namespace kestrolan
