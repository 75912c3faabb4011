#pragma once

#include "api/models.h"
#include "session/device_session.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace kestrolan {

class Alert;
class DeviceWork;
class Preferences;
class ServerConfig;
class SoundPlayer;

// What the screen of a kind at work is made from.
struct KindScreenContext {
    const DeviceMe& me;
    DeviceWork& work;
    ApiClient& api;
    ServerConfig& serverConfig;
    Preferences& preferences;
    Clock& clock;
    const std::function<std::unique_ptr<SoundPlayer>()>& makeSoundPlayer;
    std::function<void()> onSettings;
    std::function<QCoro::Task<>()> onSignOut;
    QWidget* parent;
};

// Everything that differs between the kinds of device, in one entry a kind. A new kind is a
// folder for its screen under screens/ and its entry in `deviceKind`.
struct DeviceKindEntry {
    // The controller that keeps the device's data current over its channel; `alert` sounds
    // an offered call.
    std::unique_ptr<DeviceWork> (*makeWork)(const WorkContext& context, Alert& alert);
    // The screen that shows the device at work.
    QWidget* (*makeScreen)(const KindScreenContext& context);
    // Hands a screen that stays a newer record (a driver signed in, a new assignment).
    void (*update)(QWidget& screen, const DeviceMe& me, DeviceWork& work);
    // A new name or id starts a fresh screen, state and all, instead of updating it.
    bool freshScreenPerIdentity;
};

const DeviceKindEntry& deviceKind(DeviceKind kind);

} // namespace kestrolan
