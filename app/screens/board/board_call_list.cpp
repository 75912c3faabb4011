#include "screens/board/board_call_list.h"

#include "api/board_data.h"
#include "l10n/app_localizations.h"
#include "screens/board/board_call_row.h"
#include "screens/board/board_icon.h"
#include "screens/board/board_look.h"
#include "screens/board/board_panel.h"
#include "screens/shared/call_age.h"

#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

std::vector<Call> boardOrder(std::vector<Call> calls)
{
    std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
        const bool aWaits = a.status == CallStatus::pending;
        const bool bWaits = b.status == CallStatus::pending;
        if (aWaits != bWaits)
            return aWaits;
        return a.createdAt < b.createdAt;
    });
    return calls;
}

BoardCallList::BoardCallList(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedLayout(this))
    , m_empty(new BoardPanel)
    , m_emptyIcon(new BoardIcon(
          QStringLiteral("check_circle_outline"), QColor(boardColors::green), m_empty))
    , m_emptyText(new QLabel(m_empty))
    , m_emptyColumn(new QVBoxLayout(m_empty))
    , m_scroll(new QScrollArea)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("boardCallList"));
    m_empty->setObjectName(QStringLiteral("boardNoCalls"));
    m_emptyText->setObjectName(QStringLiteral("noOpenCalls"));
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    setInk(m_emptyText, QColor(boardColors::muted));
    m_emptyColumn->addStretch(1);
    m_emptyColumn->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyColumn->addWidget(m_emptyText);
    m_emptyColumn->addStretch(1);

    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->addStretch(1);
    m_list->setAutoFillBackground(false);
    m_scroll->setObjectName(QStringLiteral("boardCallScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_list);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);

    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_scroll);
    setScale(1);
}

void BoardCallList::setCalls(const BoardData& data, std::chrono::system_clock::time_point now)
{
    const std::vector<Call> calls = boardOrder(data.calls);
    QSet<QString> listed;
    for (const Call& call : calls)
        listed.insert(call.id);
    // Rows of calls gone first, so that a new row never takes the place of one in the old order.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        std::erase(m_sequence, it->second);
        m_listLayout->removeWidget(it->second);
        delete it->second;
        it = m_rows.erase(it);
    }
    std::vector<BoardCallRow*> sequence;
    for (const Call& call : calls) {
        const int waited = minutesSince(call.createdAt, now);
        const bool late = call.status == CallStatus::pending && waited >= data.lateAfterMinutes;
        BoardCallRow* row = rowFor(call.id);
        row->setCall(call, waited, late);
        sequence.push_back(row);
    }
    arrange(std::move(sequence));
    m_emptyText->setText(texts().noOpenCalls());
    m_pages->setCurrentWidget(m_sequence.empty() ? static_cast<QWidget*>(m_empty) : m_scroll);
}

void BoardCallList::setScale(double s)
{
    m_scale = s;
    m_emptyColumn->setSpacing(scaledPx(8, s));
    m_emptyIcon->setSide(scaledPx(48, s));
    m_emptyText->setFont(boardFont(m_emptyText->font(), 18, s));
    m_listLayout->setSpacing(scaledPx(6, s));
    for (const auto& [id, row] : m_rows)
        row->setScale(s);
}

BoardCallRow* BoardCallList::rowFor(const QString& callId)
{
    BoardCallRow*& row = m_rows[callId];
    if (!row) {
        row = new BoardCallRow(callId, m_list);
        row->setScale(m_scale);
    }
    return row;
}

void BoardCallList::arrange(std::vector<BoardCallRow*> sequence)
{
    if (sequence == m_sequence)
        return;
    // Everything in order before the closing stretch; a row already in the layout moves.
    for (int index = 0; index < int(sequence.size()); ++index) {
        BoardCallRow* row = sequence[std::size_t(index)];
        if (m_listLayout->indexOf(row) != index) {
            m_listLayout->removeWidget(row);
            m_listLayout->insertWidget(index, row);
        }
        row->show();
    }
    m_sequence = std::move(sequence);
}

} // namespace kestrolan
