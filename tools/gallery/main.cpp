#include "api/api_client.h"
#include "api/realtime.h"
#include "l10n/app_localizations.h"
#include "loading_splash.h"
#include "platform/preferences.h"
#include "screens/calls_controller.h"
#include "screens/location_screen.h"
#include "server/server_config.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

using namespace kestrolan;

namespace {

void save(QWidget& widget, QSize size, const QDir& folder, const QString& name)
{
    widget.resize(size);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    widget.grab().save(folder.filePath(name + QStringLiteral(".png")));
}

// The station screen at the sizes stations come in, with 1, 6 and 14 call types.
void locationScreens(const QDir& folder)
{
    struct NoCalls : ApiClient {
        QCoro::Task<std::vector<Call>> activeCalls() override { co_return std::vector<Call> {}; }
    } api;
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, folder.path());
    const QStringList names = { "Empty pallets", "Take full pallet away", "Material supply",
        "Scrap container", "Waste bin", "Coil change", "Tooling", "Returns", "Cleaning",
        "Maintenance", "Gas bottles", "Oil barrel", "Documents", "Quality check" };
    const QStringList colors = { "#2563EB", "#16A34A", "#0891B2", "#78716C", "#6B7280", "#7C3AED" };
    const QStringList icons = { "pallet", "inventory_2", "conveyor_belt", "recycling", "delete",
        "precision_manufacturing", "build", "assignment_return", "cleaning_services", "handyman",
        "propane_tank", "oil_barrel", "description", "science" };
    for (const int count : { 1, 6, 14 }) {
        DeviceMe me;
        me.locationId = QStringLiteral("loc-1");
        me.locationName = QStringLiteral("Press line 1");
        for (int i = 0; i < count; ++i) {
            CallType type;
            type.id = QString::number(i);
            type.name = i == 0 && count > 1 ? QStringLiteral("Line stop – urgent") : names[i];
            type.color
                = i == 0 && count > 1 ? QStringLiteral("#DC2626") : colors[i % colors.size()];
            type.icon = icons[i];
            type.priority = i == 0 && count > 1 ? 10 : 1;
            if (i == 1) {
                type.flow = CallFlow::transport;
                type.targets = { { QStringLiteral("t1"), QStringLiteral("Warehouse inbound") } };
            }
            me.callTypes.push_back(type);
        }
        CallsController controller(api, std::make_unique<Realtime>(QString(), QString()), {}, {});
        for (const QSize size :
            { QSize(1280, 720), QSize(1920, 1080), QSize(800, 1280), QSize(400, 700) }) {
            LocationScreen screen(
                me, &controller, [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig);
            save(screen, size, folder,
                QStringLiteral("location_%1types_%2x%3")
                    .arg(count)
                    .arg(size.width())
                    .arg(size.height()));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QDir().mkpath(folder.path());
    QLocale::setDefault(QLocale(QStringLiteral("en")));

    LoadingSplash splash;
    save(splash, { 1280, 800 }, folder, QStringLiteral("splash"));
    splash.setOffline(true);
    save(splash, { 1280, 800 }, folder, QStringLiteral("splash_offline"));
    locationScreens(folder);
    return 0;
}
