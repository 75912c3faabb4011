#pragma once

#include "screens/location/location_calls.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace kestrolan {

// The station's list: loads waiting here with their two actions, then the open calls with their
// state and, for its own calls, the cancel cross. Rebuilt on every change; the scroll position
// stays where the user left it.
class LocationPanel : public QWidget {
    Q_OBJECT
public:
    explicit LocationPanel(QWidget* parent = nullptr);

    // The actions of calls in `busy` are disabled while their request runs.
    void setCalls(const LocationCalls& calls, const std::optional<QString>& locationId,
        const QSet<QString>& busy, std::chrono::system_clock::time_point now);

Q_SIGNALS:
    void cancelRequested(const QString& callId);
    void stationRequested(const QString& callId, bool finish);

private:
    QWidget* waitingLoadCard(const Call& call, int minutes, bool busy);
    QWidget* openCallRow(
        const Call& call, const std::optional<QString>& locationId, int minutes, bool busy);

    QStackedLayout* m_pages;
    QLabel* m_empty;
    QScrollArea* m_scroll;
};

} // namespace kestrolan
