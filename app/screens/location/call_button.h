#pragma once

#include "api/models.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

class QPainter;

namespace kestrolan {

// A type can be called while none of its calls is open or being sent, and a transport type
// only when it has somewhere to go.
bool callButtonEnabled(const CallType& type, bool hasOpenCall, bool inFlight);

// The small line under the name: "Call open", "Waiting for the network" while its call waits
// to reach the server, or the one destination of a transport type.
std::optional<QString> callButtonDetail(const CallType& type, bool hasOpenCall, bool waiting);

// Text and pictogram sizes follow the row height, so one glance from across the hall works
// on a phone and on a wall screen alike.
struct CallButtonMetrics {
    double fontSize = 0;
    double smallSize = 0;
    bool largePictogram = false;
    double pictogramSize = 0;
};

// `sizeFactor` (the device's text size) multiplies the type of a standard row of the same
// height, so a larger text size never draws a smaller name on a lower row.
CallButtonMetrics callButtonMetrics(double height, bool hasPictogram, double sizeFactor = 1.0);

// The big button of one call type. What pressing it does belongs to the location screen.
class CallButton : public QAbstractButton {
    Q_OBJECT
public:
    CallButton(
        CallType type, QColor color, std::optional<QString> pictogram, QWidget* parent = nullptr);

    const CallType& callType() const { return m_type; }
    // `waiting`: its call waits for the network; the button stays enabled, to withdraw it.
    void setState(bool hasOpenCall, bool inFlight, bool waiting);
    bool hasOpenCall() const { return m_hasOpenCall; }
    bool waiting() const { return m_waiting; }
    // The name's pixel size as painted: below the metrics' size where the content shrinks to fit.
    double nameSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Content;
    // The type's colour, faded while the button is disabled.
    QColor face() const;
    // The rounded face in the type's colour, darker while pressed, with the focus ring.
    void paintFace(QPainter& painter) const;
    QRectF innerRect() const;
    // The pictogram, the name's lines and the detail line, laid out for the room inside the
    // padding.
    Content layOutContent(double innerWidth) const;
    // Below 1 when the content does not fit inside the padding.
    static double fitScale(const Content& content, const QRectF& inner);
    void paintContent(QPainter& painter, const Content& content) const;

    CallType m_type;
    QColor m_color;
    std::optional<QString> m_pictogram;
    bool m_hasOpenCall = false;
    bool m_waiting = false;
};

} // namespace kestrolan
