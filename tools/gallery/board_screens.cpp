/*
 * Renders board screens into image files for the gallery, feeding each BoardScreen from a stub
 * ApiClient that returns a fixed BoardData snapshot or throws a failure it was given. One snapshot
 * is the simulator's demo plant, rebuilt as a board reply with call ages counted back from now.
 * The other is a recorded large plant, shifted so that its newest call is one minute old. board()
 * builds and starts the controller, builds the screen, then raises and optionally drops the
 * controller's realtime channel, settling between steps. boardScreens walks plants, layouts, sizes
 * and text sizes and saves each shot.
 */
#include "api/api_client.h"
#include "api/board_data.h"
#include "api/realtime.h"
#include "board/board_controller.h"
#include "errors/errors.h"
#include "gallery.h"
#include "platform/preferences.h"
#include "platform/sound_player.h"
#include "screens/board/board_screen.h"
#include "ui/text_size.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace kestrolan::gallery {

namespace {

using nlohmann::json;

// Sound player that plays nothing, so showing a new call makes no sound.
class SilentPlayer final : public SoundPlayer {
public:
    void play(const QString&) override { }
};

// Answers every fetch with the same snapshot, or fails it.
class FixedBoard : public ApiClient {
public:
    // The base URL and token give the client a configured look; the two overrides below never use
    // them.
    explicit FixedBoard(BoardData data)
        : m_data(std::move(data))
    {
        setBaseUrl(QStringLiteral("https://calls.plant.local"));
        setToken(QStringLiteral("gallery"));
    }
    void failWith(std::exception_ptr failure) { m_failure = std::move(failure); }

    // Every image request, whatever its argument, gets the demo plan's PNG; if the file cannot be
    // opened, the result is empty.
    QCoro::Task<QByteArray> boardImage(QString) override
    {
        QFile file(QStringLiteral(KESTROLAN_SOURCE_DIR "/sim/facilities/demo_plan.png"));
        file.open(QIODevice::ReadOnly);
        co_return file.readAll();
    }

    QCoro::Task<BoardData> board() override
    {
        // Throwing inside the coroutine makes the board fetch fail for whoever awaits it.
        if (m_failure)
            std::rethrow_exception(m_failure);
        // Each fetch returns its own copy, so every fetch gets the same snapshot.
        BoardData data = m_data;
        co_return data;
    }

private:
    BoardData m_data;
    std::exception_ptr m_failure;
};

// Linear search of a JSON array for the element whose "id" equals id, returning nullptr when none
// does. The callers below dereference the result directly, so every id the file refers to must
// exist.
const json* byId(const json& list, const std::string& id)
{
    for (const json& item : list)
        if (item.at("id") == id)
            return &item;
    return nullptr;
}

// The demo plant of the simulator as the server's board reply would show it: its plan, its
// locations and its open calls, aged as the file says from now.
BoardData demoPlant(bool withCalls)
{
    // The path is fixed at build time from the source tree, and without the file the gallery
    // stops.
    QFile file(QStringLiteral(KESTROLAN_SOURCE_DIR "/sim/facilities/demo.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo plant cannot be read from %s", qPrintable(file.fileName()));
    const json plant = json::parse(file.readAll().toStdString());

    json locations = json::array();
    // Only the id, the name and the xM/yM position of each location go into the plan.
    for (const json& location : plant.at("locations"))
        locations.push_back({ { "id", location.at("id") }, { "name", location.at("name") },
            { "xM", location.at("xM") }, { "yM", location.at("yM") } });
    json calls = json::array();
    int index = 0;
    for (const json& call : plant.at("calls")) {
        const std::string status = call.at("status");
        // With withCalls false the board has no calls; calls still waiting are left out in either
        // case.
        if (!withCalls || status == "waiting")
            continue;
        const json& location = *byId(plant.at("locations"), call.at("location"));
        const json& type = *byId(plant.at("callTypes"), call.at("callType"));
        // ageMinutes becomes a whole number of seconds back from now: 2.5 minutes puts createdAt
        // 150 seconds before now.
        const auto created = QDateTime::currentDateTimeUtc().addSecs(
            -qRound64(call.at("ageMinutes").get<double>() * 60));
        // Ids are numbered in the order the calls are kept, call-1, call-2 and so on, so skipped
        // calls leave no gaps.
        json reply = { { "id", "call-" + std::to_string(++index) },
            { "locationId", location.at("id") }, { "locationName", location.at("name") },
            { "callTypeId", type.at("id") }, { "callTypeName", type.at("name") },
            { "callTypeColor", type.at("color") }, { "callTypeIcon", type.at("icon") },
            { "flow", type.at("flow") }, { "priority", type.at("priority") }, { "status", status },
            { "createdAt", created.toString(Qt::ISODateWithMs).toStdString() } };
        // Target and forklift names are added only when the call names them.
        if (call.contains("target")) {
            const json& target = *byId(plant.at("locations"), call.at("target"));
            reply["targetLocationId"] = target.at("id");
            reply["targetLocationName"] = target.at("name");
        }
        if (call.contains("forklift"))
            reply["forkliftName"] = byId(plant.at("forklifts"), call.at("forklift"))->at("name");
        calls.push_back(reply);
    }
    const json& plan = plant.at("plan");
    // The counts under "today" are fixed figures, not taken from the file.
    return BoardData::fromJson({ { "project", { { "name", plant.at("name") } } },
        { "plan",
            { { "widthM", plan.at("widthM") }, { "heightM", plan.at("heightM") },
                { "shapes", plan.at("shapes") }, { "locations", locations },
                { "image", { { "version", plan.at("image").at("version") } } } } },
        { "today", { { "completed", 23 }, { "avgAcceptSeconds", 95 } } }, { "calls", calls },
        { "lateAfterMinutes", plant.at("lateAfterMinutes") } });
}

// The large plant as the simulator answered a board, its calls raised in the last hour.
BoardData largePlant()
{
    QFile file(QStringLiteral(KESTROLAN_SOURCE_DIR "/bench/data/board_large.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the large plant cannot be read from %s", qPrintable(file.fileName()));
    json reply = json::parse(file.readAll().toStdString());
    // Parses an ISO time string from the reply; get<std::string>() throws if the value is not a
    // string.
    const auto at = [](const json& text) {
        return QDateTime::fromString(QString::fromStdString(text.get<std::string>()), Qt::ISODate);
    };
    // latest ends as the newest createdAt of all the calls.
    QDateTime latest;
    for (const json& call : reply.at("calls"))
        latest = std::max(latest, at(call.at("createdAt")));
    // Shift in seconds that moves the newest call to one minute before now: a newest call three
    // hours old gives 3 × 3600 − 60 = 10740.
    const qint64 shift = latest.secsTo(QDateTime::currentDateTimeUtc()) - 60;
    for (json& call : reply.at("calls")) {
        for (const char* key : { "createdAt", "acceptedAt" }) {
            // acceptedAt may be missing or hold something other than a string, such as null; only
            // string values are moved.
            if (call.contains(key) && call.at(key).is_string())
                call[key] = at(call.at(key)).addSecs(shift).toString(Qt::ISODate).toStdString();
        }
    }
    reply["today"] = { { "completed", 212 }, { "avgAcceptSeconds", 138 } };
    return BoardData::fromJson(reply);
}

// Identity of a board-kind device, handed to every BoardScreen built here.
DeviceMe boardDevice()
{
    DeviceMe me;
    me.deviceId = QStringLiteral("board-1");
    me.kind = DeviceKind::board;
    me.name = QStringLiteral("Hall A display");
    me.projectName = QStringLiteral("Kestrel Works \u2013 Plant North");
    return me;
}

// A board screen with the controller that the session would run for it; the screen goes
// first.
struct ShownBoard {
    // Members are destroyed in reverse order, so the screen built on this controller is gone
    // before the controller.
    std::unique_ptr<BoardController> controller;
    std::unique_ptr<BoardScreen> screen;

    // These operators let callers use a ShownBoard like a pointer to its screen.
    BoardScreen& operator*() const { return *screen; }
    BoardScreen* operator->() const { return screen.get(); }
};

// A board on `api` in `layout`; its channel is up unless `offline`, when it went down after the
// first snapshot.
ShownBoard board(
    ApiClient& api, MemoryPreferences& preferences, const QString& layout, bool offline)
{
    // The layout is written before anything is built, and the same preferences object then goes to
    // the screen.
    preferences.setText(QStringLiteral("board_layout"), layout);
    Realtime* channel = nullptr;
    ShownBoard shown;
    // The lambda captures channel by reference and stores the Realtime it makes there. The emit
    // below needs start() to have called it, and it must not run after board() returns.
    shown.controller
        = std::make_unique<BoardController>(api, [&channel](const QString&, const QString&) {
              auto made = std::make_unique<Realtime>(QString(), QString());
              channel = made.get();
              return made;
          });
    shown.controller->start();
    shown.screen = std::make_unique<BoardScreen>(
        boardDevice(), *shown.controller, api, [] {}, preferences,
        std::make_unique<SilentPlayer>());
    // Emitting connected(true) by hand marks the channel as up, without any network.
    Q_EMIT channel->connected(true);
    // When offline, the board settles on its first snapshot before the channel drops, so it shows
    // data together with a lost connection.
    if (offline) {
        settle(20);
        Q_EMIT channel->connected(false);
    }
    // Lets the screen take in the fetch and the signals before the caller saves it.
    settle(20);
    return shown;
}

// The second call of the demo, just raised.
Call justRaised(const BoardData& data)
{
    // Needs at least two calls in the snapshot.
    return data.calls.at(1);
}

} // namespace

void boardScreens(const QDir& folder)
{
    // A fixed English locale keeps text and numbers in the images the same on any machine.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    // The light scheme around it: the board keeps its own dark look all the same.
    ManualAppearance appearance(false);
    Theme theme(appearance);
    MemoryPreferences preferences;

    const BoardData plant = demoPlant(true);
    FixedBoard api(plant);
    const BoardData large = largePlant();
    FixedBoard largeApi(large);
    // Each entry pairs a name part with the stub and the snapshot it serves, so the loops below
    // run once per plant.
    const std::tuple<QString, FixedBoard*, const BoardData*> plants[] {
        { QStringLiteral("demo"), &api, &plant }, { QStringLiteral("large"), &largeApi, &large }
    };
    // Run with QT_SCALE_FACTOR=2, the plants as a screen of two device pixels a pixel shows
    // them (2560×1440 and 3840×2160 pixels), named "@2x".
    const bool doubled = qApp->devicePixelRatio() > 1;
    // At a device pixel ratio above 1, the 3840×2160 size is left out.
    const std::vector<QSize> sizes = doubled
        ? std::vector { QSize(1280, 720), QSize(1920, 1080) }
        : std::vector { QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160) };
    for (const auto& [name, plantApi, data] : plants) {
        for (const QString& layout :
            { QStringLiteral("split"), QStringLiteral("map"), QStringLiteral("list") }) {
            for (const QSize size : sizes) {
                // A fresh board for every image, so nothing from one shot carries into the next;
                // board() first writes the layout into the shared preferences.
                const auto screen = board(*plantApi, preferences, layout, false);
                // Each shot passes the second call to _newCall before it is saved.
                screen->_newCall(justRaised(*data));
                // File names such as board_demo_split_1280x720, with @2x appended when doubled.
                save(*screen, size, folder,
                    QStringLiteral("board_%1_%2_%3x%4%5")
                        .arg(name, layout)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(doubled ? QStringLiteral("@2x") : QString()));
            }
        }
    }
    // The remaining shots are made only at a ratio of 1.
    if (doubled)
        return;
    const auto narrow = board(api, preferences, QStringLiteral("split"), false);
    narrow->_newCall(justRaised(plant));
    save(*narrow, { 800, 1280 }, folder, QStringLiteral("board_800x1280"));
    // true drops the channel after the first snapshot.
    const auto list = board(api, preferences, QStringLiteral("list"), true);
    save(*list, { 1280, 720 }, folder, QStringLiteral("board_list_offline_1280x720"));

    // The device's text size on the board too: the demo plant in the split and list layouts.
    for (const TextSize textSize : { TextSize::large, TextSize::largest }) {
        // The size is saved into the same preferences object that the boards below are built on.
        saveTextSize(preferences, textSize);
        for (const QString& layout : { QStringLiteral("split"), QStringLiteral("list") }) {
            for (const QSize size : { QSize(1280, 720), QSize(800, 1280), QSize(1920, 1080) }) {
                const auto sized = board(api, preferences, layout, false);
                sized->_newCall(justRaised(plant));
                save(*sized, size, folder,
                    QStringLiteral("textsize_%1_board_%2_%3x%4")
                        .arg(textSizeName(textSize), layout)
                        .arg(size.width())
                        .arg(size.height()));
            }
        }
    }
    // Reset to standard so that the shots after this loop are not enlarged.
    saveTextSize(preferences, TextSize::standard);

    // demoPlant(false) keeps no calls, which gives an empty board.
    FixedBoard quiet(demoPlant(false));
    const auto empty = board(quiet, preferences, QStringLiteral("list"), false);
    save(*empty, { 1280, 720 }, folder, QStringLiteral("board_empty_1280x720"));

    FixedBoard refusing(plant);
    // Every board fetch throws an ApiException with status 429, and offline is set too, so the
    // screen is built on a failed fetch and a dropped channel.
    refusing.failWith(
        std::make_exception_ptr(ApiException(429, QStringLiteral("TOO_MANY_REQUESTS"), QString())));
    const auto failed = board(refusing, preferences, QStringLiteral("split"), true);
    save(*failed, { 1280, 720 }, folder, QStringLiteral("board_error_1280x720"));
}

} // namespace kestrolan::gallery
