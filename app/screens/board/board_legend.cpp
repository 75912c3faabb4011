/*
 * Lays out and paints the plan's marker key: each state's marker followed by its localised name,
 * flowing left to right and wrapping into further rows when the width runs out. sizeHint,
 * heightForWidth and paintEvent all use the same entry widths and row height, and the last two
 * share places(), so what is measured is what is drawn. Sizes follow the factor given to setScale,
 * and a language change refreshes the geometry because the texts' widths change with it.
 */
#include "screens/board/board_legend.h"

#include "l10n/app_localizations.h"
#include "screens/board/board_look.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace kestrolan {

BoardLegend::BoardLegend(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("boardLegend"));
    // Sets the first font, so size queries work before the owner scales the legend.
    setScale(1);
}

void BoardLegend::setScale(double s)
{
    m_scale = s;
    setFont(boardFont(font(), 14, s, QFont::DemiBold));
    updateGeometry();
    update();
}

std::vector<BoardLegend::Entry> BoardLegend::entries() const
{
    const AppLocalizations& t = texts();
    return { { PlanScene::MarkerState::waiting, t.boardStatusPending() },
        { PlanScene::MarkerState::late, t.boardLate() },
        { PlanScene::MarkerState::working, t.boardStatusAccepted() },
        { PlanScene::MarkerState::arrived, t.boardStatusArrived() } };
}

int BoardLegend::entryWidth(const Entry& entry) const
{
    // Each entry reserves the late marker's reach whatever its own state, so every slot has the
    // same marker width.
    const double reach = PlanScene::markerReach(PlanScene::MarkerState::late, m_scale);
    return int(std::ceil(2 * reach)) + scaledPx(8, m_scale)
        + QFontMetrics(font()).horizontalAdvance(entry.text) + scaledPx(24, m_scale);
}

int BoardLegend::rowHeight() const
{
    const double reach = PlanScene::markerReach(PlanScene::MarkerState::late, m_scale);
    return std::max(int(std::ceil(2 * reach)), QFontMetrics(font()).height())
        + scaledPx(8, m_scale);
}

std::vector<QPointF> BoardLegend::places(int width) const
{
    const double reach = PlanScene::markerReach(PlanScene::MarkerState::late, m_scale);
    std::vector<QPointF> centres;
    int x = 0;
    int row = 0;
    for (const Entry& entry : entries()) {
        const int w = entryWidth(entry);
        // Wraps only when a slot already stands on the row. An entry wider than the whole width
        // therefore takes a row of its own and is never preceded by an empty one.
        if (x > 0 && x + w > width) {
            x = 0;
            ++row;
        }
        // The y is the middle of the row: a row height of 30 puts row 1's centres at 45.
        centres.emplace_back(x + reach, row * rowHeight() + rowHeight() / 2.0);
        x += w;
    }
    return centres;
}

QSize BoardLegend::sizeHint() const
{
    int width = 0;
    for (const Entry& entry : entries())
        width += entryWidth(entry);
    return { width, rowHeight() };
}

int BoardLegend::heightForWidth(int width) const
{
    const std::vector<QPointF> centres = places(width);
    // The bottom of the last row is its centre plus half a row. There are always four entries, so
    // back() has an element.
    return int(std::lround(centres.back().y() + rowHeight() / 2.0));
}

void BoardLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double reach = PlanScene::markerReach(PlanScene::MarkerState::late, m_scale);
    const std::vector<Entry> all = entries();
    const std::vector<QPointF> centres = places(width());
    const QFontMetrics metrics(font());
    for (std::size_t i = 0; i < all.size(); ++i) {
        PlanScene::paintMarkerShape(painter, all[i].state, centres[i], m_scale);
        painter.setPen(QColor(boardColors::text));
        painter.setFont(font());
        const QPointF baseline(centres[i].x() + reach + scaledPx(8, m_scale),
            centres[i].y() + (metrics.ascent() - metrics.descent()) / 2.0);
        painter.drawText(baseline, all[i].text);
    }
}

void BoardLegend::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace kestrolan
