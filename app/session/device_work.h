#pragma once

#include <QObject>

#include <memory>

namespace kestrolan {

class Realtime;

// What an open session runs for its kind of device: the controller that keeps the device's
// data current over its realtime channel. The session starts it once the device record is
// read, hands it a new channel after a refusal, and disposes it when the session ends.
class DeviceWork : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Connects the channel and starts the refresh cycle. Called once.
    virtual void start() = 0;
    // The application came back to the foreground.
    virtual void resumed() = 0;
    // Stops the timers and the channel; nothing is announced afterwards.
    virtual void dispose() = 0;
    // Listens to `realtime` instead of a channel the server refused or ended.
    virtual void replaceChannel(std::unique_ptr<Realtime> realtime) = 0;
    virtual bool connected() const = 0;

Q_SIGNALS:
    // The data or the channel state changed.
    void changed();
    // The server refused the channel or ended it, and it does not try again by itself: the
    // session checks the pairing and hands over a new one.
    void channelRefused();
};

} // namespace kestrolan
