/*
 * Keeps the station's list as one ordered sequence of widgets: the waiting-loads heading,
 * waiting-load cards, a divider, the open-calls heading, a no-open-calls line and open-call rows.
 * setCalls builds the sequence on each refresh, takes each call's row from RowsById and drops rows
 * it no longer places; arrange then moves widgets only when the sequence changed. A stacked layout
 * switches between a centred empty text and the scrolling card, and heightShowing measures the
 * same sequence at a given width.
 */
#include "screens/location/location_panel.h"

#include "l10n/app_localizations.h"
#include "screens/location/location_rows.h"
#include "ui/elided_label.h"
#include "ui/scroll_column.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

namespace {

constexpr int cardMargin = 16;
constexpr int frameInset = 8;
constexpr int listMargin = 16;

} // namespace

LocationPanel::LocationPanel(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedLayout(this))
    , m_empty(twoLineLabel(16, QFont::Medium, this))
    , m_scroll(new QScrollArea)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
    , m_waitingHeading(twoLineLabel(22, QFont::Normal, m_list))
    , m_divider(new QFrame(m_list))
    , m_openHeading(twoLineLabel(22, QFont::Normal, m_list))
    , m_noOpenCalls(twoLineLabel(16, QFont::Normal, m_list))
{
    setObjectName(QStringLiteral("openCallPanel"));
    m_empty->setObjectName(QStringLiteral("noOpenCalls"));
    m_empty->setAlignment(Qt::AlignCenter);
    // The empty-list text is drawn in the palette's placeholder colour.
    QPalette muted = m_empty->palette();
    muted.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_empty->setPalette(muted);

    auto* card = new QWidget;
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(cardMargin, cardMargin, cardMargin, cardMargin);
    auto* frame = new QFrame(card);
    m_frame = frame;
    frame->setObjectName(QStringLiteral("openCallCard"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, frameInset, 0, frameInset);
    frameLayout->addWidget(m_scroll);
    cardLayout->addWidget(frame);

    m_list->setObjectName(QStringLiteral("openCallList"));
    m_listLayout->setContentsMargins(listMargin, 0, listMargin, 0);
    m_listLayout->setSpacing(8);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFixedHeight(24);
    // The headings, divider and no-calls line start hidden; arrange shows each one only while the
    // sequence holds it.
    for (QWidget* piece :
        { static_cast<QWidget*>(m_waitingHeading), static_cast<QWidget*>(m_divider),
            static_cast<QWidget*>(m_openHeading), static_cast<QWidget*>(m_noOpenCalls) })
        piece->hide();
    // The closing stretch keeps a short list at the top of the scroll area.
    m_listLayout->addStretch(1);

    m_scroll->setObjectName(QStringLiteral("openCallScroll"));
    makeScrollColumn(*m_scroll, m_list, TouchDrag::on);

    m_pages->addWidget(m_empty);
    m_pages->addWidget(card);
}

void LocationPanel::setCalls(const LocationCalls& calls, const std::optional<QString>& locationId,
    const QSet<QString>& busy, std::chrono::system_clock::time_point now)
{
    const AppLocalizations& t = texts();
    std::vector<QWidget*> sequence;
    if (!calls.waitingLoads.empty()) {
        m_waitingHeading->setText(t.waitingLoads());
        sequence.push_back(m_waitingHeading);
        for (const Call& call : calls.waitingLoads) {
            WaitingLoadCard* card = waitingLoadCard(call.id);
            // When place gives no card the call is skipped and nothing joins the sequence.
            if (!card)
                continue;
            card->setCall(call, minutesSince(call.createdAt, now), busy.contains(call.id));
            sequence.push_back(card);
        }
        sequence.push_back(m_divider);
    }
    // The open-calls heading stands whenever anything is listed; the no-open-calls line appears
    // only under waiting loads, because with nothing at all the empty page shows that text
    // instead.
    if (!calls.waitingLoads.empty() || !calls.openCalls.empty()) {
        m_openHeading->setText(t.openCalls());
        sequence.push_back(m_openHeading);
    }
    if (!calls.waitingLoads.empty() && calls.openCalls.empty()) {
        m_noOpenCalls->setText(t.noOpenCalls());
        sequence.push_back(m_noOpenCalls);
    }
    for (const Call& call : calls.openCalls) {
        OpenCallRow* row = openCallRow(call.id);
        if (!row)
            continue;
        row->setCall(call, locationId, minutesSince(call.createdAt, now), busy.contains(call.id));
        sequence.push_back(row);
    }
    // Later: a row may be the sender of the click that led to this refresh.
    const auto drop = [](QWidget* row) {
        row->hide();
        row->deleteLater();
    };
    // Each row dropUnplaced hands over is hidden at once and deleted later, as the lambda above
    // does.
    m_waiting.dropUnplaced(drop);
    m_open.dropUnplaced(drop);
    arrange(std::move(sequence));

    // Page 0 is the empty text and page 1 the card, in the order the constructor added them.
    if (m_sequence.empty()) {
        m_empty->setText(t.noOpenCalls());
        m_pages->setCurrentIndex(0);
    } else {
        m_pages->setCurrentIndex(1);
    }
}

// Adds the margins, borders and insets above and below, then the height and spacing of each piece
// in sequence order. Only open-call rows count towards openRows, and the row reaching the count is
// still added: for a heading and three rows, openRows 2 sums the heading and two rows, and
// openRows 0 gives only the margins.
double LocationPanel::heightShowing(int openRows, int width) const
{
    const int border = m_frame->frameWidth();
    // Inner width of the list: the card margin, frame border and list margin on each side; at 400
    // with a border of 1 that is 400 - 2 × 33 = 334.
    const int listWidth = width - 2 * (cardMargin + border + listMargin);
    double height = 2 * (cardMargin + border + frameInset);
    int rows = 0;
    for (std::size_t i = 0; i < m_sequence.size() && rows < openRows; ++i) {
        const QWidget* piece = m_sequence[i];
        if (qobject_cast<const OpenCallRow*>(piece))
            ++rows;
        // Labels that wrap report their height for this width; the minimum height keeps a row from
        // counting smaller than it is drawn.
        const int natural = piece->hasHeightForWidth() ? piece->heightForWidth(listWidth)
                                                       : piece->sizeHint().height();
        height += (i > 0 ? m_listLayout->spacing() : 0) + std::max(natural, piece->minimumHeight());
    }
    return height;
}

WaitingLoadCard* LocationPanel::waitingLoadCard(const QString& callId)
{
    // Gives the call's card, creating it the first time and forwarding its signal as the panel's
    // own.
    return m_waiting.place(callId, [this, &callId] {
        auto* card = new WaitingLoadCard(callId, m_list);
        connect(card, &WaitingLoadCard::stationRequested, this, &LocationPanel::stationRequested);
        return card;
    });
}

OpenCallRow* LocationPanel::openCallRow(const QString& callId)
{
    // Gives the call's row, creating it the first time and forwarding its cancel signal as the
    // panel's own.
    return m_open.place(callId, [this, &callId] {
        auto* row = new OpenCallRow(callId, m_list);
        connect(row, &OpenCallRow::cancelRequested, this, &LocationPanel::cancelRequested);
        return row;
    });
}

void LocationPanel::arrange(std::vector<QWidget*> sequence)
{
    if (sequence == m_sequence)
        return;
    // Widgets leaving the list are taken out of the layout; dropped rows are already hidden, and
    // the headings and divider are hidden just below.
    for (QWidget* shown : m_sequence)
        if (std::find(sequence.begin(), sequence.end(), shown) == sequence.end())
            m_listLayout->removeWidget(shown);
    for (QWidget* piece :
        { static_cast<QWidget*>(m_waitingHeading), static_cast<QWidget*>(m_divider),
            static_cast<QWidget*>(m_openHeading), static_cast<QWidget*>(m_noOpenCalls) })
        piece->setVisible(std::find(sequence.begin(), sequence.end(), piece) != sequence.end());
    // Everything in order before the closing stretch.
    placeInOrder(*m_listLayout, sequence);
    m_sequence = std::move(sequence);
}

} // namespace kestrolan
