/*
 * Builds the entry screen of an unpaired device and drives pairing from it. Every edit of the code
 * field goes through a validator that keeps it in its dashed form. _next fetches the setup options
 * with the code and password, pushes a SetupScreen over this page and waits for that page to
 * close. The SetupScreen's choice calls the static pair, which gets a token from the server and
 * hands it to onPaired. m_busy covers the time the setup page is open, and m_completing the time
 * from the server's pairing until onPaired returns; either flag disables Next and the server
 * button.
 */
#include "screens/pairing/connect_screen.h"

#include "api/api_client.h"
#include "desktop/exit_app_button.h"
#include "desktop/exit_app_dialog.h"
#include "l10n/app_localizations.h"
#include "platform/log.h"
#include "screens/about/about_screen.h"
#include "screens/pairing/code_formatter.h"
#include "screens/pairing/server_dialog.h"
#include "screens/pairing/setup_screen.h"
#include "screens/shared/busy_button.h"
#include "screens/shared/page_stack.h"
#include "server/server_config.h"
#include "ui/field_button.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/images.h"
#include "ui/language_button.h"
#include "ui/notice.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace kestrolan {

namespace {

constexpr int columnWidth = 420;
constexpr int logoWidth = 160;
// Below four characters the password neither enables Next nor gets past the check in _next.
constexpr int minimumPassword = 4;
const QString newDeviceName = QStringLiteral("Windows PC");

// Puts every edit of the code field, typed or pasted, through the formatter.
class CodeValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Always Acceptable: the formatter has already rewritten the input into the allowed form and
    // moved the caret to its end, so nothing is left to reject. The previous value is passed empty
    // because the formatter does not read it.
    State validate(QString& input, int& position) const override
    {
        const auto formatted = ConnectCodeFormatter::formatEditUpdate({}, { input, position });
        input = formatted.text;
        position = formatted.caret;
        return Acceptable;
    }
};

} // namespace

ConnectScreen::ConnectScreen(ApiClient& api, std::function<QCoro::Task<>(QString)> onPaired,
    std::function<void(QString)> onServerChanged, ServerConfig& serverConfig, AppLocale* locale,
    QWidget* parent)
    : QWidget(parent)
    , m_api(api)
    , m_onPaired(std::move(onPaired))
    , m_onServerChanged(std::move(onServerChanged))
    , m_serverConfig(serverConfig)
    , m_title(new QLabel(this))
    , m_hint(new QLabel(this))
    , m_codeLabel(new QLabel(this))
    , m_code(new QLineEdit(this))
    , m_passwordLabel(new QLabel(this))
    , m_password(new QLineEdit(this))
    , m_eye(new QAction(this))
    , m_next(new BusyButton(this))
    , m_server(new QToolButton(this))
{
    setObjectName(QStringLiteral("connectScreen"));
    m_code->setObjectName(QStringLiteral("facilityCodeField"));
    m_password->setObjectName(QStringLiteral("devicePasswordField"));
    m_eye->setObjectName(QStringLiteral("passwordVisibility"));
    m_next->setObjectName(QStringLiteral("connectNext"));
    m_server->setObjectName(QStringLiteral("serverButton"));

    QHBoxLayout* bar = buildBar(serverConfig, locale);
    auto* logo = new QLabel(this);
    logo->setAccessibleName(QStringLiteral("Kestrolan"));
    logo->setPixmap(
        bundledImage(QStringLiteral(":/assets/logo.png"), logoWidth, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    setUpHeading();
    setUpFields();
    setUpActions();
    QWidget* centred = buildPage(logo);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("connectScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(centred);
    // The page sits in a scroll area, so a short window scrolls the column instead of squeezing
    // it; the Minimum vertical policy keeps the page at least as tall as its hint.
    centred->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connectActions();
    // retranslate fills in every text, including the server label. updateButtons then starts Next
    // disabled, because both fields are still empty.
    retranslate();
    updateButtons();
}

QHBoxLayout* ConnectScreen::buildBar(const ServerConfig& serverConfig, AppLocale* locale)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    if (locale)
        bar->addWidget(new LanguageButton(*locale, this));
    bar->addWidget(new AboutButton(serverConfig, this));
    bar->addWidget(new ExitAppButton(this));
    return bar;
}

void ConnectScreen::setUpHeading()
{
    QFont titleFont = m_title->font();
    titleFont = scaledFont(titleFont, 1.7);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
}

void ConnectScreen::setUpFields()
{
    QFont codeFont = m_code->font();
    codeFont = scaledFont(codeFont, 1.8);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    m_code->setFont(codeFont);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setPlaceholderText(QStringLiteral("ABCD-EFGH"));
    // The validator is parented to the field, so Qt deletes it together with the field.
    m_code->setValidator(new CodeValidator(m_code));
    m_code->setInputMethodHints(
        Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    m_code->setMinimumHeight(56);

    m_password->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhSensitiveData
        | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    new FieldButton(m_eye, m_password);
    m_password->setMinimumHeight(48);
    // Sets the echo mode and the eye icon together, so the field starts hidden and shows the
    // matching icon.
    setObscured(true);
}

void ConnectScreen::setUpActions()
{
    m_next->setMinimumHeight(48);
    m_next->setDefault(true);
    m_server->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_server->setAutoRaise(true);
    m_server->setIcon(materialIcon(QStringLiteral("dns"), palette().color(QPalette::Highlight)));
    m_server->setMinimumHeight(48);
}

QWidget* ConnectScreen::buildPage(QLabel* logo)
{
    auto* column = new QWidget;
    column->setMaximumWidth(columnWidth);
    auto* content = new QVBoxLayout(column);
    content->setSpacing(12);
    content->addWidget(logo);
    content->addSpacing(8);
    content->addWidget(m_title);
    content->addWidget(m_hint);
    content->addSpacing(12);
    content->addWidget(m_codeLabel);
    content->addWidget(m_code);
    content->addWidget(m_passwordLabel);
    content->addWidget(m_password);
    content->addSpacing(8);
    content->addWidget(m_next);
    content->addWidget(m_server, 0, Qt::AlignHCenter);

    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    // The column keeps its own height and stands in the middle; a tall window must not pull
    // its labels away from their fields.
    centring->addWidget(column, 0, Qt::AlignVCenter);
    return centred;
}

void ConnectScreen::connectActions()
{
    connect(m_code, &QLineEdit::textChanged, this, &ConnectScreen::updateButtons);
    connect(m_password, &QLineEdit::textChanged, this, &ConnectScreen::updateButtons);
    // Enter in the code field only moves on to the password, because a code alone cannot be
    // submitted.
    connect(m_code, &QLineEdit::returnPressed, m_password,
        [this]() { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, [this]() { _next(); });
    connect(m_next, &QPushButton::clicked, this, [this]() { _next(); });
    connect(m_server, &QToolButton::clicked, this, [this]() { _changeServer(); });
    connect(m_eye, &QAction::triggered, this, [this]() { setObscured(!m_obscured); });
}

QString ConnectScreen::platformName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("windows");
#else
    return QSysInfo::kernelType().toLower();
#endif
}

QCoro::Task<> ConnectScreen::_next()
{
    const QString code = ConnectCodeFormatter::code(m_code->text());
    const QString password = m_password->text();
    // These are the same conditions updateButtons uses. They are checked again because Enter in
    // the password field reaches this point even while Next is disabled.
    if (code.size() != ConnectCodeFormatter::codeLength || password.size() < minimumPassword
        || m_busy || m_completing)
        co_return;
    setBusy(true);
    // The QPointer turns null if the screen is deleted during an await, and each resume checks it
    // before touching members.
    QPointer self(this);
    std::exception_ptr failure;
    try {
        const SetupOptions options = co_await m_api.connectOptions(code, password);
        if (!self)
            co_return;
        // The desktop has no autofill context to close: the typed credentials are never
        // offered to a password store.
        PushedPage page(pageStack(this),
            new SetupScreen(
                options, newDeviceName, [self, code](Assignment assignment, QString name) {
                    // The lambda captures the QPointer and the code rather than this, so pair can
                    // tell whether the screen is gone.
                    return pair(self, std::move(assignment), code, std::move(name));
                }));
        connect(qobject_cast<SetupScreen*>(page.page()), &SetupScreen::backRequested, &page,
            &PushedPage::close);
        co_await page.closed();
    } catch (...) {
        // A failure from fetching the options, or from anything up to the page closing, is kept
        // and shown only once the screen is known to still exist.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showError(this, failure);
    // Busy is cleared whatever the outcome, so Next is enabled again for another try.
    setBusy(false);
}

QCoro::Task<> ConnectScreen::pair(
    QPointer<ConnectScreen> screen, Assignment assignment, QString code, QString name)
{
    // This throws, so the caller of the returned task sees a failure instead of a pairing that
    // quietly did nothing.
    if (!screen)
        throw Error(QStringLiteral("the connect screen is gone"));
    ApiClient& api = screen->m_api;
    // The password as the field holds it now, not as it was when the options were fetched.
    const QString password = screen->m_password->text();
    const QString token = co_await api.connect(assignment, code, name, password, platformName());
    if (!screen)
        co_return;
    // The server has paired the device: until the root has taken the token over, Continue
    // must not start a second pairing (which would use up another board slot, for one).
    screen->setCompleting(true);
    closePagesAbove(pageStack(screen));
    // The callback is copied before the await, so it stays alive even if the screen and its member
    // are destroyed during the call.
    const auto onPaired = screen->m_onPaired;
    std::exception_ptr failure;
    try {
        co_await onPaired(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!screen)
        co_return;
    screen->setCompleting(false);
    // Keeping the token or the address failed: the user must hear of it, not find Continue
    // enabled again with no word.
    if (failure)
        showError(screen, failure);
}

QCoro::Task<> ConnectScreen::_changeServer()
{
    // Refused while busy or completing, in line with the server button being disabled in those
    // states.
    if (m_busy || m_completing)
        co_return;
    QPointer self(this);
    const QString current = m_api.baseUrl();
    const std::optional<QString> address = co_await showServerDialog(this, current, m_serverConfig);
    // A cancelled dialog gives no address, and then nothing changes.
    if (!address || !self)
        co_return;
    // The owner applies the new address. The label is read afterwards from m_api's base URL, so it
    // shows whatever address the client ends up with.
    m_onServerChanged(*address);
    updateServerLabel();
}

void ConnectScreen::setBusy(bool busy)
{
    m_busy = busy;
    updateButtons();
}

void ConnectScreen::setCompleting(bool completing)
{
    m_completing = completing;
    updateButtons();
}

void ConnectScreen::updateButtons()
{
    // Both flags count as busy: the button spins and stays disabled through the open setup page
    // and through onPaired.
    const bool busy = m_busy || m_completing;
    m_next->setBusy(busy);
    m_next->setEnabled(!busy
        && ConnectCodeFormatter::code(m_code->text()).size() == ConnectCodeFormatter::codeLength
        && m_password->text().size() >= minimumPassword);
    m_server->setEnabled(!busy);
}

void ConnectScreen::setObscured(bool obscured)
{
    m_obscured = obscured;
    m_password->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(
        materialIcon(obscured ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
            QPalette::PlaceholderText));
}

void ConnectScreen::updateServerLabel()
{
    m_server->setText(texts().serverLabel(ServerConfig::label(m_api.baseUrl())));
}

void ConnectScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus goes to the code field only if it is not already somewhere inside this screen, so
    // coming back from a page leaves the user where they were.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_code->setFocus(Qt::OtherFocusReason);
}

void ConnectScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ConnectScreen::retranslate()
{
    const AppLocalizations& t = texts();
    m_title->setText(t.connectTitle());
    m_hint->setText(t.connectHint());
    m_codeLabel->setText(t.facilityCode());
    m_passwordLabel->setText(t.devicePassword());
    m_next->setText(t.next());
    // The server label is built from localized text too, so it is redone on each language change.
    updateServerLabel();
}

} // namespace kestrolan
