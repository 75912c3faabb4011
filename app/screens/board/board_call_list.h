#pragma once

#include "api/models.h"
#include "screens/shared/rows_by_id.h"

#include <QWidget>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kestrolan {

class BoardCallRow;
class Clock;
class Timer;
class BoardIcon;
class BoardPanel;
struct BoardData;

// The board's calls in the order they are listed: the waiting ones first, then the others,
// each group oldest first.
std::vector<Call> boardOrder(std::vector<Call> calls);

// The open calls of the facility, one row each; with none, a box that says all is done. Rows that
// do not fit are paged through on their own, a page every 10 s under "+N more", so that nobody
// has to scroll a wall; the late calls, listed first, are on the first page. Each call keeps its
// row for as long as it is listed: a refresh sets the rows' texts in place and moves them only when
// the order changed, so a list that did not change draws nothing. A call
// listed twice is shown once.
class BoardCallList : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds pageTime { 10 };

    explicit BoardCallList(Clock& clock, QWidget* parent = nullptr);
    ~BoardCallList() override;
    // Waiting times and lateness are counted up to `now`.
    void setCalls(const BoardData& data, std::chrono::system_clock::time_point now);
    void setScale(double s);
    // The page shown, from 0, of how many.
    int page() const { return m_page; }
    int pageCount() const { return int(m_pageStarts.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void paginate();
    void showPage();
    BoardCallRow* rowFor(const QString& callId);

    QStackedLayout* m_pages;
    BoardPanel* m_empty;
    BoardIcon* m_emptyIcon;
    QLabel* m_emptyText;
    QVBoxLayout* m_emptyColumn;
    QWidget* m_listPage;
    QVBoxLayout* m_listColumn;
    QScrollArea* m_scroll;
    QLabel* m_more;
    std::unique_ptr<Timer> m_pageTimer;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    RowsById<BoardCallRow> m_rows;
    std::vector<BoardCallRow*> m_sequence;
    double m_scale = 1;
    bool m_scaled = false;
    // The index in the sequence of each page's first row.
    std::vector<int> m_pageStarts;
    int m_page = 0;
};

} // namespace kestrolan
