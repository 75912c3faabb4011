#pragma once

#include "api/models.h"
#include "screens/shared/rows_by_id.h"

#include <QWidget>

#include <chrono>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kestrolan {

class BoardCallRow;
class BoardIcon;
class BoardPanel;
struct BoardData;

// The board's calls in the order they are listed: the waiting ones first, then the others,
// each group oldest first.
std::vector<Call> boardOrder(std::vector<Call> calls);

// The open calls of the facility, one row each, scrolling when they do not fit; with none, a
// box that says all is done. Each call keeps its row for as long as it is listed: a refresh
// sets the rows' texts in place and moves them only when the order changed, so a list that did
// not change draws nothing. A call listed twice is shown once.
class BoardCallList : public QWidget {
    Q_OBJECT
public:
    explicit BoardCallList(QWidget* parent = nullptr);
    // Waiting times and lateness are counted up to `now`.
    void setCalls(const BoardData& data, std::chrono::system_clock::time_point now);
    void setScale(double s);

private:
    BoardCallRow* rowFor(const QString& callId);

    QStackedLayout* m_pages;
    BoardPanel* m_empty;
    BoardIcon* m_emptyIcon;
    QLabel* m_emptyText;
    QVBoxLayout* m_emptyColumn;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    RowsById<BoardCallRow> m_rows;
    std::vector<BoardCallRow*> m_sequence;
    double m_scale = 1;
};

} // namespace kestrolan
