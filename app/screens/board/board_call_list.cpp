#include "screens/board/board_call_list.h"

#include "api/board_data.h"
#include "l10n/app_localizations.h"
#include "screens/board/board_call_row.h"
#include "screens/board/board_icon.h"
#include "screens/board/board_look.h"
#include "screens/board/board_panel.h"
#include "screens/shared/call_age.h"
#include "ui/scroll_column.h"

#include <QLabel>
#include <QScrollArea>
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
    m_scroll->viewport()->setAutoFillBackground(false);
    makeScrollColumn(*m_scroll, m_list, TouchDrag::on);

    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_scroll);
    setScale(1);
}

void BoardCallList::setCalls(const BoardData& data, std::chrono::system_clock::time_point now)
{
    const std::vector<Call> calls = boardOrder(data.calls);
    std::vector<BoardCallRow*> sequence;
    for (const Call& call : calls) {
        BoardCallRow* row = rowFor(call.id);
        if (!row)
            continue;
        const int waited = minutesSince(call.createdAt, now);
        const bool late = call.status == CallStatus::pending && waited >= data.lateAfterMinutes;
        row->setCall(call, waited, late);
        sequence.push_back(row);
    }
    m_rows.dropUnplaced([this](BoardCallRow* row) {
        std::erase(m_sequence, row);
        m_listLayout->removeWidget(row);
        delete row;
    });
    if (sequence != m_sequence) {
        // Everything in order before the closing stretch.
        placeInOrder(*m_listLayout, sequence);
        m_sequence = std::move(sequence);
    }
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
    return m_rows.place(callId, [this, &callId] {
        auto* row = new BoardCallRow(callId, m_list);
        row->setScale(m_scale);
        return row;
    });
}

} // namespace kestrolan
