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
// job is current. At a text size above the standard one, where to go, the note and the next
// step grow on into the height the screen leaves free, up to twice their size.
class JobView : public QWidget {
    Q_OBJECT
public:
    explicit JobView(QWidget* parent = nullptr);
    // Both buttons are disabled while `busy`; `waiting` calls wait for a forklift meanwhile.
    void setJob(const Call& job, int waiting, bool busy);
    const QString& jobId() const { return m_jobId; }

    // How much the lines that grow into the free height have grown: 1 to 2.
    double growth() const { return m_growth; }

Q_SIGNALS:
    void actionRequested(const QString& callId, CallAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The growing lines' type and the step's look at `growth`.
    void applyGrowth(double growth);
    // The largest growth that still fits the view's height.
    void fitGrowth();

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
    bool m_loaded = false;
    bool m_greenStep = false;
    double m_growth = 1.0;
};

} // namespace kestrolan
