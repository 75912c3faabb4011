#pragma once

#include "api/models.h"
#include "screens/shared/outlined_card.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kestrolan {

class CallTypeDisc;

// One open call of the list. The panel keeps it for as long as the call is listed and gives it
// each new state, so that a finger on its cancel cross is not lost to a refresh; what did not
// change is not drawn again.
class OpenCallRow : public QWidget {
    Q_OBJECT
public:
    explicit OpenCallRow(const QString& callId, QWidget* parent = nullptr);
    void setCall(
        const Call& call, const std::optional<QString>& locationId, int minutes, bool busy);

Q_SIGNALS:
    void cancelRequested(const QString& callId);

private:
    CallTypeDisc* m_disc;
    QLabel* m_title;
    QLabel* m_status;
    QToolButton* m_cancel;
};

// A load brought to this station, with "Done, send back" and "Remove". Kept and updated like
// `OpenCallRow`.
class WaitingLoadCard : public OutlinedCard {
    Q_OBJECT
public:
    explicit WaitingLoadCard(const QString& callId, QWidget* parent = nullptr);
    void setCall(const Call& call, int minutes, bool busy);

Q_SIGNALS:
    void stationRequested(const QString& callId, bool finish);

private:
    QLabel* m_from;
    QLabel* m_detail;
    QPushButton* m_done;
    QPushButton* m_dismiss;
};

// A two-line label (`twoLineLabel`) in the muted colour of secondary lines.
QLabel* mutedPanelLabel(int pixelSize, QWidget* parent);

} // namespace kestrolan
