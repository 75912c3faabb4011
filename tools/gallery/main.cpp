/*
 * Builds a gallery of the app's screens by constructing them offscreen with fixed data and stub
 * APIs and saving what they draw as PNG files. The files go to the folder named by the first
 * argument, or to the current folder if there is none. A second argument of board, text-sizes or
 * diagnostics renders only that set. Otherwise main renders the splash states, a component sheet
 * in both schemes, the pairing screens, German pairing looks and sheets of shared pieces in German
 * and Turkish, and then every set declared in gallery.h. Each step sets its appearance and theme
 * before building widgets, and the steps that change the default locale set it back to English.
 * Screens are driven by finding children by object name and clicking them or emitting their
 * signals, with short settle waits where a dialog or page change must finish.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "desktop/exit_app_button.h"
#include "desktop/exit_app_dialog.h"
#include "errors/errors.h"
#include "gallery.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "loading_splash.h"
#include "platform/preferences.h"
#include "screens/about/about_screen.h"
#include "screens/about/licenses_page.h"
#include "screens/intro/intro_screen.h"
#include "screens/location/location_screen.h"
#include "screens/pairing/connect_screen.h"
#include "screens/pairing/device_settings.h"
#include "screens/pairing/server_dialog.h"
#include "screens/pairing/setup_screen.h"
#include "screens/shared/call_type_look.h"
#include "screens/shared/connection_banner.h"
#include "screens/shared/work_app_bar.h"
#include "server/server_config.h"
#include "ui/icons.h"
#include "ui/notice.h"
#include "ui/theme.h"
#include "ui/theme_appearance.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kestrolan;
using gallery::save;
using gallery::settle;

namespace {

// Keeps the family of the label's default font and only fixes its pixel size, for example 28 for
// the sheet title and 24 for the dialog title; the label is owned by `parent`.
QLabel* heading(const QString& text, int pixels, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

// Works like save, but returns the picture and keeps the widget's current size; processEvents lets
// layouts and pending paints run before the grab.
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
    // Both are locals declared before every widget here, so they outlive them all.
    ManualAppearance appearance(dark);
    Theme theme(appearance);

    QWidget page;
    page.resize(1280, 800);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    column->addWidget(heading(QStringLiteral("Components"), 28, &page));
    auto* buttons = new QHBoxLayout();
    // The `variant` property gets the lower-case name while the text has its first letter raised,
    // so "tonal" shows as Tonal.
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
    // Checked, so the sheet shows the checked look of an auto-raised tool button.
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
    // The bound of 2 matches the two entries in `lines`; each row pairs a dimmed label with a
    // right-aligned value and is at least 48 pixels high.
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

    // The menu and the dialog are top-level widgets that a grab of the page would not contain, so
    // each is grabbed on its own and painted onto the page picture below.
    QMenu menu;
    for (const char* language : { "Türkçe", "English", "Deutsch" }) {
        QAction* action = menu.addAction(QString::fromUtf8(language));
        action->setCheckable(true);
        // Only English is checked; the QByteArray comparison compares the bytes of the UTF-8
        // literal.
        action->setChecked(QByteArray(language) == "English");
    }
    // Inserting before the second action puts the separator after Türkçe. The list then reads
    // Türkçe, separator, English, Deutsch, so index 2 is English and it is drawn as the active
    // entry.
    menu.insertSeparator(menu.actions().at(1));
    menu.setActiveAction(menu.actions().at(2));

    QDialog dialog;
    dialog.setWindowFlag(Qt::FramelessWindowHint);
    // Frameless and translucent so that the grab holds only the surface the dialog draws itself.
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

    // The page is grabbed first and the overlays after it, each shown offscreen at its own size.
    QPixmap sheet = shown(page);
    const QPixmap menuImage = shown(menu);
    const QPixmap dialogImage = shown(dialog);
    QPainter painter(&sheet);
    // QRect::center averages left and right, so this area's centre is (949, 379); at a device
    // pixel ratio of 1, a 420 pixel wide dialog picture therefore starts at x 739.
    const QRect dimmed(640, 120, 620, 520);
    QColor scrim = theme.shown().scrim;
    // The theme's scrim colour at 32 % opacity darkens only this area of the page.
    scrim.setAlphaF(0.32f);
    painter.fillRect(dimmed, scrim);
    painter.drawPixmap(dimmed.center().x() - dialogImage.width() / 2,
        dimmed.center().y() - dialogImage.height() / 2, dialogImage);
    // Painted last, so the menu lies over the page and over any part of the scrim it reaches.
    painter.drawPixmap(420, 380, menuImage);
    painter.end();
    sheet.save(folder.filePath(
        dark ? QStringLiteral("components_dark.png") : QStringLiteral("components_light.png")));
}

// A device API that refuses every device password, for the password dialog's error.
class RefusingApi : public ApiClient {
public:
    // Whatever the password, this throws status 403 with the code DEVICE_PASSWORD_INVALID. The
    // unreachable co_return makes the body a coroutine, so the exception is stored in the task and
    // rethrown where the task is awaited.
    QCoro::Task<SetupOptions> settings(QString) override
    {
        throw ApiException(403, QStringLiteral("DEVICE_PASSWORD_INVALID"), QString());
        co_return SetupOptions {};
    }
};

// Ids run l1 to l12 in array order, so Loading dock 1, the fifth name, gets l5. The third field is
// true only for names starting with Loading or Goods, which are l1, l5 and l6. Both forklifts get
// false.
SetupOptions bigPlant()
{
    SetupOptions options;
    options.projectName = QStringLiteral("Werk Süd");
    const char* names[] = { "Goods receiving", "Hall A · Press 1", "Hall A · Press 2",
        "Hall B · Assembly", "Loading dock 1", "Loading dock 2", "Paint shop", "Quality lab",
        "Shipping", "Small parts store", "Welding line", "Tool room" };
    int index = 0;
    for (const char* name : names) {
        const QString text = QString::fromUtf8(name);
        options.locations.push_back({ QStringLiteral("l%1").arg(++index), text,
            text.startsWith(QStringLiteral("Loading"))
                || text.startsWith(QStringLiteral("Goods")) });
    }
    options.forklifts = { { QStringLiteral("f1"), QStringLiteral("Forklift 1"), false },
        { QStringLiteral("f2"), QStringLiteral("Forklift 2"), false } };
    return options;
}

// A window with the shell's page stack and, at its bottom, the connect screen filled in.
ConnectScreen* connectWindow(QWidget& window, ApiClient& api, ServerConfig& serverConfig)
{
    auto* pages = new QStackedWidget(&window);
    pages->setObjectName(QStringLiteral("pages"));
    (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    window.layout()->addWidget(pages);
    auto* connect = new ConnectScreen(
        api, [](QString) -> QCoro::Task<> { co_return; }, [](QString) {}, serverConfig);
    pages->addWidget(connect);
    connect->findChild<QLineEdit*>(QStringLiteral("facilityCodeField"))
        ->setText(QStringLiteral("k7pm9x2q"));
    connect->findChild<QLineEdit*>(QStringLiteral("devicePasswordField"))
        ->setText(QStringLiteral("secret"));
    return connect;
}

// The connect screen, the server dialog with an error, the setup screen in both modes, the
// password dialog with an error and the three introduction pages.
void pairingScreens(const QDir& folder)
{
    // One server config, one API stub and one window are reused across all steps, so each step
    // starts from the state the last one left. That is why the server dialog is cancelled and
    // settled before the password dialog opens over the same window.
    ManualAppearance appearance(false);
    Theme theme(appearance);
    const QSize size(1280, 800);
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, QDir::tempPath());
    RefusingApi api;
    api.setBaseUrl(QStringLiteral("https://calls.plant.local"));

    QWidget window;
    ConnectScreen* connect = connectWindow(window, api, serverConfig);
    save(window, size, folder, QStringLiteral("connect"));

    showServerDialog(connect, api.baseUrl(), serverConfig);
    // A non-HTTP address is saved so the dialog shows its error; the picture is taken with the
    // dialog still open, and Cancel then closes it.
    window.findChild<QLineEdit*>(QStringLiteral("serverAddressField"))
        ->setText(QStringLiteral("ftp://calls.plant.local"));
    window.findChild<QPushButton*>(QStringLiteral("serverSave"))->click();
    save(window, size, folder, QStringLiteral("server_dialog"));
    window.findChild<QPushButton*>(QStringLiteral("serverCancel"))->click();
    settle(50);

    SetupScreen first(bigPlant(), QStringLiteral("Windows PC"),
        [](Assignment, QString) -> QCoro::Task<> { co_return; });
    // choice_l5 is Loading dock 1, following the ids bigPlant assigns.
    first.findChild<QAbstractButton*>(QStringLiteral("choice_l5"))->click();
    save(first, size, folder, QStringLiteral("setup_first"));

    SetupOptions configured = bigPlant();
    // Setting a current assignment together with its name, and passing the extra callback, gives
    // the screen its editing mode.
    configured.current = Assignment { DeviceKind::forklift, QStringLiteral("f2") };
    configured.currentName = QStringLiteral("Forklift 2 tablet");
    SetupScreen editing(
        configured, *configured.currentName,
        [](Assignment, QString) -> QCoro::Task<> { co_return; }, [] {});
    save(editing, size, folder, QStringLiteral("setup_editing"));

    // RefusingApi rejects the entered password, so after the return key and a 50 ms wait the
    // window shows the password dialog with its error.
    openDeviceSettings(connect, api, QStringLiteral("Line 3"), preferences);
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("settingsPasswordField"));
    password->setText(QStringLiteral("12345"));
    Q_EMIT password->returnPressed();
    settle(50);
    save(window, size, folder, QStringLiteral("password_dialog"));

    IntroScreen intro([] {});
    auto* next = intro.findChild<QPushButton*>(QStringLiteral("introMain"));
    // Each page is saved before Next is pressed, so pages 1 to pageCount are each saved once; the
    // 400 ms wait lets the page change finish before the next save.
    for (int page = 1; page <= IntroScreen::pageCount; ++page) {
        save(intro, size, folder, QStringLiteral("intro_%1").arg(page));
        next->click();
        settle(400);
    }
}

// A device API that accepts every device password, for the settings page behind it.
class AcceptingApi : public ApiClient {
public:
    // settings hands back a copy of the options stored here for any password, so repeated calls
    // all see the same options.
    explicit AcceptingApi(SetupOptions options)
        : m_options(std::move(options))
    {
    }

    QCoro::Task<SetupOptions> settings(QString) override
    {
        SetupOptions options = m_options;
        co_return options;
    }

private:
    SetupOptions m_options;
};

// The pairing pages in one language and scheme: the connect screen, the server dialog with its
// error, the setup page in both modes with the disconnect question over it, and the first
// introduction page.
void pairingLook(const QString& language, bool dark, const QDir& folder)
{
    // Follows the same steps as pairingScreens with an API that accepts the password, so the
    // password leads to the setup page editing the l5 assignment. The disconnect question is
    // captured over that page and then cancelled. Every file name ends in _language_scheme, for
    // example connect_de_dark.
    QLocale::setDefault(QLocale(language));
    ManualAppearance appearance(dark);
    Theme theme(appearance);
    const QString suffix
        = QLatin1Char('_') + language + (dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
    const QSize size(1280, 800);
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, QDir::tempPath());
    SetupOptions configured = bigPlant();
    configured.current = Assignment { DeviceKind::location, QStringLiteral("l5") };
    configured.currentName = QStringLiteral("Loading dock 1 terminal");
    AcceptingApi api(configured);
    api.setBaseUrl(QStringLiteral("https://calls.plant.local"));

    QWidget window;
    ConnectScreen* connect = connectWindow(window, api, serverConfig);
    save(window, size, folder, QStringLiteral("connect") + suffix);

    showServerDialog(connect, api.baseUrl(), serverConfig);
    window.findChild<QLineEdit*>(QStringLiteral("serverAddressField"))
        ->setText(QStringLiteral("ftp://calls.plant.local"));
    window.findChild<QPushButton*>(QStringLiteral("serverSave"))->click();
    save(window, size, folder, QStringLiteral("server_dialog") + suffix);
    window.findChild<QPushButton*>(QStringLiteral("serverCancel"))->click();
    settle(50);

    SetupScreen first(bigPlant(), QStringLiteral("Windows PC"),
        [](Assignment, QString) -> QCoro::Task<> { co_return; });
    first.findChild<QAbstractButton*>(QStringLiteral("choice_l5"))->click();
    save(first, size, folder, QStringLiteral("setup_first") + suffix);

    openDeviceSettings(connect, api, QStringLiteral("Line 3"), preferences);
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("settingsPasswordField"));
    password->setText(QStringLiteral("12345"));
    Q_EMIT password->returnPressed();
    settle(50);
    save(window, size, folder, QStringLiteral("setup_editing") + suffix);
    window.findChild<QPushButton*>(QStringLiteral("setupDisconnect"))->click();
    settle(50);
    save(window, size, folder, QStringLiteral("disconnect_dialog") + suffix);
    window.findChild<QPushButton*>(QStringLiteral("disconnectCancel"))->click();
    settle(50);

    IntroScreen intro([] {});
    save(intro, size, folder, QStringLiteral("intro_1") + suffix);
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

// Parts one below the other under their captions, on the page colour.
QPixmap piecesSheet(const QList<std::pair<QString, QPixmap>>& parts, int width)
{
    // The height is summed first: one gap, then for each part a caption row, the picture's height
    // and a gap, so one 100 pixel picture gives 24 + 28 + 100 + 24 = 176. Device-independent sizes
    // keep the layout in logical pixels on high-density screens.
    constexpr int gap = 24;
    constexpr int captionHeight = 28;
    int height = gap;
    for (const auto& part : parts)
        height += captionHeight + part.second.deviceIndependentSize().toSize().height() + gap;
    QPixmap sheet(width, height);
    const QPalette palette = QApplication::palette();
    sheet.fill(palette.color(QPalette::Window));
    QPainter painter(&sheet);
    QFont font = QApplication::font();
    font.setPixelSize(14);
    painter.setFont(font);
    int y = gap;
    for (const auto& [caption, picture] : parts) {
        painter.setPen(palette.color(QPalette::PlaceholderText));
        painter.drawText(QRect(gap, y, width - 2 * gap, captionHeight), Qt::AlignVCenter, caption);
        y += captionHeight;
        painter.drawPixmap(gap, y, picture);
        const QSize size = picture.deviceIndependentSize().toSize();
        painter.setPen(palette.color(QPalette::Mid));
        // Moving the top-left corner out by one pixel makes the one-pixel outline fall just
        // outside the picture on all four sides.
        painter.drawRect(QRect(QPoint(gap, y), size).adjusted(-1, -1, 0, 0));
        y += size.height() + gap;
    }
    return sheet;
}

// A work screen's top in a window `width` wide: the top bar and the offline banner.
QPixmap piecesTop(int width, const std::optional<Operator>& operator_, ServerConfig& serverConfig)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* settings = new QToolButton;
    settings->setAutoRaise(true);
    settings->setMinimumSize(48, 48);
    settings->setIconSize(QSize(24, 24));
    settings->setIcon(materialIcon(QStringLiteral("settings")));
    column->addWidget(workAppBar(&window, { new AboutButton(serverConfig), settings }, {},
        operator_, QStringLiteral("Hall B \u00B7 Assembly line 4")));
    column->addWidget(new ConnectionBanner(false));
    column->addStretch(1);
    window.resize(width, width < 600 ? 160 : 116);
    return shown(window);
}

// Every call-type pictogram, white on a call-type colour and in the text colour, with its name.
QPixmap piecesPictograms()
{
    const char* names[]
        = { "inventory_2", "inventory", "pallet", "local_shipping", "forklift", "conveyor_belt",
              "move_to_inbox", "outbox", "all_inbox", "layers", "swap_horiz", "assignment_return",
              "recycling", "delete", "cleaning_services", "build", "construction", "handyman",
              "precision_manufacturing", "science", "oil_barrel", "propane_tank", "water_drop",
              "warning", "local_fire_department", "medical_services", "bolt", "description" };
    // Colours repeat every six entries, by index modulo 6.
    const char* colors[] = { "#2563EB", "#D97706", "#059669", "#DC2626", "7C3AED", "#0891B2" };
    constexpr int cell = 112;
    // 28 names fill the 7 × 4 grid exactly; index 9, for example, lands in column 2 of row 1.
    QPixmap sheet(7 * cell, 4 * cell);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    int index = 0;
    for (const char* name : names) {
        const QRect box((index % 7) * cell, (index / 7) * cell, cell, cell);
        // An unknown name yields an empty pictogram instead of failing.
        const QString pictogram = callTypeIcon(QString::fromLatin1(name)).value_or(QString());
        painter.setPen(Qt::NoPen);
        painter.setBrush(parseHex(QString::fromLatin1(colors[index % 6])));
        painter.drawRoundedRect(QRect(box.x() + 12, box.y() + 12, 44, 44), 10, 10);
        paintMaterialIcon(
            painter, pictogram, QRectF(box.x() + 20, box.y() + 20, 28, 28), Qt::white);
        paintMaterialIcon(painter, pictogram, QRectF(box.x() + 66, box.y() + 18, 32, 32), text);
        painter.setPen(text);
        // A zero-width space after each underscore lets long names wrap there, for example after
        // precision_ in precision_manufacturing.
        painter.drawText(box.adjusted(4, 62, -4, -4), Qt::AlignHCenter | Qt::TextWordWrap,
            QString::fromLatin1(name).replace(QLatin1Char('_'), QStringLiteral("_\u200B")));
        ++index;
    }
    return sheet;
}

// The shared screen pieces, the exit question, the About page and the licences, in one
// language and the colour scheme in effect, named `scheme`.
void piecesScreens(const QString& language, const QString& scheme, const QDir& folder)
{
    // `scheme` only names the files: the theme in effect is the one the caller set up. A server
    // address is saved before any About button is built from serverConfig.
    QLocale::setDefault(QLocale(language));
    const QString suffix = language + QLatin1Char('_') + scheme;
    MemoryPreferences preferences;
    ServerConfig serverConfig(preferences, QDir::tempPath());
    serverConfig.save(QStringLiteral("https://calls.plant.local:8443"));
    const Operator anna { QStringLiteral("o1"), QStringLiteral("Anna Yıldız"),
        QStringLiteral("7") };
    Operator longName = anna;
    longName.name = QStringLiteral("Maximilian Alexander von Hohenzollern-Sigmaringen");

    QWidget chips;
    auto* chipRow = new QHBoxLayout(&chips);
    chipRow->addWidget(new OperatorChip(anna, {}));
    auto* cut = new OperatorChip(longName, {});
    // Capping the width forces the chip with the long name to cut it.
    cut->setMaximumWidth(260);
    chipRow->addWidget(cut);
    chipRow->addWidget(new ExitAppButton);
    chipRow->addWidget(new AboutButton(serverConfig));
    chipRow->addStretch(1);
    chips.resize(700, 72);

    ExitAppDialog question;
    question.setWindowFlag(Qt::FramelessWindowHint);

    // The sheet is 1048 wide, which is 1000 plus two 24 pixel gaps, so the widest top fits exactly
    // between the margins.
    const QPixmap sheet = piecesSheet(
        {
            { QStringLiteral("599 px"), piecesTop(599, anna, serverConfig) },
            { QStringLiteral("599 px"), piecesTop(599, std::nullopt, serverConfig) },
            { QStringLiteral("1000 px"), piecesTop(1000, anna, serverConfig) },
            { QStringLiteral("1000 px"), piecesTop(1000, std::nullopt, serverConfig) },
            { QStringLiteral("OperatorChip, ExitAppButton, AboutButton"), shown(chips) },
            { QStringLiteral("callTypeIcon"), piecesPictograms() },
            { QStringLiteral("ExitAppDialog"), shown(question) },
        },
        1048);
    sheet.save(folder.filePath(QStringLiteral("pieces_") + suffix + QStringLiteral(".png")));

    QWidget window;
    auto* pages = new QStackedWidget(&window);
    pages->setObjectName(QStringLiteral("pages"));
    (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    window.layout()->addWidget(pages);
    auto* home = new QWidget;
    auto* about = new AboutButton(serverConfig, home);
    pages->addWidget(home);
    // The About page is captured wide and narrow, then its licences list, then the text of the
    // first component.
    about->click();
    save(window, { 1280, 800 }, folder, QStringLiteral("about_") + suffix);
    save(window, { 400, 720 }, folder, QStringLiteral("about_narrow_") + suffix);
    window.findChild<QPushButton*>(QStringLiteral("aboutLicensesButton"))->click();
    save(window, { 1280, 800 }, folder, QStringLiteral("licenses_") + suffix);
    window.findChild<LicensesPage*>()->showComponent(0);
    save(window, { 1280, 800 }, folder, QStringLiteral("license_text_") + suffix);
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fusion draws the same on every platform, so the pictures do not depend on the host's native
    // style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(folder.path());
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    // `kestrolan-gallery FOLDER board` renders the board alone, which alone has many pictures.
    if (argc > 2 && QByteArray(argv[2]) == "board") {
        gallery::boardScreens(folder);
        return 0;
    }
    // `kestrolan-gallery FOLDER text-sizes` renders the terminals at each text size alone.
    if (argc > 2 && QByteArray(argv[2]) == "text-sizes") {
        gallery::textSizeScreens(folder);
        return 0;
    }
    if (argc > 2 && QByteArray(argv[2]) == "diagnostics") {
        gallery::diagnosticsScreens(folder);
        return 0;
    }

    {
        // As in the program, the theme (and with it Roboto) is in place before the splash.
        ManualAppearance appearance(false);
        Theme theme(appearance);
        // The splash states accumulate: the way-out picture is still taken in the offline state.
        // The block scope destroys this theme before the next steps build their own.
        LoadingSplash splash;
        save(splash, { 1280, 800 }, folder, QStringLiteral("splash"));
        splash.setOffline(true);
        save(splash, { 1280, 800 }, folder, QStringLiteral("splash_offline"));
        splash.setWayOut(true);
        save(splash, { 1280, 800 }, folder, QStringLiteral("splash_way_out"));
    }
    componentSheet(true, folder);
    componentSheet(false, folder);
    pairingScreens(folder);
    pairingLook(QStringLiteral("de"), false, folder);
    pairingLook(QStringLiteral("de"), true, folder);
    // The outer loop sets the theme for both languages, and piecesScreens receives the scheme only
    // as a name.
    for (const bool dark : { false, true }) {
        ManualAppearance appearance(dark);
        Theme theme(appearance);
        for (const char* language : { "de", "tr" })
            piecesScreens(QString::fromLatin1(language), dark ? "dark" : "light", folder);
    }
    gallery::workScreens(folder);
    gallery::textSizeScreens(folder);
    gallery::boardScreens(folder);
    gallery::diagnosticsScreens(folder);
    return 0;
}
