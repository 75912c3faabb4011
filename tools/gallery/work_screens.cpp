/*
 * Renders the terminal's work screens to image files: the station screen and its dialogs, the
 * forklift terminal, the connect screen and the operator sign-in, at several window sizes, in a
 * light and a dark scheme and at three text sizes. The calls come from hand-built Call and
 * DeviceMe values. A FixedCalls stub serves these to a CallsController whose realtime channel is
 * told it is connected, so no network is needed. Each screen is built fresh for each window size
 * and handed to save with a file name made by sized. The two public entry points set the default
 * locale to English and keep a Theme alive around the renders, so the scheme word in each file
 * name matches the appearance in force.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "cards/card_reader.h"
#include "errors/errors.h"
#include "gallery.h"
#include "l10n/app_locale.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "screens/forklift/forklift_screen.h"
#include "screens/location/location_dialogs.h"
#include "screens/location/location_screen.h"
#include "screens/operator/operator_login_screen.h"
#include "screens/pairing/connect_screen.h"
#include "screens/pairing/setup_screen.h"
#include "screens/shared/call_type_look.h"
#include "server/server_config.h"
#include "ui/text_size.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace kestrolan::gallery {

namespace {

// Window size used as the default; operatorScreens compares against it to decide whether a file
// name gets a size suffix.
const QSize landscape(1280, 720);
const QSize portrait(800, 1280);

// Appends the window size to a file name, e.g. sized("connect", landscape) gives
// "connect_1280x720".
QString sized(const QString& name, QSize size)
{
    return name + QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
}

Call sampleCall(const QString& id, const QString& from, const QString& type, const QString& name,
    const QString& color, const QString& icon, CallStatus status, int minutesAgo)
{
    Call c;
    c.id = id;
    c.locationId = from;
    c.locationName = from == QLatin1String("loc-1") ? QStringLiteral("Press line 1")
                                                    : QStringLiteral("Paint shop");
    c.callTypeId = type;
    c.callTypeName = name;
    c.callTypeColor = color;
    c.callTypeIcon = icon;
    c.priority = 1;
    c.status = status;
    c.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now() - std::chrono::minutes(minutesAgo));
    return c;
}

// Answers every fetch with the same list; a new call never gets through.
class FixedCalls : public ApiClient {
public:
    explicit FixedCalls(std::vector<Call> calls)
        : m_calls(std::move(calls))
    {
    }
    // Hands out a copy, so every fetch sees the same unchanged list.
    QCoro::Task<std::vector<Call>> activeCalls() override
    {
        std::vector<Call> copy = m_calls;
        co_return copy;
    }
    QCoro::Task<Call> createCall(QString, QString, std::optional<QString>) override
    {
        // The co_return makes this body a coroutine, so the exception is raised to whoever awaits
        // the task rather than at the call itself.
        throw ConnectionError(QStringLiteral("no network in the gallery"));
        co_return Call {};
    }

private:
    std::vector<Call> m_calls;
};

// A calls controller on `api` whose channel is up, its list fetched.
std::unique_ptr<CallsController> liveController(ApiClient& api, Clock& clock = Clock::system())
{
    // The raw pointer is taken before the move, because after the move the unique_ptr no longer
    // holds the channel.
    auto channel = std::make_unique<Realtime>(QString(), QString());
    Realtime* realtime = channel.get();
    auto controller
        = std::make_unique<CallsController>(api, std::move(channel), nullptr, nullptr, clock);
    controller->start();
    // The connected signal is emitted by hand because the channel never opens a real connection.
    // The settle call before returning lets the controller act on it, so screens built afterwards
    // find the list already fetched.
    Q_EMIT realtime->connected(true);
    settle(20);
    return controller;
}

// Two of the station's own calls under way and one load waiting here.
std::vector<Call> stationCalls()
{
    // Calls c1 (pending) and c2 (accepted, with a truck named) belong to the station at loc-1.
    // Call c3 comes from loc-9 and is a completed transport whose target is loc-1 and whose
    // station status is "waiting"; sampleCall names its source "Paint shop".
    std::vector<Call> calls;
    calls.push_back(sampleCall(QStringLiteral("c1"), QStringLiteral("loc-1"), QStringLiteral("2"),
        QStringLiteral("Material supply"), QStringLiteral("#0891B2"),
        QStringLiteral("conveyor_belt"), CallStatus::pending, 2));
    Call trip = sampleCall(QStringLiteral("c2"), QStringLiteral("loc-1"), QStringLiteral("3"),
        QStringLiteral("Scrap container"), QStringLiteral("#78716C"), QStringLiteral("recycling"),
        CallStatus::accepted, 6);
    trip.forkliftName = QStringLiteral("FL-03 Reach truck");
    calls.push_back(trip);
    Call load = sampleCall(QStringLiteral("c3"), QStringLiteral("loc-9"), QStringLiteral("9"),
        QStringLiteral("Empty racks"), QStringLiteral("#16A34A"), QStringLiteral("pallet"),
        CallStatus::completed, 14);
    load.flow = CallFlow::transport;
    load.targetLocationId = QStringLiteral("loc-1");
    load.targetLocationName = QStringLiteral("Press line 1");
    load.stationStatus = QStringLiteral("waiting");
    calls.push_back(load);
    return calls;
}

// Builds a station at loc-1 with count call types, numbered by id "0", "1" and so on. names and
// icons are indexed directly, so count must stay at or below their 14 entries. colors cycle modulo
// 6, e.g. i = 8 takes colors[2], "#0891B2". Type 0 becomes the red, priority-10 urgent type only
// when count > 1; with count 1 the single type is plain "Empty pallets". Type 1, present when
// count ≥ 2, is a transport with four targets, one of them long.
DeviceMe station(int count)
{
    static const QStringList names = { "Empty pallets", "Take full pallet away", "Material supply",
        "Scrap container", "Waste bin", "Coil change", "Tooling", "Returns", "Cleaning",
        "Maintenance", "Gas bottles", "Oil barrel", "Documents", "Quality check" };
    static const QStringList colors
        = { "#2563EB", "#16A34A", "#0891B2", "#78716C", "#6B7280", "#7C3AED" };
    static const QStringList icons = { "pallet", "inventory_2", "conveyor_belt", "recycling",
        "delete", "precision_manufacturing", "build", "assignment_return", "cleaning_services",
        "handyman", "propane_tank", "oil_barrel", "description", "science" };
    DeviceMe me;
    me.locationId = QStringLiteral("loc-1");
    me.locationName = QStringLiteral("Press line 1");
    for (int i = 0; i < count; ++i) {
        CallType type;
        type.id = QString::number(i);
        type.name = i == 0 && count > 1 ? QStringLiteral("Line stop – urgent") : names[i];
        type.color = i == 0 && count > 1 ? QStringLiteral("#DC2626") : colors[i % colors.size()];
        type.icon = icons[i];
        type.priority = i == 0 && count > 1 ? 10 : 1;
        if (i == 1) {
            type.flow = CallFlow::transport;
            type.targets = { { QStringLiteral("t1"), QStringLiteral("Warehouse inbound") },
                { QStringLiteral("t2"), QStringLiteral("Shipping dock 1") },
                { QStringLiteral("t3"), QStringLiteral("Warehouse inbound south gate, ramp 4") },
                { QStringLiteral("t4"), QStringLiteral("Scrap yard") } };
        }
        me.callTypes.push_back(type);
    }
    return me;
}

// The station screen with 1, 6 and 14 call types at every size.
void locationSizes(const QDir& folder)
{
    FixedCalls api(stationCalls());
    const std::unique_ptr<CallsController> controller = liveController(api);
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    // Three type counts times four window sizes give twelve images, named like
    // "location_6types_400x700". The controller and server config are shared by all of them.
    for (const int count : { 1, 6, 14 }) {
        for (const QSize size : { landscape, QSize(1920, 1080), portrait, QSize(400, 700) }) {
            LocationScreen screen(
                station(count), controller.get(), [] {}, []() -> QCoro::Task<> { co_return; },
                serverConfig);
            save(screen, size, folder, sized(QStringLiteral("location_%1types").arg(count), size));
        }
    }
}

// The screen, then each of its three dialogs over it.
void locationDialogs(const QString& scheme, const QDir& folder)
{
    FixedCalls api(stationCalls());
    const std::unique_ptr<CallsController> controller = liveController(api);
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    const DeviceMe me = station(6);
    // Indexes 2 and 1 need at least three types, which station(6) provides. The references point
    // into me, which outlives the loop.
    const CallType& supply = me.callTypes[2];
    const CallType& transport = me.callTypes[1];
    for (const QSize size : { landscape, portrait }) {
        LocationScreen screen(
            me, controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig);
        save(screen, size, folder, sized(QStringLiteral("location_") + scheme, size));
        // Each dialog is opened over the screen it is parented to and saved with the screen. It is
        // then rejected and deleted before the next one is made, so each image shows exactly one
        // dialog.
        const auto over = [&](QDialog* dialog, const QString& name) {
            dialog->open();
            settle(300);
            save(screen, size, folder, sized(name + QLatin1Char('_') + scheme, size));
            dialog->reject();
            delete dialog;
        };
        over(new CallConfirmDialog(
                 supply, parseHex(supply.color), callTypeIcon(supply.icon), std::nullopt, &screen),
            QStringLiteral("location_confirm"));
        over(new TargetDialog(transport, parseHex(transport.color), &screen),
            QStringLiteral("location_destination"));
        over(new DismissDialog(&screen), QStringLiteral("location_remove"));
    }
}

// A press that the network lost waits on its button; a tap asks before withdrawing it.
void locationWaiting(const QString& scheme, const QDir& folder)
{
    FixedCalls api(stationCalls());
    ManualClock clock;
    const std::unique_ptr<CallsController> controller = liveController(api, clock);
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    const DeviceMe me = station(6);
    // Sends call type 4 ("Waste bin") through the controller's queue. FixedCalls throws on every
    // createCall, so the press cannot get through and stays pending.
    controller->queue().send(me.callTypes[4].id, QStringLiteral("gallery"), std::nullopt);
    // Eight one-second steps on the manual clock age the pending press. The same clock is then
    // given to the screen, so it reads that age.
    for (int second = 0; second < 8; ++second)
        clock.advance(std::chrono::seconds(1));
    for (const QSize size : { landscape, portrait }) {
        LocationScreen screen(
            me, controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig, clock);
        save(screen, size, folder, sized(QStringLiteral("location_waiting_") + scheme, size));
        auto* dialog = new WithdrawCallDialog(&screen);
        dialog->open();
        settle(300);
        save(screen, size, folder, sized(QStringLiteral("location_withdraw_") + scheme, size));
        dialog->reject();
        delete dialog;
    }
}

// The forklift terminal with three offered calls, and with a transport job.
void forkliftScreens(const QString& scheme, const QDir& folder)
{
    // Three pending calls. f1 is a transport with a destination, f2 carries a note, and f3 is a
    // plain call.
    std::vector<Call> offered;
    Call full = sampleCall(QStringLiteral("f1"), QStringLiteral("loc-1"), QStringLiteral("1"),
        QStringLiteral("Take full pallet away"), QStringLiteral("#16A34A"),
        QStringLiteral("inventory_2"), CallStatus::pending, 3);
    full.flow = CallFlow::transport;
    full.targetLocationName = QStringLiteral("Warehouse inbound");
    offered.push_back(full);
    Call empties = sampleCall(QStringLiteral("f2"), QStringLiteral("loc-2"), QStringLiteral("0"),
        QStringLiteral("Empty pallets"), QStringLiteral("#2563EB"), QStringLiteral("pallet"),
        CallStatus::pending, 7);
    empties.note = QStringLiteral("Two stacks by the gate");
    offered.push_back(empties);
    offered.push_back(sampleCall(QStringLiteral("f3"), QStringLiteral("loc-1"), QStringLiteral("5"),
        QStringLiteral("Coil change"), QStringLiteral("#7C3AED"),
        QStringLiteral("precision_manufacturing"), CallStatus::pending, 12));
    // Each variant changes a copy of the offered list. The first call is accepted (job), the first
    // call is arrived (loaded), or the second call, which has no transport flow, is accepted
    // (simple job).
    std::vector<Call> holding = offered;
    holding[0].status = CallStatus::accepted;
    std::vector<Call> loaded = offered;
    loaded[0].status = CallStatus::arrived;
    std::vector<Call> simple = offered;
    simple[1].status = CallStatus::accepted;

    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    // A signed-in operator is set, so the forklift screen opens directly instead of asking for a
    // sign-in.
    DeviceMe me;
    me.kind = DeviceKind::forklift;
    me.name = QStringLiteral("Truck tablet");
    me.forkliftName = QStringLiteral("FL-07 Tugger train");
    me.operator_
        = Operator { QStringLiteral("o1"), QStringLiteral("Dana Weber"), QStringLiteral("4711") };
    // Each variant gets its own stub and controller, because FixedCalls only ever answers with the
    // list it was built with. Four variants times three sizes give twelve images per scheme.
    for (const auto& [calls, name] : { std::pair(offered, QStringLiteral("forklift_incoming")),
             std::pair(holding, QStringLiteral("forklift_job")),
             std::pair(loaded, QStringLiteral("forklift_job_loaded")),
             std::pair(simple, QStringLiteral("forklift_job_simple")) }) {
        FixedCalls api(calls);
        const std::unique_ptr<CallsController> controller = liveController(api);
        for (const QSize size : { landscape, portrait, QSize(1920, 1080) }) {
            ForkliftScreen screen(
                me, controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig);
            save(screen, size, folder, sized(name + QLatin1Char('_') + scheme, size));
        }
    }
}

// The first screen of a new terminal, with its language button.
void connectScreens(const QDir& folder)
{
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    AppLocale locale(preferences);
    ApiClient api;
    // A base URL is set so the connect screen has a server address to work with, though no request
    // reaches it here.
    api.setBaseUrl(QStringLiteral("https://calls.plant.local"));
    for (const QSize size : { landscape, portrait }) {
        ConnectScreen screen(
            api, [](QString) -> QCoro::Task<> { co_return; }, [](QString) {}, serverConfig,
            &locale);
        // The field is found by its object name and filled, so the image shows an entered facility
        // code rather than an empty field.
        screen.findChild<QLineEdit*>(QStringLiteral("facilityCodeField"))
            ->setText(QStringLiteral("k7pm9x2q"));
        save(screen, size, folder, sized(QStringLiteral("connect"), size));
    }
}

// The operator sign-in in both modes, on a wide terminal and an upright tablet.
void operatorScreens(const QDir& folder)
{
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    AppLocale locale(preferences);
    ApiClient api;
    CardReader cardReader;
    DeviceMe me;
    me.kind = DeviceKind::forklift;
    me.name = QStringLiteral("Tablet 3");
    me.forkliftName = QStringLiteral("FL-03 Reach truck");
    me.operatorRequired = true;
    // Landscape, portrait and full HD written out. Only the landscape size yields an empty suffix,
    // giving "operator_card", while portrait yields "operator_card_800x1280".
    for (const QSize size : { QSize(1280, 720), QSize(800, 1280), QSize(1920, 1080) }) {
        const QString suffix = size == landscape
            ? QString()
            : QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        OperatorLoginScreen screen(
            me, api, []() -> QCoro::Task<> { co_return; }, [] {}, serverConfig, &locale,
            cardReader);
        screen.findChild<QLineEdit*>(QStringLiteral("cardNoField"))
            ->setText(QStringLiteral("00673"));
        // The scroll area fits its page to the viewport a turn after the first layout.
        screen.setAttribute(Qt::WA_DontShowOnScreen);
        screen.resize(size);
        screen.show();
        settle(50);
        save(screen, size, folder, QStringLiteral("operator_card") + suffix);
        // The mode switch and the filled employee fields change the same screen in place. The
        // second image is taken without rebuilding or settling.
        screen.findChild<QPushButton*>(QStringLiteral("switchModeButton"))->click();
        screen.findChild<QLineEdit*>(QStringLiteral("employeeNoField"))
            ->setText(QStringLiteral("4711"));
        screen.findChild<QLineEdit*>(QStringLiteral("pinField"))->setText(QStringLiteral("1234"));
        save(screen, size, folder, QStringLiteral("operator_employee") + suffix);
    }
}

// The transport job and the offered calls of a forklift.
std::pair<std::vector<Call>, std::vector<Call>> forkliftCalls()
{
    std::vector<Call> offered;
    Call full = sampleCall(QStringLiteral("f1"), QStringLiteral("loc-1"), QStringLiteral("1"),
        QStringLiteral("Take full pallet away"), QStringLiteral("#16A34A"),
        QStringLiteral("inventory_2"), CallStatus::pending, 3);
    full.flow = CallFlow::transport;
    full.targetLocationName = QStringLiteral("Warehouse inbound south gate, ramp 4");
    full.note = QStringLiteral("Two stacks by the gate, the left one first");
    offered.push_back(full);
    Call empties = sampleCall(QStringLiteral("f2"), QStringLiteral("loc-2"), QStringLiteral("0"),
        QStringLiteral("Empty pallets"), QStringLiteral("#2563EB"), QStringLiteral("pallet"),
        CallStatus::pending, 7);
    empties.note = QStringLiteral("Two stacks by the gate");
    offered.push_back(empties);
    std::vector<Call> holding = offered;
    holding[0].status = CallStatus::accepted;
    return { offered, holding };
}

// One text size in one scheme: the station, its destination dialog, the forklift's offered
// calls and its job, the settings page and the card sign-in.
void textSizeLook(TextSize size, const QString& scheme, const QDir& folder)
{
    // File names come out as prefix + view + suffix, with a size appended by sized, e.g.
    // "textsize_<size name>_location_dark_800x1280".
    const QString prefix = QStringLiteral("textsize_") + textSizeName(size) + QLatin1Char('_');
    const QString suffix = QLatin1Char('_') + scheme;
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    const std::vector<QSize> sizes { landscape, portrait, QSize(1920, 1080) };

    FixedCalls stationApi(stationCalls());
    const std::unique_ptr<CallsController> stationList = liveController(stationApi);
    const DeviceMe me = station(6);
    for (const QSize window : sizes) {
        LocationScreen screen(
            me, stationList.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig);
        save(screen, window, folder, sized(prefix + QStringLiteral("location") + suffix, window));
        // Type 1 of station(6) is the transport type with four targets, which the destination
        // dialog lists.
        const CallType& transport = me.callTypes[1];
        auto* dialog = new TargetDialog(transport, parseHex(transport.color), &screen);
        dialog->open();
        settle(300);
        save(screen, window, folder,
            sized(prefix + QStringLiteral("location_destination") + suffix, window));
        dialog->reject();
        delete dialog;
    }

    DeviceMe truck;
    truck.kind = DeviceKind::forklift;
    truck.name = QStringLiteral("Truck tablet");
    truck.forkliftName = QStringLiteral("FL-07 Tugger train");
    truck.operator_
        = Operator { QStringLiteral("o1"), QStringLiteral("Dana Weber"), QStringLiteral("4711") };
    const auto [offered, holding] = forkliftCalls();
    for (const auto& [calls, name] : { std::pair(offered, QStringLiteral("forklift_incoming")),
             std::pair(holding, QStringLiteral("forklift_job")) }) {
        FixedCalls api(calls);
        const std::unique_ptr<CallsController> controller = liveController(api);
        for (const QSize window : sizes) {
            ForkliftScreen screen(
                truck, controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig);
            save(screen, window, folder, sized(prefix + name + suffix, window));
        }
    }

    SetupOptions options;
    options.projectName = QStringLiteral("Werk Süd");
    // Each location is given the same string twice, with the flag false.
    for (const char* name : { "Press line 1", "Paint shop", "Loading dock 1", "Shipping" })
        options.locations.push_back({ QString::fromUtf8(name), QString::fromUtf8(name), false });
    options.current = Assignment { DeviceKind::location, QStringLiteral("Press line 1") };
    for (const QSize window : sizes) {
        // In a page stack, as the settings page is shown over the work screen.
        QWidget shell;
        auto* pages = new QStackedWidget(&shell);
        auto* column = new QVBoxLayout(&shell);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(pages);
        // The text size is passed straight to the setup screen, in addition to the Theme setting
        // made by the caller.
        pages->addWidget(new SetupScreen(
            options, QStringLiteral("Press line 1 terminal"),
            [](Assignment, QString) -> QCoro::Task<> { co_return; }, [] {}, size));
        save(shell, window, folder, sized(prefix + QStringLiteral("settings") + suffix, window));
        // After save, a shell whose size differs from the requested window is only reported with
        // qWarning; the loop goes on to the next size.
        if (shell.size() != window)
            qWarning("The settings page at %s does not fit %dx%d", qPrintable(textSizeName(size)),
                window.width(), window.height());
    }

    AppLocale locale(preferences);
    ApiClient api;
    CardReader cardReader;
    // A copy of the truck with no operator, on which sign-in is required. Unlike operatorScreens,
    // the card field is left empty here.
    DeviceMe driverless = truck;
    driverless.operator_.reset();
    driverless.operatorRequired = true;
    for (const QSize window : sizes) {
        OperatorLoginScreen screen(
            driverless, api, []() -> QCoro::Task<> { co_return; }, [] {}, serverConfig, &locale,
            cardReader);
        screen.setAttribute(Qt::WA_DontShowOnScreen);
        screen.resize(window);
        screen.show();
        settle(50);
        save(screen, window, folder, sized(prefix + QStringLiteral("sign_in") + suffix, window));
    }
}

} // namespace

// Renders every text-size view in light and then dark. One Theme per scheme is kept alive across
// its three text sizes, and setTextSize is applied before each textSizeLook call.
void textSizeScreens(const QDir& folder)
{
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    for (const bool dark : { false, true }) {
        ManualAppearance appearance(dark);
        Theme theme(appearance);
        for (const TextSize size : { TextSize::standard, TextSize::large, TextSize::largest }) {
            theme.setTextSize(size);
            textSizeLook(size, dark ? QStringLiteral("dark") : QStringLiteral("light"), folder);
        }
    }
}

// The light renders run inside a block, so the light appearance and theme are destroyed before the
// dark ones are made. The size sweep, the connect screen and the operator screens are rendered in
// light only; the dialogs, the waiting press and the forklift views are rendered in both schemes.
void workScreens(const QDir& folder)
{
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    {
        ManualAppearance appearance(false);
        Theme theme(appearance);
        locationSizes(folder);
        locationDialogs(QStringLiteral("light"), folder);
        locationWaiting(QStringLiteral("light"), folder);
        forkliftScreens(QStringLiteral("light"), folder);
        connectScreens(folder);
        operatorScreens(folder);
    }
    ManualAppearance appearance(true);
    Theme theme(appearance);
    locationDialogs(QStringLiteral("dark"), folder);
    locationWaiting(QStringLiteral("dark"), folder);
    forkliftScreens(QStringLiteral("dark"), folder);
}

} // namespace kestrolan::gallery
