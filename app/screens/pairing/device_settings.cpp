/*
 * Puts the device's settings behind the device password and runs them as a pushed setup page.
 * openDeviceSettings first shows a PasswordDialog, which checks the password with the server and
 * keeps the setup options that come back. Only when that succeeds does a SettingsPage push a
 * SetupScreen filled in with those options. The page's save and disconnect callbacks each end in
 * finish, which records the result and closes the page. outcome waits for that close and yields
 * nullopt when the page was left by going back.
 */
#include "screens/pairing/device_settings.h"

#include "api/api_client.h"
#include "l10n/app_localizations.h"
#include "l10n/error_text.h"
#include "screens/pairing/setup_screen.h"
#include "screens/shared/busy_button.h"
#include "screens/shared/page_stack.h"
#include "ui/overlay_dialog.h"
#include "ui/scheme_role.h"
#include "ui/text_size.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

constexpr int passwordDialogWidth = 360;
constexpr int confirmDialogWidth = 400;
// Sets the same four-character minimum as the connect screen's password.
constexpr int minimumPassword = 4;

// What the password dialog hands on: the accepted password and the choices that came with it.
struct Unlocked {
    QString password;
    SetupOptions options;
};

class PasswordDialog : public OverlayDialog {
public:
    PasswordDialog(QWidget* context, ApiClient& api)
        : OverlayDialog(context, passwordDialogWidth)
        , m_api(api)
        , m_text(new QLabel(this))
        , m_label(new QLabel(this))
        , m_password(new QLineEdit(this))
        , m_error(new QLabel(this))
        , m_cancel(new QPushButton(this))
        , m_open(new BusyButton(this))
    {
        setObjectName(QStringLiteral("passwordDialog"));
        m_password->setObjectName(QStringLiteral("settingsPasswordField"));
        m_error->setObjectName(QStringLiteral("settingsPasswordError"));
        m_cancel->setObjectName(QStringLiteral("settingsCancel"));
        m_open->setObjectName(QStringLiteral("settingsOpen"));

        m_text->setWordWrap(true);
        m_password->setEchoMode(QLineEdit::Password);
        m_password->setInputMethodHints(
            Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
        m_error->setWordWrap(true);
        followScheme(m_error, QPalette::WindowText, &ColorScheme::error);
        m_error->hide();
        m_cancel->setFlat(true);
        m_open->setDefault(true);

        body()->addWidget(m_text);
        auto* field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(m_label);
        field->addWidget(m_password);
        field->addWidget(m_error);
        body()->addLayout(field);
        auto* actions = new QHBoxLayout;
        actions->addStretch();
        actions->addWidget(m_cancel);
        actions->addWidget(m_open);
        body()->addLayout(actions);

        connect(m_password, &QLineEdit::returnPressed, this, [this]() { _submit(); });
        connect(m_open, &QPushButton::clicked, this, [this]() { _submit(); });
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        retranslate();
        setInitialFocus(m_password);
    }

    std::optional<Unlocked> result() const { return m_result; }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        OverlayDialog::changeEvent(event);
    }

private:
    QCoro::Task<> _submit()
    {
        const QString password = m_password->text();
        // A password that is too short, or a check already running, makes Enter and Open do
        // nothing.
        if (password.size() < minimumPassword || m_busy)
            co_return;
        setBusy(true);
        // The previous error is cleared before each attempt, so an old message does not stay next
        // to a check that is still running.
        setFailure(nullptr);
        QPointer self(this);
        ApiClient& api = m_api;
        std::optional<SetupOptions> options;
        std::exception_ptr failure;
        try {
            // The server both checks the password and returns the setup options. Any exception
            // counts as a refusal, and its text is shown under the field.
            options = co_await api.settings(password);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (options) {
            // The desktop has no autofill context: the password is never offered to a store.
            m_result = Unlocked { password, std::move(*options) };
            // The dialog closes with busy still set, so Open keeps spinning until the dialog is
            // gone.
            accept();
            co_return;
        }
        setFailure(failure);
        setBusy(false);
    }

    void setBusy(bool busy)
    {
        m_busy = busy;
        m_open->setEnabled(!busy);
        m_open->setBusy(busy);
        // After a failed try, focus returns to the field so the password can be typed again at
        // once.
        if (!busy)
            m_password->setFocus(Qt::OtherFocusReason);
    }

    void setFailure(std::exception_ptr failure)
    {
        m_failure = std::move(failure);
        m_error->setText(m_failure ? errorText(m_failure) : QString());
        // The error label is hidden when there is no failure, so the dialog keeps no room for an
        // empty line.
        m_error->setVisible(bool(m_failure));
    }

    void retranslate()
    {
        const AppLocalizations& t = texts();
        title()->setText(t.settings());
        m_text->setText(t.settingsPassword());
        m_label->setText(t.devicePassword());
        m_cancel->setText(t.cancel());
        m_open->setText(t.open());
        // The stored exception is rendered again in the new language.
        if (m_failure)
            m_error->setText(errorText(m_failure));
    }

    ApiClient& m_api;
    QLabel* m_text;
    QLabel* m_label;
    QLineEdit* m_password;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_open;
    bool m_busy = false;
    std::exception_ptr m_failure;
    std::optional<Unlocked> m_result;
};

// Yes only for Confirm; Cancel and every other way of closing it say no.
QCoro::Task<bool> confirmDisconnect(QWidget* context)
{
    auto* dialog = new OverlayDialog(context, confirmDialogWidth);
    dialog->setObjectName(QStringLiteral("disconnectDialog"));
    const AppLocalizations& t = texts();
    dialog->title()->setText(t.disconnect());
    auto* text = new QLabel(t.disconnectConfirm(), dialog);
    text->setWordWrap(true);
    dialog->body()->addWidget(text);
    auto* cancel = new QPushButton(t.cancel(), dialog);
    cancel->setObjectName(QStringLiteral("disconnectCancel"));
    cancel->setFlat(true);
    auto* confirm = new QPushButton(t.confirm(), dialog);
    confirm->setObjectName(QStringLiteral("disconnectConfirm"));
    confirm->setDefault(true);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    dialog->body()->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int answer = co_await dialog->run();
    co_return answer == QDialog::Accepted;
}

// The settings page between the accepted password and its outcome.
class SettingsPage : public QObject {
public:
    // The SetupScreen gets the server's current name for the device when it has one, and otherwise
    // the name passed in.
    SettingsPage(QStackedWidget& pages, ApiClient& api, Preferences& preferences, Unlocked unlocked,
        const QString& name)
        : m_api(api)
        , m_preferences(preferences)
        , m_password(unlocked.password)
        , m_page(pages,
              new SetupScreen(
                  unlocked.options, unlocked.options.currentName.value_or(name),
                  [this](Assignment assignment, QString chosenName) {
                      return _save(std::move(assignment), std::move(chosenName));
                  },
                  [this]() { _disconnect(); }, loadTextSize(preferences)))
    {
        connect(static_cast<SetupScreen*>(m_page.page()), &SetupScreen::backRequested, &m_page,
            &PushedPage::close);
    }

    QCoro::Task<std::optional<SettingsResult>> outcome()
    {
        // Resolves when the page closes by any path; m_result is still empty if the back request
        // closed it.
        co_await m_page.closed();
        co_return m_result;
    }

private:
    QCoro::Task<> _save(Assignment assignment, QString name)
    {
        QPointer self(this);
        // If the update throws, finish and the text-size save are both skipped, so the page stays
        // open and nothing is stored.
        co_await m_api.updateAssignment(assignment, name, m_password);
        if (!self)
            co_return;
        // Kept with the settings the server took: a refused save changes nothing.
        if (const auto* screen = qobject_cast<SetupScreen*>(m_page.page());
            screen && screen->textSize())
            saveTextSize(m_preferences, *screen->textSize());
        finish(SettingsResult::saved);
    }

    QCoro::Task<> _disconnect()
    {
        QPointer self(this);
        const bool confirmed = co_await confirmDisconnect(m_page.page());
        if (self && confirmed)
            finish(SettingsResult::disconnected);
    }

    void finish(SettingsResult result)
    {
        // Ignored once the page is closed, so a second finish, or one after going back, cannot
        // overwrite the result.
        if (!m_page.isOpen())
            return;
        m_result = result;
        // Closing the page is what lets outcome resume and return m_result.
        m_page.close();
    }

    ApiClient& m_api;
    Preferences& m_preferences;
    QString m_password;
    PushedPage m_page;
    std::optional<SettingsResult> m_result;
};

} // namespace

QCoro::Task<std::optional<SettingsResult>> openDeviceSettings(
    QWidget* context, ApiClient& api, QString name, Preferences& preferences)
{
    QPointer origin(context);
    // A QPointer, because the dialog may be deleted while run is awaited; a vanished dialog counts
    // as cancelled.
    QPointer dialog = new PasswordDialog(context, api);
    co_await dialog->run();
    std::optional<Unlocked> unlocked;
    if (dialog)
        unlocked = dialog->result();
    // If the dialog was cancelled or refused, or the context widget is gone, no page is pushed and
    // the result is nullopt.
    if (!unlocked || !origin)
        co_return std::nullopt;
    // The page lives in this coroutine's frame, so the callbacks that capture it stay valid for as
    // long as outcome is awaited.
    SettingsPage page(pageStack(origin), api, preferences, std::move(*unlocked), name);
    co_return co_await page.outcome();
}

} // namespace kestrolan
