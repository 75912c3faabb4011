/*
 * Draws one call of the board as a panel with a coloured strip down its left side. setCall builds
 * the title, status and waited texts, then passes the colour and lateness to setLook. setLook
 * changes the inks, the warning mark and repaints only when one of them differs. setScale sizes
 * the margins, spacing and fonts, and paintEvent fills the panel and the strip.
 */
#include "screens/board/board_call_row.h"

#include "l10n/app_localizations.h"
#include "screens/board/board_icon.h"
#include "screens/board/board_look.h"
#include "screens/board/board_texts.h"
#include "ui/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

// Lateness takes priority over status: a late call is red whatever its state. Otherwise a pending
// call is amber, an arrived call green and any other status blue.
QColor accentOf(const Call& call, bool late)
{
    if (late)
        return QColor(boardColors::red);
    if (call.status == CallStatus::pending)
        return QColor(boardColors::amber);
    if (call.status == CallStatus::arrived)
        return QColor(boardColors::green);
    return QColor(boardColors::blue);
}

} // namespace

BoardCallRow::BoardCallRow(const QString& callId, QWidget* parent)
    : QWidget(parent)
    , m_title(new ElidedLabel(QString(), this))
    , m_status(new ElidedLabel(QString(), this))
    , m_warning(new BoardIcon(QStringLiteral("warning_amber"), QColor(boardColors::lateText), this))
    , m_statusLine(new QHBoxLayout)
    , m_waited(new QLabel(this))
    , m_row(new QHBoxLayout(this))
    , m_lines(new QVBoxLayout)
    , m_accent(boardColors::amber)
{
    // The object name carries the call's id, so each row in the list has a name of its own.
    setObjectName(QStringLiteral("boardCall_") + callId);
    m_title->setObjectName(QStringLiteral("boardCallTitle"));
    m_status->setObjectName(QStringLiteral("boardCallStatus"));
    m_waited->setObjectName(QStringLiteral("boardCallWaited"));
    m_warning->setObjectName(QStringLiteral("boardCallLateMark"));
    m_warning->hide();
    // A destination must not cost the title its end: it goes onto a second line.
    m_title->setMaximumLines(2);
    m_waited->setTextFormat(Qt::PlainText);
    m_waited->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInk(m_title, QColor(boardColors::text));
    setInk(m_status, QColor(boardColors::muted));
    setInk(m_waited, QColor(boardColors::text));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->addWidget(m_title);
    m_statusLine->setContentsMargins(0, 0, 0, 0);
    m_statusLine->addWidget(m_warning);
    m_statusLine->addWidget(m_status, 1);
    m_lines->addLayout(m_statusLine);
    m_row->addLayout(m_lines, 1);
    m_row->addWidget(m_waited);
    setScale(1);
}

void BoardCallRow::setCall(const Call& call, int waited, bool late)
{
    // The title is the location and the call type, followed by the target location when the call
    // has one.
    QString title = call.locationName + QStringLiteral(" \u00B7 ") + call.callTypeName;
    if (call.targetLocationName)
        title += QStringLiteral("  \u2192  ") + *call.targetLocationName;
    // For a late call, the late word and the waited time replace the status name. The forklift,
    // when there is one, is appended in either case.
    QString status = late ? texts().boardLate() + QStringLiteral(" \u00B7 ") + waitedText(waited)
                          : boardStatusText(call.status);
    if (call.forkliftName)
        status += QStringLiteral(" \u00B7 ") + *call.forkliftName;
    m_title->setText(title);
    m_status->setText(status);
    m_waited->setText(waitedText(waited));
    setLook(accentOf(call, late), late);
}

void BoardCallRow::setLook(QColor accent, bool late)
{
    // m_accent starts as amber and m_late as false, matching the inks and hidden mark set in the
    // constructor. So the first pending call that is not late changes nothing here.
    if (accent == m_accent && late == m_late)
        return;
    m_accent = accent;
    m_late = late;
    m_warning->setVisible(late);
    setInk(m_status, QColor(late ? boardColors::lateText : boardColors::muted));
    setInk(m_waited, QColor(late ? boardColors::lateText : boardColors::text));
    update();
}

void BoardCallRow::setScale(double s)
{
    m_edge = scaledPx(5, s);
    // The left margin adds the strip's width, so the texts begin clear of the strip painted in
    // paintEvent.
    m_row->setContentsMargins(
        m_edge + scaledPx(12, s), scaledPx(9, s), scaledPx(12, s), scaledPx(9, s));
    m_row->setSpacing(scaledPx(10, s));
    m_lines->setSpacing(scaledPx(2, s));
    m_statusLine->setSpacing(scaledPx(6, s));
    m_warning->setSide(scaledPx(18, s));
    m_title->setFont(boardFont(m_title->font(), 18, s, QFont::DemiBold));
    m_status->setFont(boardFont(m_status->font(), 14, s));
    m_waited->setFont(boardFont(m_waited->font(), 20, s, QFont::Bold));
    update();
}

void BoardCallRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole box is filled first, then the strip is painted over its left m_edge pixels.
    painter.fillRect(rect(), QColor(m_late ? boardColors::lateRow : boardColors::panel));
    painter.fillRect(QRect(0, 0, m_edge, height()), m_accent);
}

} // namespace kestrolan
