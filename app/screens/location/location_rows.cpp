/*
 * Defines the two kinds of row in the station's list. OpenCallRow shows the call type's disc, the
 * title and status built by openCallTitle and openCallStatus, and a cancel cross shown only for
 * cancellable calls. WaitingLoadCard shows where a waiting load came from, its type and age, and
 * two buttons. Each is built once per call id, and setCall refreshes its texts and enabled state
 * in place; its clicks emit signals carrying that id.
 */
#include "screens/location/location_rows.h"

#include "l10n/app_localizations.h"
#include "screens/location/location_calls.h"
#include "screens/shared/call_type_disc.h"
#include "screens/shared/call_type_look.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/style.h"
#include "ui/style_paint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

const QColor green700 = QColor(0xFF388E3C);

} // namespace

// A twoLineLabel drawn in the palette's placeholder colour, for the secondary line of a row.
QLabel* mutedPanelLabel(int pixelSize, QWidget* parent)
{
    QLabel* line = twoLineLabel(pixelSize, QFont::Normal, parent);
    QPalette muted = line->palette();
    muted.setColor(QPalette::WindowText, line->palette().color(QPalette::PlaceholderText));
    line->setPalette(muted);
    return line;
}

OpenCallRow::OpenCallRow(const QString& callId, QWidget* parent)
    : QWidget(parent)
    , m_disc(new CallTypeDisc(this))
    , m_title(twoLineLabel(18, QFont::Medium, this))
    , m_status(mutedPanelLabel(15, this))
    , m_cancel(new QToolButton(this))
{
    setObjectName(QStringLiteral("openCall_") + callId);
    // The floor that heightShowing counts for an open row, however short its texts are.
    setMinimumHeight(scaledSize(72));
    m_title->setObjectName(QStringLiteral("openCallTitle"));
    m_status->setObjectName(QStringLiteral("openCallStatus"));
    m_cancel->setObjectName(QStringLiteral("cancelCall_") + callId);
    m_cancel->setIcon(materialIcon(QStringLiteral("close")));
    const int icon = scaledSize(28);
    // The cross gets a full touch target around its 28 icon, so it stays easy to hit beside the
    // texts.
    const int target = scaledSize(material::touchTarget);
    m_cancel->setIconSize(QSize(icon, icon));
    m_cancel->setFixedSize(target, target);
    m_cancel->setAutoRaise(true);
    // Hidden until setCall finds the call cancellable.
    m_cancel->hide();
    // The id is captured by value, so the signal always names this row's call.
    connect(m_cancel, &QToolButton::clicked, this,
        [this, callId]() { Q_EMIT cancelRequested(callId); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    layout->addWidget(m_disc);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_title);
    lines->addWidget(m_status);
    layout->addLayout(lines, 1);
    layout->addWidget(m_cancel);
}

void OpenCallRow::setCall(
    const Call& call, const std::optional<QString>& locationId, int minutes, bool busy)
{
    m_disc->setLook(parseHex(call.callTypeColor), callTypeIcon(call.callTypeIcon));
    m_title->setText(openCallTitle(call));
    m_status->setText(openCallStatus(call, locationId, minutes));
    m_cancel->setToolTip(texts().cancelCall());
    // Visibility and enabled state are set apart: a running request disables the cross but keeps
    // it in place, so the row does not shift.
    m_cancel->setVisible(cancellable(call, locationId));
    m_cancel->setEnabled(!busy);
}

WaitingLoadCard::WaitingLoadCard(const QString& callId, QWidget* parent)
    : OutlinedCard(2, parent)
    , m_from(twoLineLabel(16, QFont::Medium, this))
    , m_detail(mutedPanelLabel(14, this))
    , m_done(new QPushButton(this))
    , m_dismiss(new QPushButton(this))
{
    setObjectName(QStringLiteral("waitingLoad_") + callId);
    m_done->setObjectName(QStringLiteral("stationDone_") + callId);
    // Done is filled green with white text; Dismiss stays outlined beside it.
    m_done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 20px; padding: 12px 16px; }")
                              .arg(green700.name()));
    m_dismiss->setObjectName(QStringLiteral("stationDismiss_") + callId);
    m_dismiss->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 1px solid palette(dark);"
                       " border-radius: 20px; padding: 12px 16px; }"));
    // Both buttons go out through stationRequested: true asks to finish the load at the station,
    // false to dismiss it.
    connect(m_done, &QPushButton::clicked, this,
        [this, callId]() { Q_EMIT stationRequested(callId, true); });
    connect(m_dismiss, &QPushButton::clicked, this,
        [this, callId]() { Q_EMIT stationRequested(callId, false); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    layout->addWidget(m_from);
    layout->addWidget(m_detail);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_done, 1);
    actions->addWidget(m_dismiss);
    layout->addLayout(actions);
}

void WaitingLoadCard::setCall(const Call& call, int minutes, bool busy)
{
    const AppLocalizations& t = texts();
    setOutline(parseHex(call.callTypeColor));
    m_from->setText(t.fromLocation(call.locationName));
    m_detail->setText(call.callTypeName + QStringLiteral(" · ") + t.minutesAgo(minutes));
    m_done->setText(t.stationDone());
    m_dismiss->setText(t.stationDismiss());
    // Both actions are disabled together while a request for this call runs.
    m_done->setEnabled(!busy);
    m_dismiss->setEnabled(!busy);
}

} // namespace kestrolan
