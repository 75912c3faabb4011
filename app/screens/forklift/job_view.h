#pragma once

#include "api/models.h"
#include "calls/call_rules.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kestrolan {

class CallTypeDisc;
class ElidedLabel;

// The forklift's current job, full-screen: what it is, where to go, and the one next step as a
// big button, with Release until the forklift has arrived. Kept and updated in place while the
// job is current.
class JobView : public QWidget {
    Q_OBJECT
public:
    explicit JobView(QWidget* parent = nullptr);
    // Both buttons are disabled while `busy`; `waiting` calls wait for a forklift meanwhile.
    void setJob(const Call& job, int waiting, bool busy);
    const QString& jobId() const { return m_jobId; }

Q_SIGNALS:
    void actionRequested(const QString& callId, CallAction action);

private:
    QLabel* m_heading;
    CallTypeDisc* m_pictogram;
    ElidedLabel* m_type;
    ElidedLabel* m_place;
    ElidedLabel* m_pickup;
    ElidedLabel* m_delivery;
    ElidedLabel* m_note;
    QLabel* m_waiting;
    QPushButton* m_step;
    QPushButton* m_release;
    QString m_jobId;
    CallAction m_stepAction = CallAction::arrive;
};

} // namespace kestrolan
