/*
 * Keeps one row widget per listed call, in board order, and shows the rows a page at a time.
 * setCalls sorts the calls, gets or makes each call's row, and deletes the rows handed back by the
 * row store. It reorders the layout only when the sequence changed. paginate then cuts the
 * sequence into pages by the rows' heights. A periodic timer turns the pages while there are two
 * or more, and showPage hides every row outside the current page. With no rows, the stacked layout
 * shows the empty panel instead.
 */
#include "screens/board/board_call_list.h"

#include "api/board_data.h"
#include "l10n/app_localizations.h"
#include "platform/clock.h"
#include "screens/board/board_call_row.h"
#include "screens/board/board_icon.h"
#include "screens/board/board_lateness.h"
#include "screens/board/board_look.h"
#include "screens/board/board_panel.h"
#include "screens/shared/call_age.h"
#include "ui/elided_label.h"
#include "ui/scroll_column.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

std::vector<Call> boardOrder(std::vector<Call> calls)
{
    // The sort is stable, so calls with the same status group and equal createdAt keep their input
    // order.
    std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
        const bool aWaits = a.status == CallStatus::pending;
        const bool bWaits = b.status == CallStatus::pending;
        if (aWaits != bWaits)
            return aWaits;
        return a.createdAt < b.createdAt;
    });
    return calls;
}

BoardCallList::BoardCallList(Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedLayout(this))
    , m_empty(new BoardPanel)
    , m_emptyIcon(new BoardIcon(
          QStringLiteral("check_circle_outline"), QColor(boardColors::green), m_empty))
    , m_emptyText(new QLabel(m_empty))
    , m_emptyColumn(new QVBoxLayout(m_empty))
    , m_listPage(new QWidget)
    , m_listColumn(new QVBoxLayout(m_listPage))
    , m_scroll(new QScrollArea)
    , m_more(new ElidedLabel)
    , m_pageTimer(clock.createTimer())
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
    makeScrollColumn(*m_scroll, m_list);
    // Pages turn by themselves: nothing on a wall scrolls.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_more->setObjectName(QStringLiteral("boardMoreCalls"));
    m_more->setAlignment(Qt::AlignCenter);
    setInk(m_more, QColor(boardColors::muted));
    m_more->hide();
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->addWidget(m_scroll, 1);
    m_listColumn->addWidget(m_more);

    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_listPage);
    connect(m_pageTimer.get(), &Timer::timeout, this, [this] {
        // After the first paginate, which the constructor runs through setScale, pageCount() is at
        // least 1, so this modulo never divides by zero.
        m_page = (m_page + 1) % pageCount();
        showPage();
    });
    // Applies the base sizes before any row exists. m_scaled makes this first call take effect
    // even though m_scale already equals 1.
    setScale(1);
}

BoardCallList::~BoardCallList() = default;

void BoardCallList::setCalls(const BoardData& data, std::chrono::system_clock::time_point now)
{
    const std::vector<Call> calls = boardOrder(data.calls);
    std::vector<BoardCallRow*> sequence;
    for (const Call& call : calls) {
        BoardCallRow* row = rowFor(call.id);
        // A null row gives that call no place in this refresh's sequence.
        if (!row)
            continue;
        row->setCall(call, minutesSince(call.createdAt, now), isLate(call, data, now));
        sequence.push_back(row);
    }
    // Each row handed to this callback is taken out of the sequence and the layout before it is
    // deleted, so no pointer to it is left behind.
    m_rows.dropUnplaced([this](BoardCallRow* row) {
        std::erase(m_sequence, row);
        m_listLayout->removeWidget(row);
        delete row;
    });
    // The sequences are compared pointer by pointer, so an unchanged order leaves the layout
    // untouched.
    if (sequence != m_sequence) {
        // Everything in order before the closing stretch.
        placeInOrder(*m_listLayout, sequence);
        m_sequence = std::move(sequence);
    }
    // This text is set on every refresh so that it follows the current language.
    m_emptyText->setText(texts().noOpenCalls());
    m_pages->setCurrentWidget(m_sequence.empty() ? m_empty : m_listPage);
    paginate();
}

void BoardCallList::setScale(double s)
{
    // The first call always takes effect, whatever s is. Later calls with the same scale do
    // nothing.
    if (s == m_scale && m_scaled)
        return;
    m_scale = s;
    m_scaled = true;
    m_emptyColumn->setSpacing(scaledPx(8, s));
    m_emptyIcon->setSide(scaledPx(48, s));
    m_emptyText->setFont(boardFont(m_emptyText->font(), 18, s));
    m_listLayout->setSpacing(scaledPx(6, s));
    m_listColumn->setSpacing(scaledPx(6, s));
    m_more->setFont(boardFont(m_more->font(), 16, s, QFont::DemiBold));
    // Existing rows take the new scale here; rows made later get it in rowFor.
    for (const auto& [id, row] : m_rows)
        row->setScale(s);
    paginate();
}

void BoardCallList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    paginate();
}

void BoardCallList::paginate()
{
    // Pages are cut by the rows' heights at the list's width; a height of zero (not yet laid
    // out) keeps every row on one page.
    const int width = m_listPage->width();
    const int spacing = m_listLayout->spacing();
    // fits returns the index of each page's first row for a given height. A row starts a new page
    // only when the current page already holds something, so a row taller than the page still gets
    // a page of its own. For example, with height 300, spacing 6 and rows of 100, rows 0 and 1 use
    // 206 and row 2 would need 312, so the starts are {0, 2}.
    const auto fits = [this, width, spacing](int height) {
        std::vector<int> starts { 0 };
        int used = 0;
        for (int index = 0; index < int(m_sequence.size()); ++index) {
            BoardCallRow* row = m_sequence[std::size_t(index)];
            const int rowHeight = row->heightForWidth(width);
            // The list's layout gives a row its height by the hint alone: a title on two lines
            // would be cut.
            row->setFixedHeight(rowHeight);
            if (used > 0 && used + spacing + rowHeight > height) {
                starts.push_back(index);
                used = 0;
            }
            used += (used > 0 ? spacing : 0) + rowHeight;
        }
        return starts;
    };
    const int height = m_listPage->height();
    std::vector<int> starts { 0 };
    if (height > 0 && width > 0) {
        starts = fits(height);
        // With several pages, the "more" line takes room under the list, so the cut is redone with
        // that room and its spacing taken off.
        if (starts.size() > 1)
            starts = fits(height - m_more->sizeHint().height() - m_listColumn->spacing());
    }
    m_pageStarts = std::move(starts);
    // A page that no longer exists, because there are now fewer rows, falls back to the first one.
    if (m_page >= pageCount())
        m_page = 0;
    if (pageCount() > 1) {
        // A timer that is already running is not restarted, so a refresh does not delay the next
        // turn.
        if (!m_pageTimer->isActive())
            m_pageTimer->start(pageTime, Timer::Mode::periodic);
    } else {
        m_pageTimer->stop();
    }
    showPage();
}

void BoardCallList::showPage()
{
    // For example, with 7 rows, starts {0, 3, 6} and page 1, rows 3 to 5 show and the label counts
    // the 4 others.
    const int first = m_pageStarts[std::size_t(m_page)];
    const int end
        = m_page + 1 < pageCount() ? m_pageStarts[std::size_t(m_page + 1)] : int(m_sequence.size());
    for (int index = 0; index < int(m_sequence.size()); ++index)
        m_sequence[std::size_t(index)]->setVisible(index >= first && index < end);
    const int others = int(m_sequence.size()) - (end - first);
    m_more->setVisible(pageCount() > 1);
    m_more->setText(texts().boardMore(others));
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
