/*
 * Builds the operator sign-in page, which has two modes: a card number, typed by a reader or
 * scanned with an NFC button, and an employee number with an optional PIN. setCardMode switches
 * the visible group, the pictogram, the texts and the focus. Every entry path, which covers the
 * return keys, the sign-in button, the scan and takeCard, ends in _submit. _submit ignores calls
 * while m_busy is set, sends operatorLogin, then either shows the error or starts the onSignedIn
 * action, and finally clears the fields. redraw sets visibility and enabled states from
 * m_cardMode, m_busy and m_cardReadingAvailable. The scan button appears only after
 * askCardReading, started on the first show, learns that the reader is available.
 */
#include "screens/operator/operator_login_screen.h"

#include "api/api_client.h"
#include "cards/card_read_exception.h"
#include "cards/card_reader.h"
#include "desktop/exit_app_button.h"
#include "desktop/exit_app_dialog.h"
#include "l10n/app_localizations.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "screens/about/about_screen.h"
#include "screens/shared/busy_button.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/language_button.h"
#include "ui/notice.h"
#include "ui/overlay_dialog.h"
#include "ui/scroll_column.h"
#include "ui/style.h"
#include "ui/style_paint.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

namespace {

constexpr int bodyWidth = 440;
constexpr int bodyMargin = 24;
constexpr int pictogramSize = 88;
constexpr int headlinePixels = 28;
constexpr int barTitlePixels = 22;
constexpr int scanPadding = 16;
constexpr int signInPadding = 18;
constexpr int signInPixels = 18;
constexpr int labelGap = 4;
constexpr int pinLength = 8;

QString titleOf(const DeviceMe& me)
{
    // Uses the location name first, then the forklift name, and only then the device name.
    return me.locationName.value_or(me.forkliftName.value_or(me.name));
}

// A field under its label, as one piece of the column.
QWidget* labelled(QLabel* label, QLineEdit* field, QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(labelGap);
    // As the label's buddy, the field takes focus through the label's mnemonic.
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return group;
}

} // namespace

OperatorLoginScreen::OperatorLoginScreen(DeviceMe me, ApiClient& api,
    std::function<QCoro::Task<>()> onSignedIn, std::function<void()> onSettings,
    const ServerConfig& serverConfig, AppLocale* locale, CardReader& cardReader, QWidget* parent)
    : QWidget(parent)
    , m_api(api)
    , m_onSignedIn(std::move(onSignedIn))
    , m_cardReader(cardReader)
    , m_settings(new QToolButton(this))
    , m_pictogram(new QLabel(this))
    , m_title(new QLabel(this))
    , m_hint(new QLabel(this))
    , m_cardNoLabel(new QLabel(this))
    , m_cardNo(new QLineEdit(this))
    , m_cardGroup(labelled(m_cardNoLabel, m_cardNo, this))
    , m_scanGroup(new QWidget(this))
    , m_scan(new QPushButton(m_scanGroup))
    , m_employeeGroup(new QWidget(this))
    , m_employeeNoLabel(new QLabel(this))
    , m_employeeNo(new QLineEdit(this))
    , m_pinLabel(new QLabel(this))
    , m_pin(new QLineEdit(this))
    , m_signIn(new BusyButton(this))
    , m_switchMode(new QPushButton(this))
{
    setObjectName(QStringLiteral("operatorLoginScreen"));
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_pictogram->setObjectName(QStringLiteral("signInPictogram"));
    m_title->setObjectName(QStringLiteral("signInTitle"));
    m_hint->setObjectName(QStringLiteral("signInHint"));
    m_cardNo->setObjectName(QStringLiteral("cardNoField"));
    m_scan->setObjectName(QStringLiteral("scanCardButton"));
    m_employeeNo->setObjectName(QStringLiteral("employeeNoField"));
    m_pin->setObjectName(QStringLiteral("pinField"));
    m_signIn->setObjectName(QStringLiteral("signInButton"));
    m_switchMode->setObjectName(QStringLiteral("switchModeButton"));

    // These helpers configure the widgets created in the initializer list; buildColumn comes after
    // them because it only adds the prepared widgets.
    QHBoxLayout* bar = buildBar(me, serverConfig, locale);
    setUpHeading();
    setUpCardEntry();
    setUpEmployeeEntry();
    setUpActions();
    QWidget* page = buildPage(buildColumn());
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("signInScroll"));
    makeScrollColumn(*scroll, page);

    // The bar's own margin sets its title where the work screens set theirs.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connectActions(std::move(onSettings));
    // Starting in card mode runs redraw, the pictogram and retranslate for the first time, so the
    // texts are first set here.
    setCardMode(true);
}

QHBoxLayout* OperatorLoginScreen::buildBar(
    const DeviceMe& me, const ServerConfig& serverConfig, AppLocale* locale)
{
    auto* barTitle = new ElidedLabel(titleOf(me), this);
    barTitle->setObjectName(QStringLiteral("signInBarTitle"));
    barTitle->setFont(typeFont(barTitle, barTitlePixels));
    m_settings->setIcon(materialIcon(QStringLiteral("settings")));
    m_settings->setIconSize(QSize(24, 24));
    m_settings->setMinimumSize(
        scaledSize(material::touchTarget), scaledSize(material::touchTarget));
    m_settings->setAutoRaise(true);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 0, 0);
    bar->addWidget(barTitle, 1);
    // The language button is added only when a locale is given.
    if (locale)
        bar->addWidget(new LanguageButton(*locale, this));
    bar->addWidget(new AboutButton(serverConfig, this));
    bar->addWidget(m_settings);
    bar->addWidget(new ExitAppButton(this));
    return bar;
}

void OperatorLoginScreen::setUpHeading()
{
    m_pictogram->setAlignment(Qt::AlignCenter);
    m_pictogram->setFixedHeight(scaledSize(pictogramSize));
    m_title->setFont(typeFont(m_title, headlinePixels));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(0, 8, 0, 0);
}

void OperatorLoginScreen::setUpCardEntry()
{
    // A card reader types the number like a keyboard: nothing of it shows, and nothing may
    // predict or change what it types.
    m_cardNo->setAlignment(Qt::AlignCenter);
    m_cardNo->setEchoMode(QLineEdit::Password);
    m_cardNo->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
        | Qt::ImhNoAutoUppercase);

    m_scan->setProperty("variant", QStringLiteral("outlined"));
    m_scan->setIcon(materialIcon(QStringLiteral("contactless"), QPalette::Highlight));
    const int scanIcon = scaledSize(24);
    m_scan->setIconSize(QSize(scanIcon, scanIcon));
    // The minimum height is the icon plus padding above and below: with unscaled sizes, 2 × 16 +
    // 24 = 56.
    m_scan->setMinimumHeight(2 * scaledSize(scanPadding) + scanIcon);
    auto* scanLayout = new QVBoxLayout(m_scanGroup);
    scanLayout->setContentsMargins(0, 12, 0, 0);
    scanLayout->addWidget(m_scan);
}

void OperatorLoginScreen::setUpEmployeeEntry()
{
    m_employeeNo->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_pin->setEchoMode(QLineEdit::Password);
    // Caps the PIN at 8 characters. The digits-only hint guides on-screen keyboards but does not
    // filter typed input.
    m_pin->setMaxLength(pinLength);
    m_pin->setInputMethodHints(
        Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    auto* employeeLayout = new QVBoxLayout(m_employeeGroup);
    employeeLayout->setContentsMargins(0, 0, 0, 0);
    employeeLayout->setSpacing(12);
    employeeLayout->addWidget(labelled(m_employeeNoLabel, m_employeeNo, m_employeeGroup));
    employeeLayout->addWidget(labelled(m_pinLabel, m_pin, m_employeeGroup));
}

void OperatorLoginScreen::setUpActions()
{
    const QFont signInFont = typeFont(m_signIn, signInPixels, QFont::Medium);
    m_signIn->setFont(signInFont);
    m_signIn->setProperty("variant", QStringLiteral("filled"));
    // Two paddings plus the font's line height, for example 2 × 18 plus the height of the 18-pixel
    // medium font.
    m_signIn->setMinimumHeight(2 * scaledSize(signInPadding) + QFontMetrics(signInFont).height());
    m_switchMode->setProperty("variant", QStringLiteral("text"));
}

QWidget* OperatorLoginScreen::buildColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("signInColumn"));
    column->setMaximumWidth(scaledSize(bodyWidth));
    auto* content = new QVBoxLayout(column);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(m_pictogram);
    content->addSpacing(16);
    content->addWidget(m_title);
    content->addWidget(m_hint);
    content->addSpacing(24);
    content->addWidget(m_cardGroup);
    content->addWidget(m_scanGroup);
    content->addWidget(m_employeeGroup);
    content->addSpacing(16);
    content->addWidget(m_signIn);
    content->addSpacing(8);
    content->addWidget(m_switchMode);
    return column;
}

QWidget* OperatorLoginScreen::buildPage(QWidget* column)
{
    // Stretches on every side centre the column while the window has room; without room the
    // page keeps its least height and scrolls.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(bodyMargin, bodyMargin, bodyMargin, bodyMargin);
    pageLayout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretch factors of 1, 100 and 1 give the column almost all of the width, up to its maximum
    // of bodyWidth scaled.
    row->addWidget(column, 100);
    row->addStretch(1);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);
    return page;
}

void OperatorLoginScreen::connectActions(std::function<void()> onSettings)
{
    // The callback is moved into the lambda, and an empty function is skipped.
    connect(m_settings, &QToolButton::clicked, this, [onSettings = std::move(onSettings)]() {
        if (onSettings)
            onSettings();
    });
    const auto submit = [this]() { detach(_submit(), lcUi(), "signing in"); };
    connect(m_cardNo, &QLineEdit::returnPressed, this, submit);
    // Return in the employee number field moves focus to the PIN instead of submitting; return in
    // the PIN field submits.
    connect(m_employeeNo, &QLineEdit::returnPressed, m_pin,
        [this]() { m_pin->setFocus(Qt::TabFocusReason); });
    connect(m_pin, &QLineEdit::returnPressed, this, submit);
    connect(m_signIn, &QPushButton::clicked, this, submit);
    connect(m_scan, &QPushButton::clicked, this,
        [this]() { detach(_scanCard(), lcUi(), "reading a card"); });
    connect(m_switchMode, &QPushButton::clicked, this, [this]() { setCardMode(!m_cardMode); });
}

QCoro::Task<> OperatorLoginScreen::_submit()
{
    // Guards against a second submission while a request is running, for example from a reader
    // typing during one.
    if (m_busy)
        co_return;
    // All inputs and the mode are copied before the first await, so edits or a mode switch during
    // the request do not change what is sent.
    const QString cardNo = m_cardNo->text().trimmed();
    const QString employeeNo = m_employeeNo->text().trimmed();
    const QString pin = m_pin->text().trimmed();
    const bool cardMode = m_cardMode;
    // An empty identifier for the current mode sends nothing and does not even set the screen
    // busy.
    if ((cardMode ? cardNo : employeeNo).isEmpty())
        co_return;
    // A PIN is optional: none typed is none sent, never an empty one.
    const std::optional<QString> pinSent
        = pin.isEmpty() ? std::nullopt : std::optional<QString>(pin);
    setBusy(true);
    QPointer self(this);
    ApiClient& api = m_api;
    std::exception_ptr failure;
    try {
        // In card mode only the card number is sent; in employee mode the employee number and the
        // optional PIN are sent.
        if (cardMode)
            co_await api.operatorLogin(cardNo, std::nullopt, std::nullopt);
        else
            co_await api.operatorLogin(std::nullopt, employeeNo, pinSent);
    } catch (...) {
        // Any exception is captured so it can be shown after checking that the screen still
        // exists.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        showError(this, failure);
    } else {
        // The root re-reads the record and replaces this screen, perhaps before the call
        // returns: the action is copied out of the screen first.
        const auto onSignedIn = m_onSignedIn;
        detach(onSignedIn(), lcUi(), "re-reading the device record after the sign-in");
        // The sign-in action may delete this screen before detach returns, so self is checked
        // again before the fields are touched.
        if (!self)
            co_return;
    }
    // Refused or used, the number is done with: the next card a reader types must not be
    // appended to it, and can be read at once, without a touch.
    m_cardNo->clear();
    m_pin->clear();
    if (m_cardMode)
        m_cardNo->setFocus(Qt::OtherFocusReason);
    setBusy(false);
}

QCoro::Task<> OperatorLoginScreen::_scanCard()
{
    if (m_busy)
        co_return;
    QPointer self(this);
    CardReader& reader = m_cardReader;
    // The texts are read before the await and handed to the reader for its prompt and its done
    // message.
    const QString doneText = texts().nfcDone();
    const QString prompt = texts().nfcPrompt();
    QString number;
    std::optional<CardReadProblem> problem;
    try {
        // Only CardReadException is caught here; any other exception leaves the coroutine and
        // reaches detach.
        number = co_await reader.read(doneText, prompt);
    } catch (const CardReadException& failure) {
        problem = failure.problem;
    }
    if (!self)
        co_return;
    if (problem) {
        // A cancelled read stays silent. An unsupported reader and every other problem each get
        // their own error notice.
        if (*problem != CardReadProblem::cancelled) {
            Notice::show(this,
                *problem == CardReadProblem::unsupported ? texts().nfcUnsupported()
                                                         : texts().nfcFailed(),
                Notice::Kind::error);
        }
        co_return;
    }
    m_cardNo->setText(number);
    // The scanned number goes into the field and is submitted in the same coroutine, under
    // _submit's own busy guard.
    co_await _submit();
}

void OperatorLoginScreen::takeCard(const QString& number)
{
    // An outside card number is taken only in card mode, while not busy and while the screen is
    // shown.
    if (!m_cardMode || m_busy || !isVisible())
        return;
    const QList<OverlayDialog*> dialogs = window()->findChildren<OverlayDialog*>();
    // Any visible overlay dialog in the window blocks the sign-in, so a card read while a dialog
    // is open does not sign in behind it.
    if (std::any_of(
            dialogs.begin(), dialogs.end(), [](auto* dialog) { return dialog->isVisible(); }))
        return;
    m_cardNo->setText(number);
    detach(_submit(), lcUi(), "signing in");
}

QCoro::Task<> OperatorLoginScreen::askCardReading()
{
    QPointer self(this);
    CardReader& reader = m_cardReader;
    const bool available = co_await reader.available();
    // If no reader is available, or the screen is gone, the scan group stays hidden.
    if (!self || !available)
        co_return;
    m_cardReadingAvailable = true;
    redraw();
}

void OperatorLoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void OperatorLoginScreen::setCardMode(bool cardMode)
{
    m_cardMode = cardMode;
    // redraw runs first so the right group is visible before focus is moved into it.
    redraw();
    updatePictogram();
    retranslate();
    (cardMode ? m_cardNo : m_employeeNo)->setFocus(Qt::OtherFocusReason);
}

void OperatorLoginScreen::redraw()
{
    m_hint->setVisible(m_cardMode);
    m_cardGroup->setVisible(m_cardMode);
    // The scan group needs both card mode and a confirmed reader.
    m_scanGroup->setVisible(m_cardMode && m_cardReadingAvailable);
    m_employeeGroup->setVisible(!m_cardMode);
    m_scan->setEnabled(!m_busy);
    m_signIn->setBusy(m_busy);
    // BusyButton gets both the busy look and the disabled state while a request or scan runs.
    m_signIn->setEnabled(!m_busy);
}

void OperatorLoginScreen::updatePictogram()
{
    const QString name = m_cardMode ? QStringLiteral("contactless") : QStringLiteral("badge");
    const int size = scaledSize(pictogramSize);
    // The pixmap is rendered at the screen's device pixel ratio in the Highlight colour, so a
    // palette change needs a new render.
    m_pictogram->setPixmap(
        materialIcon(name, QPalette::Highlight).pixmap(QSize(size, size), devicePixelRatioF()));
}

void OperatorLoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Availability is asked only once, on the first show.
    if (!m_askedCardReading) {
        m_askedCardReading = true;
        detach(askCardReading(), lcUi(), "asking whether cards can be read");
    }
    // Focus moves to the mode's field only when focus is not already inside this screen, so a
    // field the operator chose keeps it.
    if (!isAncestorOf(QApplication::focusWidget()))
        (m_cardMode ? m_cardNo : m_employeeNo)->setFocus(Qt::OtherFocusReason);
}

void OperatorLoginScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::PaletteChange)
        updatePictogram();
    QWidget::changeEvent(event);
}

void OperatorLoginScreen::retranslate()
{
    const AppLocalizations& t = texts();
    m_settings->setToolTip(t.settings());
    m_settings->setAccessibleName(t.settings());
    // The title differs by mode; the hint is always set, though it is shown only in card mode.
    m_title->setText(m_cardMode ? t.signInScan() : t.signIn());
    m_hint->setText(t.signInScanHint());
    m_cardNoLabel->setText(t.cardNo());
    m_scan->setText(t.nfcButton());
    m_employeeNoLabel->setText(t.employeeNo());
    m_pinLabel->setText(t.pin());
    m_signIn->setText(t.signIn());
    m_switchMode->setText(m_cardMode ? t.useEmployeeNo() : t.useCard());
}

} // namespace kestrolan
