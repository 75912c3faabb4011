#include "device_kinds.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "board/board_controller.h"
#include "calls/calls_controller.h"
#include "platform/alert.h"
#include "platform/sound_player.h"
#include "screens/board/board_screen.h"
#include "screens/forklift/forklift_screen.h"
#include "screens/location/location_screen.h"
#include "screens/shared/work_screen.h"

namespace kestrolan {

namespace {

// An entry made the work and the screen it is handed again, so their types are known.
template <class T, class From> T& as(From& object)
{
    T* typed = qobject_cast<T*>(&object);
    Q_ASSERT(typed);
    return *typed;
}

// The calls of the facility over the device's channel; `onOffered` may be empty.
std::unique_ptr<DeviceWork> calls(const WorkContext& context, std::function<void()> onOffered)
{
    return std::make_unique<CallsController>(context.api,
        context.makeRealtime(context.api.baseUrl(), context.token), std::move(onOffered),
        context.onOperatorRequired, context.clock);
}

std::unique_ptr<DeviceWork> quietCalls(const WorkContext& context, Alert&)
{
    return calls(context, {});
}

// A driver hears every offered call, on top of seeing it.
std::unique_ptr<DeviceWork> alertingCalls(const WorkContext& context, Alert& alert)
{
    return calls(context, [&alert] { alert.play(); });
}

// A location or forklift screen stays for a newer record and the calls of a reopened session.
void followRecord(QWidget& screen, const DeviceMe& me, DeviceWork& work)
{
    as<WorkScreen>(screen).setDevice(me, &as<CallsController>(work));
}

// The board keeps a snapshot of the whole facility over a channel of its own.
std::unique_ptr<DeviceWork> boardSnapshot(const WorkContext& context, Alert&)
{
    return std::make_unique<BoardController>(context.api, context.makeRealtime, context.clock);
}

const DeviceKindEntry location {
    quietCalls,
    [](const KindScreenContext& c) -> QWidget* {
        return new LocationScreen(c.me, &as<CallsController>(c.work), c.onSettings, c.onSignOut,
            c.serverConfig, c.clock, c.parent);
    },
    followRecord,
    false,
};

const DeviceKindEntry forklift {
    alertingCalls,
    [](const KindScreenContext& c) -> QWidget* {
        return new ForkliftScreen(c.me, &as<CallsController>(c.work), c.onSettings, c.onSignOut,
            c.serverConfig, c.clock, c.parent);
    },
    followRecord,
    false,
};

const DeviceKindEntry board {
    boardSnapshot,
    [](const KindScreenContext& c) -> QWidget* {
        return new BoardScreen(c.me, as<BoardController>(c.work), c.api, c.onSettings,
            c.preferences, c.makeSoundPlayer(), c.clock, c.parent);
    },
    // The board reads everything it shows from its snapshot.
    [](QWidget&, const DeviceMe&, DeviceWork&) {},
    true,
};

} // namespace

const DeviceKindEntry& deviceKind(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::location:
        return location;
    case DeviceKind::forklift:
        return forklift;
    case DeviceKind::board:
        break;
    }
    return board;
}

} // namespace kestrolan
