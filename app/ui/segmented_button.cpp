/*
 * Draws Material's single-choice segmented button as one outlined pill. The container paints the
 * outline and one-pixel dividers into the layout's margins and spacing. Each Segment clips its
 * fill, state layer, icon and label to its own share of that pill. A QButtonGroup, exclusive by
 * default, keeps the segments by id, and its idClicked is forwarded as this widget's signal.
 */
#include "ui/segmented_button.h"

#include "ui/icons.h"
#include "ui/scheme_role.h"
#include "ui/style.h"
#include "ui/style_paint.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kestrolan {

namespace {

// The horizontal order of a segment's content is padding, glyph, gap, label, padding.
constexpr int padding = 12;
constexpr int glyph = 18;
constexpr int iconGap = 8;
// The outline and the dividers lie in this gap around and between the segments.
constexpr int line = 1;

// The radius is half the height, so both ends are full half circles.
QPainterPath pill(const QRectF& rect)
{
    QPainterPath path;
    const qreal radius = rect.height() / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// One segment: paints its share of the pill, never a shape of its own.
class Segment : public QToolButton {
public:
    Segment(const QString& pictogram, QWidget* parent)
        : QToolButton(parent)
        , m_pictogram(pictogram)
    {
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        // Rounded up and a pixel more: eliding measures in fractions, and a label exactly as
        // wide as its room would lose its end.
        const int label = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(text()))) + 1;
        // A label of 54.3 px gives 55 + 1 = 56 and a width of 12 + 18 + 8 + 56 + 12 = 106. The
        // height leaves room for the outline above and below within the touch target.
        return { padding + glyph + iconGap + label + padding,
            scaledSize(material::touchTarget) - 2 * line };
    }

    QSize minimumSizeHint() const override
    {
        // A segment may shrink to one touch target wide, eliding its label on the way.
        return { scaledSize(material::touchTarget), sizeHint().height() };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& scheme = schemeOf(this);
        const bool chosen = isChecked();
        // A disabled segment takes the palette's disabled text colour and gets no fill, whether it
        // is chosen or not.
        const QColor content = !isEnabled()
            ? palette().color(QPalette::Disabled, QPalette::ButtonText)
            : chosen ? scheme.onSecondaryContainer
                     : scheme.onSurface;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The segment's part of the whole pill: round ends only at the ends of the control.
        painter.setClipPath(pill(QRectF(parentWidget()->rect()).adjusted(line, line, -line, -line))
                                .translated(-QPointF(pos())));
        if (chosen && isEnabled())
            painter.fillRect(rect(), scheme.secondaryContainer);
        // initFrom carries hover and focus but not the pressed state, so isDown adds it. An
        // invalid layer colour means there is nothing to paint.
        QStyleOption state;
        state.initFrom(this);
        if (isDown())
            state.state |= QStyle::State_Sunken;
        const QColor layer = material::stateLayer(content, state);
        if (layer.isValid())
            painter.fillRect(rect(), layer);

        const QFont font = labelFont();
        const QFontMetrics metrics(font);
        // The label gets what is left after padding, glyph and gap. Glyph and elided label are
        // then centred together: a width of 140 with 18 + 8 + 56 used gives left = 29.
        const int room = width() - 2 * padding - glyph - iconGap;
        const QString label = metrics.elidedText(text(), Qt::ElideRight, room);
        const int used = glyph + iconGap + metrics.horizontalAdvance(label);
        const int left = (width() - used) / 2;
        const QRectF icon(left, (height() - glyph) / 2.0, glyph, glyph);
        // The chosen segment shows the check in place of its pictogram.
        paintMaterialIcon(painter, chosen ? QStringLiteral("check") : m_pictogram, icon, content);
        painter.setFont(font);
        painter.setPen(content);
        painter.drawText(QRect(left + glyph + iconGap, 0, width(), height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }

private:
    QFont labelFont() const
    {
        QFont font = this->font();
        font.setWeight(QFont::Medium);
        return font;
    }

    QString m_pictogram;
};

} // namespace

SegmentedButton::SegmentedButton(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QHBoxLayout(this))
{
    // Margins and spacing of one line leave the gaps where paintEvent draws the outline and
    // dividers.
    m_layout->setContentsMargins(line, line, line, line);
    m_layout->setSpacing(line);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedButton::idClicked);
}

QToolButton* SegmentedButton::addSegment(int id, const QString& pictogram)
{
    auto* segment = new Segment(pictogram, this);
    m_group->addButton(segment, id);
    m_layout->addWidget(segment, 1);
    return segment;
}

QAbstractButton* SegmentedButton::segment(int id) const
{
    return m_group->button(id);
}

// An id with no segment is ignored.
void SegmentedButton::setChecked(int id)
{
    if (QAbstractButton* chosen = m_group->button(id))
        chosen->setChecked(true);
}

QSize SegmentedButton::sizeHint() const
{
    const QList<QAbstractButton*> segments = m_group->buttons();
    int widest = 0;
    int height = 0;
    for (const QAbstractButton* segment : segments) {
        widest = std::max(widest, segment->sizeHint().width());
        height = std::max(height, segment->sizeHint().height());
    }
    const int count = int(segments.size());
    // Three segments with a widest hint of 106 give 318 + 2 for the dividers + 2 for the outline =
    // 322. With no segments the hint is 2 by 2.
    return { count * widest + std::max(count - 1, 0) * line + 2 * line, height + 2 * line };
}

void SegmentedButton::paintEvent(QPaintEvent*)
{
    const ColorScheme& scheme = schemeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline
        = isEnabled() ? scheme.outline : palette().color(QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(QPen(outline, line));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the one-pixel pen falls on whole pixels inside the widget.
    painter.drawPath(pill(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    // Dividers start from the second segment, each in the middle of the gap before it.
    for (int index = 1; index < m_layout->count(); ++index) {
        const QWidget* segment = m_layout->itemAt(index)->widget();
        const qreal x = segment->x() - line / 2.0;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

} // namespace kestrolan
