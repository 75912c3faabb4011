#pragma once

#include "screens/location/location_calls.h"
#include "screens/shared/rows_by_id.h"

#include <QWidget>

#include <chrono>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kestrolan {

class OpenCallRow;
class WaitingLoadCard;

// The station's list: loads waiting here with their two actions, then the open calls with their
// state and, for its own calls, the cancel cross. Each call keeps its row for as long as it is
// listed: a refresh changes the rows' texts in place and moves them only when the order
// changed, so a tap that falls on a refresh still counts, the scroll position stays, and a list
// that did not change draws nothing. A call listed twice is shown once, at its first place.
class LocationPanel : public QWidget {
    Q_OBJECT
public:
    explicit LocationPanel(QWidget* parent = nullptr);

    // The actions of calls in `busy` are disabled while their request runs.
    void setCalls(const LocationCalls& calls, const std::optional<QString>& locationId,
        const QSet<QString>& busy, std::chrono::system_clock::time_point now);

    // What the list needs, at `width`, to show what stands above its open calls and the
    // first `openRows` of them.
    double heightShowing(int openRows, int width) const;

Q_SIGNALS:
    void cancelRequested(const QString& callId);
    void stationRequested(const QString& callId, bool finish);

private:
    WaitingLoadCard* waitingLoadCard(const QString& callId);
    OpenCallRow* openCallRow(const QString& callId);
    void arrange(std::vector<QWidget*> sequence);

    QStackedLayout* m_pages;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QFrame* m_frame = nullptr;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QLabel* m_waitingHeading;
    QFrame* m_divider;
    QLabel* m_openHeading;
    QLabel* m_noOpenCalls;
    RowsById<WaitingLoadCard> m_waiting;
    RowsById<OpenCallRow> m_open;
    std::vector<QWidget*> m_sequence;
};

} // namespace kestrolan
