/*
 * A round widget for a call type: a filled disc in the type's colour with a white Material
 * pictogram centred in it, or a ring in the palette's Dark colour when there is no pictogram.
 * Sizes are scaled when set and only read when painting.
 */
#include "screens/shared/call_type_disc.h"

#include "ui/icons.h"
#include "ui/style.h"

#include <QPainter>

namespace kestrolan {

CallTypeDisc::CallTypeDisc(QWidget* parent)
    : QWidget(parent)
{
    // A 44 disc with a 22 pictogram, both before scaling.
    setDiameter(44, 22);
}

void CallTypeDisc::setDiameter(int diameter, int pictogramSize)
{
    const int sized = scaledSize(diameter);
    setFixedSize(sized, sized);
    m_pictogramSize = scaledSize(pictogramSize);
    update();
}

void CallTypeDisc::setLook(QColor color, std::optional<QString> pictogram)
{
    // Setting the same look again causes no repaint.
    if (color == m_color && pictogram == m_pictogram)
        return;
    m_color = color;
    m_pictogram = std::move(pictogram);
    update();
}

void CallTypeDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the antialiased edge and the 2-pixel ring inside the widget.
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_pictogram) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(disc);
        QRectF icon(0, 0, m_pictogramSize, m_pictogramSize);
        icon.moveCenter(disc.center());
        paintMaterialIcon(painter, *m_pictogram, icon, Qt::white);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Dark), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc);
    }
}

} // namespace kestrolan
