#include "api/api_client.h"
#include "api/realtime.h"
#include "l10n/app_localizations.h"
#include "loading_splash.h"
#include "platform/preferences.h"
#include "screens/calls_controller.h"
#include "screens/location_screen.h"
#include "server/server_config.h"
#include "ui/notice.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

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

QLabel* heading(const QString& text, int pixels, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

QPixmap shown(QWidget& widget)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    return widget.grab();
}

// Material components in one scheme: buttons, fields, a card and an error notice on the page,
// with an open menu and a dialog over a dimmed part of it.
void componentSheet(bool dark, const QDir& folder)
{
    ManualAppearance appearance(dark);
    Theme theme(appearance);

    QWidget page;
    page.resize(1280, 800);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("Components"), 28, &page));
    auto* buttons = new QHBoxLayout();
    for (const char* variant : { "filled", "tonal", "outlined", "text" }) {
        QString name = QString::fromLatin1(variant);
        name[0] = name[0].toUpper();
        auto* button = new QPushButton(name, &page);
        button->setProperty("variant", QString::fromLatin1(variant));
        buttons->addWidget(button);
    }
    auto* disabled = new QPushButton(QStringLiteral("Disabled"), &page);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    auto* icon = new QToolButton(&page);
    icon->setText(QStringLiteral("?"));
    icon->setAutoRaise(true);
    icon->setCheckable(true);
    icon->setChecked(true);
    buttons->addWidget(icon);
    buttons->addStretch();
    column->addLayout(buttons);

    auto* code = new QLineEdit(&page);
    code->setPlaceholderText(QStringLiteral("ABCD-EFGH"));
    code->setFixedWidth(460);
    column->addWidget(code);
    auto* filled = new QLineEdit(QStringLiteral("https://calls.plant.local"), &page);
    filled->setFixedWidth(460);
    column->addWidget(filled);

    auto* card = new QFrame(&page);
    card->setFrameShape(QFrame::StyledPanel);
    card->setFixedWidth(460);
    auto* rows = new QGridLayout(card);
    rows->setContentsMargins(16, 8, 16, 8);
    const std::pair<const char*, const char*> lines[]
        = { { "Version", "1.0.1 (5)" }, { "Server", "calls.plant.local" } };
    for (int row = 0; row < 2; ++row) {
        auto* label = new QLabel(QString::fromLatin1(lines[row].first), card);
        label->setForegroundRole(QPalette::PlaceholderText);
        rows->addWidget(label, row, 0);
        rows->addWidget(
            new QLabel(QString::fromLatin1(lines[row].second), card), row, 1, Qt::AlignRight);
        rows->setRowMinimumHeight(row, 48);
    }
    column->addWidget(card);
    column->addStretch();
    Notice::show(&page, QStringLiteral("Facility code or password is wrong."), Notice::Kind::error);

    QMenu menu;
    for (const char* language : { "Türkçe", "English", "Deutsch" }) {
        QAction* action = menu.addAction(QString::fromUtf8(language));
        action->setCheckable(true);
        action->setChecked(QByteArray(language) == "English");
    }
    menu.insertSeparator(menu.actions().at(1));
    menu.setActiveAction(menu.actions().at(2));

    QDialog dialog;
    dialog.setWindowFlag(Qt::FramelessWindowHint);
    dialog.setAttribute(Qt::WA_TranslucentBackground);
    dialog.setFixedWidth(420);
    auto* body = new QVBoxLayout(&dialog);
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);
    body->addWidget(heading(QStringLiteral("Server address"), 24, &dialog));
    auto* hint = new QLabel(
        QStringLiteral("For an on-premise installation, enter the address your IT team gave you."),
        &dialog);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    body->addWidget(hint);
    body->addWidget(new QLineEdit(QStringLiteral("calls.plant.local"), &dialog));
    auto* actions = new QDialogButtonBox(&dialog);
    actions->addButton(QStringLiteral("Use default"), QDialogButtonBox::ResetRole);
    actions->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    actions->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    body->addWidget(actions);

    QPixmap sheet = shown(page);
    const QPixmap menuImage = shown(menu);
    const QPixmap dialogImage = shown(dialog);
    QPainter painter(&sheet);
    const QRect dimmed(640, 120, 620, 520);
    QColor scrim = theme.shown().scrim;
    scrim.setAlphaF(0.32f);
    painter.fillRect(dimmed, scrim);
    painter.drawPixmap(dimmed.center().x() - dialogImage.width() / 2,
        dimmed.center().y() - dialogImage.height() / 2, dialogImage);
    painter.drawPixmap(420, 380, menuImage);
    painter.end();
    sheet.save(folder.filePath(
        dark ? QStringLiteral("components_dark.png") : QStringLiteral("components_light.png")));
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
    componentSheet(true, folder);
    componentSheet(false, folder);
    return 0;
}
