/*
 * Shows five figures of the board in a row of equal tiles. BoardFigures counts the calls in the
 * board data and keeps the late count it is given. present() then hands each tile its label, value
 * and colour, and greys them all while dimmed. Each FigureTile shrinks its value and label fonts
 * until they fit the tile's width, and redoes this when its text, scale or size changes.
 */
#include "screens/board/board_figures.h"

#include "api/board_data.h"
#include "l10n/app_localizations.h"
#include "screens/board/board_look.h"
#include "screens/board/board_texts.h"
#include "ui/elided_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

FigureTile::FigureTile(const QString& name, QWidget* parent)
    : BoardPanel(parent)
    , m_label(new ElidedLabel(QString(), this))
    , m_value(new ElidedLabel(QString(), this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(name);
    m_label->setObjectName(QStringLiteral("figureLabel"));
    m_value->setObjectName(QStringLiteral("figureValue"));
    setInk(m_label, QColor(boardColors::muted));
    m_value->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Equal widths whatever the texts: the row shares its width by stretch alone.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_column->setSpacing(0);
    m_column->addWidget(m_label);
    m_column->addWidget(m_value);
    setScale(1, 1);
}

void FigureTile::setFigure(const QString& label, const QString& value, QColor color)
{
    // The ink is set even when both texts are unchanged, because dimming changes only the colour.
    setInk(m_value, color);
    if (label == m_label->text() && value == m_value->text())
        return;
    m_label->setText(label);
    m_value->setText(value);
    fitValue();
}

void FigureTile::setScale(double s, double standardS)
{
    m_scale = s;
    m_standardScale = standardS;
    m_column->setContentsMargins(scaledPx(14, s), scaledPx(8, s), scaledPx(14, s), scaledPx(8, s));
    // Every tile keeps the height of the largest value, so that the row stays even.
    m_value->setFixedHeight(
        QFontMetrics(boardFont(m_value->font(), largestValue, s, QFont::Bold)).height());
    fitValue();
}

void FigureTile::resizeEvent(QResizeEvent* event)
{
    BoardPanel::resizeEvent(event);
    fitValue();
}

namespace {

// `font` at `largest` pixels, made smaller down to `smallest` until `text` fits `room`.
QFont fitted(QFont font, const QString& text, int room, int largest, int smallest)
{
    font.setPixelSize(largest);
    const double needed = QFontMetricsF(font).horizontalAdvance(text);
    // Before the first layout the tile has no width yet: the largest size until it has.
    if (room > 0 && needed > room) {
        // The first guess is in proportion to the overflow, then the size steps down one pixel at
        // a time. For example, 40 px text needing 200 px in a room of 150 starts at int(40 × 150 /
        // 200) = 30. The loop stops at smallest even if the text is still wider than room.
        int size = std::max(smallest, int(largest * room / needed));
        font.setPixelSize(size);
        while (size > smallest && QFontMetricsF(font).horizontalAdvance(text) > room)
            font.setPixelSize(--size);
    }
    return font;
}

} // namespace

void FigureTile::fitValue()
{
    const QMargins margins = m_column->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // The smallest sizes follow the lower of the two scales, so a tile scaled above the standard
    // can still shrink to the standard's smallest size. Both floors are kept at 1 px or more.
    const double floorScale = std::min(m_scale, m_standardScale);
    const QFont value = fitted(boardFont(m_value->font(), largestValue, m_scale, QFont::Bold),
        m_value->text(), room, scaledPx(largestValue, m_scale),
        std::max(1, scaledPx(smallestValue, floorScale)));
    // The font is set only when the fit changed, so an unchanged fit causes no font change on
    // resize.
    if (value != m_value->font())
        m_value->setFont(value);
    // The label likewise, from its size down to the standard text size's.
    const QFont label = fitted(boardFont(m_label->font(), labelSize, m_scale), m_label->text(),
        room, scaledPx(labelSize, m_scale), std::max(1, scaledPx(labelSize, floorScale)));
    if (label != m_label->font())
        m_label->setFont(label);
}

BoardFigures::BoardFigures(QWidget* parent)
    : QWidget(parent)
    , m_waiting(new FigureTile(QStringLiteral("figureWaiting"), this))
    , m_late(new FigureTile(QStringLiteral("figureLate"), this))
    , m_underWay(new FigureTile(QStringLiteral("figureUnderWay"), this))
    , m_completed(new FigureTile(QStringLiteral("figureCompleted"), this))
    , m_avgAccept(new FigureTile(QStringLiteral("figureAvgAccept"), this))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("boardFigures"));
    m_row->setContentsMargins(0, 0, 0, 0);
    // Giving every tile the same stretch of 1, together with the tiles' Ignored width policy,
    // keeps the widths equal.
    for (FigureTile* tile : tiles())
        m_row->addWidget(tile, 1);
    setScale(1, 1);
}

std::vector<FigureTile*> BoardFigures::tiles() const
{
    return { m_waiting, m_late, m_underWay, m_completed, m_avgAccept };
}

void BoardFigures::setData(const BoardData& data, int late)
{
    m_waitingCount = int(std::count_if(data.calls.begin(), data.calls.end(),
        [](const Call& call) { return call.status == CallStatus::pending; }));
    // The late count comes from the caller; it is not derived from the calls here.
    m_lateCount = late;
    // Every listed call that is not pending counts as under way.
    m_underWayCount = int(data.calls.size()) - m_waitingCount;
    m_completedCount = data.completed;
    m_avgAcceptSeconds = data.avgAcceptSeconds;
    present();
}

void BoardFigures::setDimmed(bool dimmed)
{
    // The figures are presented again only when the dimmed state actually changes.
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    present();
}

void BoardFigures::present()
{
    const AppLocalizations& t = texts();
    // While dimmed, every value takes the muted colour instead of its own.
    const auto ink = [this](QRgb colour) { return QColor(m_dimmed ? boardColors::muted : colour); };
    // Waiting and late are coloured only when nonzero; a zero shows in the plain text colour.
    m_waiting->setFigure(t.boardWaiting(), QString::number(m_waitingCount),
        ink(m_waitingCount == 0 ? boardColors::text : boardColors::amber));
    m_late->setFigure(t.boardLate(), QString::number(m_lateCount),
        ink(m_lateCount == 0 ? boardColors::text : boardColors::lateText));
    m_underWay->setFigure(
        t.boardStatusAccepted(), QString::number(m_underWayCount), ink(boardColors::blue));
    m_completed->setFigure(
        t.boardCompletedToday(), QString::number(m_completedCount), ink(boardColors::green));
    // When there is no average, a dash stands in for the value.
    m_avgAccept->setFigure(t.boardAvgAccept(),
        m_avgAcceptSeconds ? _duration(*m_avgAcceptSeconds) : QStringLiteral("\u2013"),
        ink(boardColors::text));
}

void BoardFigures::setScale(double s, double standardS)
{
    m_row->setSpacing(scaledPx(10, s));
    for (FigureTile* tile : tiles())
        tile->setScale(s, standardS);
}

} // namespace kestrolan
