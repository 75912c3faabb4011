/*
 * Builds the list of offered calls that a forklift sees. IncomingList keeps one IncomingCard per
 * call id in a RowsById, and setCalls refills each card in place. It drops the cards whose call
 * has left the list and re-lays the cards out only when their order changed. Each card's Accept
 * re-emits its call id through the list's acceptRequested signal.
 */
#include "screens/forklift/incoming_list.h"

#include "l10n/app_localizations.h"
#include "screens/shared/call_age.h"
#include "screens/shared/call_type_disc.h"
#include "screens/shared/call_type_look.h"
#include "screens/shared/filled_button.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/scroll_column.h"
#include "ui/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

constexpr int discSize = 52;

} // namespace

IncomingCard::IncomingCard(const QString& callId, QWidget* parent)
    : OutlinedCard(3, parent)
    , m_disc(new CallTypeDisc(this))
    , m_location(twoLineLabel(24, QFont::Normal, this))
    , m_target(twoLineLabel(18, QFont::DemiBold, this))
    , m_detail(twoLineLabel(16, QFont::Normal, this))
    , m_note(twoLineLabel(16, QFont::Normal, this))
    , m_accept(new QPushButton(this))
{
    // The object names carry the call id, so each card and its Accept button can be found by name
    // for a given call.
    setObjectName(QStringLiteral("incomingCall_") + callId);
    m_disc->setObjectName(QStringLiteral("incomingDisc"));
    m_disc->setDiameter(discSize, 30);
    m_location->setObjectName(QStringLiteral("incomingLocation"));
    m_target->setObjectName(QStringLiteral("incomingTarget"));
    m_detail->setObjectName(QStringLiteral("incomingDetail"));
    m_note->setObjectName(QStringLiteral("incomingNote"));
    m_accept->setObjectName(QStringLiteral("accept_") + callId);
    // The id is captured by value, so the signal carries this card's own call whatever the list
    // holds later.
    connect(
        m_accept, &QPushButton::clicked, this, [this, callId] { Q_EMIT acceptRequested(callId); });

    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    for (QWidget* piece : { m_location, m_target, m_detail, m_note })
        lines->addWidget(piece);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(m_disc, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    row->addWidget(m_accept, 0, Qt::AlignVCenter);
}

void IncomingCard::setCall(const Call& call, int minutes, bool busy)
{
    // The type colour both outlines the card and fills the disc; the disc shows only when
    // callTypeIcon yields a pictogram for the call's icon.
    const QColor color = parseHex(call.callTypeColor);
    setOutline(color);
    const std::optional<QString> pictogram = callTypeIcon(call.callTypeIcon);
    m_disc->setVisible(pictogram.has_value());
    m_disc->setLook(color, pictogram);
    m_location->setText(call.locationName);
    // The target line shows only for calls with a target location; its text is set either way, to
    // the arrow alone when there is none.
    m_target->setVisible(call.targetLocationName.has_value());
    m_target->setText(QStringLiteral("→ ") + call.targetLocationName.value_or(QString()));
    m_detail->setText(call.callTypeName + QStringLiteral(" · ") + texts().minutesAgo(minutes));
    m_note->setVisible(call.note.has_value());
    m_note->setText(call.note.value_or(QString()));
    m_accept->setText(texts().accept());
    // The button's look is rebuilt from the widget's current palette on every update, then
    // enlarged for the touch screen.
    FilledLook look = primaryLook(palette());
    look.radius = 28;
    look.fontSize = 20;
    look.paddingX = 28;
    look.paddingY = 20;
    setFilledLook(m_accept, look);
    m_accept->setEnabled(!busy);
}

IncomingList::IncomingList(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_list(new QWidget)
    , m_layout(new QVBoxLayout(m_list))
    , m_heading(new QLabel(m_list))
{
    setObjectName(QStringLiteral("incomingCalls"));
    m_heading->setObjectName(QStringLiteral("incomingHeading"));
    m_heading->setFont(typeFont(m_heading, 22));
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(8);
    m_layout->addWidget(m_heading);
    m_layout->addStretch(1);

    makeScrollColumn(*m_scroll, m_list, TouchDrag::on);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void IncomingList::setCalls(
    const std::vector<Call>& calls, bool busy, std::chrono::system_clock::time_point now)
{
    m_heading->setText(texts().incomingCalls());
    std::vector<IncomingCard*> order;
    for (const Call& call : calls) {
        // The lambda makes a card parented to the list widget and forwards its Accept to the
        // list's signal; when place gives back null, the call gets no card and no slot in the
        // order.
        IncomingCard* card = m_cards.place(call.id, [this, &call] {
            auto* made = new IncomingCard(call.id, m_list);
            connect(made, &IncomingCard::acceptRequested, this, &IncomingList::acceptRequested);
            return made;
        });
        if (!card)
            continue;
        // Every card's age is worked out from the same now passed in, so the cards of one refresh
        // agree with each other.
        card->setCall(call, minutesSince(call.createdAt, now), busy);
        order.push_back(card);
    }
    // Cards that were not placed in this pass belong to calls that have left the list. They are
    // taken out of the layout and hidden at once, while the deletion waits for the event loop.
    m_cards.dropUnplaced([this](IncomingCard* card) {
        // Later: the card may be the sender of the tap that led to this refresh.
        m_layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    });
    // The comparison is of card pointers in sequence, so the same cards in the same order skip the
    // relayout.
    if (order == m_order)
        return;
    // After the heading.
    placeInOrder(*m_layout, order, 1);
    m_order = std::move(order);
}

} // namespace kestrolan
