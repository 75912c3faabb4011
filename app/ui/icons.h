#pragma once

#include "ui/scheme_role.h"

#include <QColor>
#include <QIcon>
#include <QPalette>

class QPainter;
class QRectF;

namespace kestrolan {

// The bundled Material pictograms (assets/icons), found by their Material name. They are tinted
// when they are drawn, so a change of colour scheme needs no new icons; tinted pictures are
// cached by name, size and colour.

// Whether a pictogram of that name is bundled.
bool hasMaterialIcon(const QString& name);

// Drawn in `role` of the application palette in effect at paint time, from its disabled group
// for the disabled mode.
QIcon materialIcon(const QString& name, QPalette::ColorRole role = QPalette::ButtonText);

// Drawn in `role` of the colour scheme in effect at paint time; for the disabled mode, in the
// disabled content colour of the scheme.
QIcon materialIcon(const QString& name, SchemeRole role);

// Drawn in `color`, faded for the disabled mode.
QIcon materialIcon(const QString& name, const QColor& color);

// Draws the pictogram into `rect` (centred, square) in `color`; nothing for an unknown name.
void paintMaterialIcon(
    QPainter& painter, const QString& name, const QRectF& rect, const QColor& color);

} // namespace kestrolan
