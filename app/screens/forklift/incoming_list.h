#pragma once

#include "api/models.h"
#include "screens/shared/outlined_card.h"
#include "screens/shared/rows_by_id.h"

#include <QWidget>

#include <chrono>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kestrolan {

class CallTypeDisc;
class ElidedLabel;

// One offered call: where to go, what for, how long it has waited, and Accept.
class IncomingCard : public OutlinedCard {
    Q_OBJECT
public:
    explicit IncomingCard(const QString& callId, QWidget* parent = nullptr);
    void setCall(const Call& call, int minutes, bool busy);

Q_SIGNALS:
    void acceptRequested(const QString& callId);

private:
    CallTypeDisc* m_disc;
    ElidedLabel* m_location;
    ElidedLabel* m_target;
    ElidedLabel* m_detail;
    ElidedLabel* m_note;
    QPushButton* m_accept;
};

// The calls offered to a forklift without a job, each with Accept. A card stays for as long as
// its call is listed and is updated in place, so a tap on Accept is not lost to a refresh.
class IncomingList : public QWidget {
    Q_OBJECT
public:
    explicit IncomingList(QWidget* parent = nullptr);
    // Every Accept is disabled while `busy`: one action at a time.
    void setCalls(
        const std::vector<Call>& calls, bool busy, std::chrono::system_clock::time_point now);

Q_SIGNALS:
    void acceptRequested(const QString& callId);

private:
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_layout;
    QLabel* m_heading;
    RowsById<IncomingCard> m_cards;
    std::vector<IncomingCard*> m_order;
};

} // namespace kestrolan
