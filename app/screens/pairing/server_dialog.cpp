/*
 * Shows a modal card that asks for the server address, checks it against the server and stores it
 * through `ServerConfig`. Save or Return validates the text, locks the controls, awaits the check,
 * then accepts with the stored address or shows why it failed; Use default removes the stored
 * address and accepts with what `reset()` returns. `m_busy` blocks a second save or reset while a
 * check runs. `showServerDialog` runs the card and reads the result only if the card still exists
 * afterwards.
 */
#include "screens/pairing/server_dialog.h"

#include "l10n/app_localizations.h"
#include "platform/log.h"
#include "screens/shared/busy_button.h"
#include "server/server_config.h"
#include "ui/overlay_dialog.h"
#include "ui/scheme_role.h"

#include <QCoro/QCoroTask>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

constexpr int dialogWidth = 420;
// What the card's margins leave of its width for the actions.
constexpr int actionsWidth = dialogWidth - 2 * 24;
constexpr int actionSpacing = 8;
const QString exampleHost = QStringLiteral("kestrolan.plant.local");

// `invalid` and any value outside the switch fall through to the invalid-address text.
QString _problemText(ServerProblem problem)
{
    switch (problem) {
    case ServerProblem::invalid:
        break;
    case ServerProblem::unreachable:
        return texts().serverUnreachable();
    case ServerProblem::notKestrolan:
        return texts().serverNotKestrolan();
    }
    return texts().serverInvalid();
}

class ServerDialog : public OverlayDialog {
public:
    // The address is only put in the field when it differs from `defaultServerUrl()`, so the
    // default appears as an empty field with the example host as its placeholder.
    ServerDialog(QWidget* context, const QString& address, ServerConfig& config,
        std::chrono::milliseconds checkLimit)
        : OverlayDialog(context, dialogWidth)
        , m_config(config)
        , m_checkLimit(checkLimit)
        , m_hint(new QLabel(this))
        , m_fieldLabel(new QLabel(this))
        , m_url(new QLineEdit(this))
        , m_cloudHint(new QLabel(this))
        , m_error(new QLabel(this))
        , m_reset(new QPushButton(this))
        , m_cancel(new QPushButton(this))
        , m_save(new BusyButton(this))
        , m_firstActions(new QHBoxLayout)
        , m_lastActions(new QHBoxLayout)
    {
        setObjectName(QStringLiteral("serverDialog"));
        m_url->setObjectName(QStringLiteral("serverAddressField"));
        m_error->setObjectName(QStringLiteral("serverError"));
        m_reset->setObjectName(QStringLiteral("serverReset"));
        m_cancel->setObjectName(QStringLiteral("serverCancel"));
        m_save->setObjectName(QStringLiteral("serverSave"));

        if (address != defaultServerUrl())
            m_url->setText(address);
        m_url->setPlaceholderText(exampleHost);
        m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase
            | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
        m_hint->setWordWrap(true);
        m_cloudHint->setWordWrap(true);
        m_cloudHint->setForegroundRole(QPalette::PlaceholderText);
        m_error->setWordWrap(true);
        // At most three lines of error text are shown, so a long message cannot grow the card
        // without bound.
        m_error->setMaximumHeight(m_error->fontMetrics().lineSpacing() * 3);
        followScheme(m_error, QPalette::WindowText, &ColorScheme::error);
        m_error->hide();
        m_save->setDefault(true);
        m_reset->setFlat(true);
        m_cancel->setFlat(true);

        body()->addWidget(m_hint);
        auto* field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(m_fieldLabel);
        field->addWidget(m_url);
        field->addWidget(m_cloudHint);
        field->addWidget(m_error);
        body()->addLayout(field);
        auto* actions = new QVBoxLayout;
        actions->addLayout(m_firstActions);
        actions->addLayout(m_lastActions);
        m_firstActions->setSpacing(actionSpacing);
        m_lastActions->setSpacing(actionSpacing);
        m_firstActions->addWidget(m_reset);
        m_firstActions->addStretch();
        m_lastActions->addStretch();
        body()->addLayout(actions);

        // Both Return in the field and the Save button start the same coroutine; `m_busy` in
        // `_save` turns a second start into a no-op.
        connect(m_url, &QLineEdit::returnPressed, this, [this]() { _save(); });
        connect(m_save, &QPushButton::clicked, this, [this]() { _save(); });
        connect(m_reset, &QPushButton::clicked, this, &ServerDialog::_reset);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        retranslate();
        setInitialFocus(m_url);
    }

    std::optional<QString> result() const { return m_result; }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        OverlayDialog::changeEvent(event);
    }

private:
    // An empty or blank field means the default address, which is saved without a check; any other
    // text must pass `ServerConfig::normalize` or the invalid problem is shown and nothing is
    // stored.
    QCoro::Task<> _save()
    {
        if (m_busy)
            co_return;
        QString address = defaultServerUrl();
        if (!m_url->text().trimmed().isEmpty()) {
            const std::optional<QString> normalized = ServerConfig::normalize(m_url->text());
            if (!normalized) {
                showProblem(ServerProblem::invalid);
                co_return;
            }
            address = *normalized;
        }
        setBusy(true);
        setError(QString());

        // The address is stored even when a tap outside closed the dialog during the check, so
        // nothing below the check may rely on the dialog.
        QPointer self(this);
        // The reference is copied to a local, so `save` can still run after the dialog is gone,
        // when reaching `m_config` through `this` would no longer be possible.
        ServerConfig& config = m_config;
        std::optional<ServerProblem> problem;
        bool saved = false;
        try {
            // Only a custom address is checked against the server, within `m_checkLimit`.
            if (address != defaultServerUrl())
                co_await ServerConfig::verify(address, m_checkLimit);
            config.save(address);
            saved = true;
        } catch (const ServerCheckException& failure) {
            problem = failure.problem;
        } catch (...) {
            // A store that cannot be written leaves the dialog as it was, ready for another try.
            qCWarning(lcUi) << "The server address could not be saved:"
                            << describeFailure(std::current_exception());
        }
        // If the dialog was destroyed during the check, nothing of it may be touched, not even
        // `setBusy`.
        if (!self)
            co_return;
        if (saved) {
            m_result = address;
            accept();
            co_return;
        }
        if (problem)
            showProblem(*problem);
        setBusy(false);
    }

    // Ignored while a check runs. On success the dialog accepts with what `reset()` returned; if
    // removing fails, the dialog stays open and unchanged.
    void _reset()
    {
        if (m_busy)
            return;
        try {
            m_result = m_config.reset();
        } catch (...) {
            qCWarning(lcUi) << "The saved server address could not be removed:"
                            << describeFailure(std::current_exception());
            return;
        }
        accept();
    }

    // The problem is kept as well as its text, so `retranslate` can show it again in a new
    // language.
    void showProblem(ServerProblem problem)
    {
        m_problem = problem;
        setError(_problemText(problem));
    }

    // An empty text also forgets the problem, so a later language change does not bring a cleared
    // error back.
    void setError(const QString& text)
    {
        if (text.isEmpty())
            m_problem.reset();
        m_error->setText(text);
        m_error->setVisible(!text.isEmpty());
    }

    // Every control is locked during the check, so that neither Cancel nor Use default can act
    // while the answer is outstanding.
    void setBusy(bool busy)
    {
        m_busy = busy;
        m_url->setEnabled(!busy);
        m_reset->setEnabled(!busy);
        m_cancel->setEnabled(!busy);
        m_save->setEnabled(!busy);
        m_save->setBusy(busy);
        // The field was disabled during the check; after it, typing goes on where it was.
        if (!busy)
            m_url->setFocus(Qt::OtherFocusReason);
    }

    void retranslate()
    {
        const AppLocalizations& t = texts();
        title()->setText(t.serverTitle());
        m_hint->setText(t.serverHint());
        m_fieldLabel->setText(t.serverAddress());
        m_cloudHint->setText(t.serverCloudHint());
        m_reset->setText(t.serverReset());
        m_cancel->setText(t.cancel());
        m_save->setText(t.save());
        // Only a kept problem is translated again; the label's visibility stays as `setError` left
        // it.
        if (m_problem)
            m_error->setText(_problemText(*m_problem));
        // New labels change the button widths, so the row choice is made again after each
        // translation.
        placeActions();
    }

    // Cancel and Save follow Use default on its row while the three fit the card; a longer
    // translation puts them on a row of their own rather than cutting a label.
    void placeActions()
    {
        // For example, hints of 120, 100 and 120 plus two 8-pixel gaps need 356 pixels, which fit
        // in 372, so all three share the first row.
        const int needed = m_reset->sizeHint().width() + m_cancel->sizeHint().width()
            + m_save->sizeHint().width() + 2 * actionSpacing;
        QHBoxLayout* row = needed <= actionsWidth ? m_firstActions : m_lastActions;
        for (QPushButton* button : std::initializer_list<QPushButton*> { m_cancel, m_save }) {
            // Each button is taken from both rows before being added to the chosen one, so
            // repeated calls never leave it in two places; Cancel always comes before Save.
            m_firstActions->removeWidget(button);
            m_lastActions->removeWidget(button);
            row->addWidget(button);
        }
    }

    ServerConfig& m_config;
    std::chrono::milliseconds m_checkLimit;
    QLabel* m_hint;
    QLabel* m_fieldLabel;
    QLineEdit* m_url;
    QLabel* m_cloudHint;
    QLabel* m_error;
    QPushButton* m_reset;
    QPushButton* m_cancel;
    BusyButton* m_save;
    QHBoxLayout* m_firstActions;
    QHBoxLayout* m_lastActions;
    bool m_busy = false;
    std::optional<ServerProblem> m_problem;
    std::optional<QString> m_result;
};

} // namespace

// `dialog` is a guarded pointer, so if the dialog is destroyed while it runs, the result stays
// empty, as for a cancel.
QCoro::Task<std::optional<QString>> showServerDialog(
    QWidget* context, QString address, ServerConfig& config, std::chrono::milliseconds checkLimit)
{
    QPointer dialog = new ServerDialog(context, address, config, checkLimit);
    co_await dialog->run();
    std::optional<QString> result;
    if (dialog)
        result = dialog->result();
    co_return result;
}

} // namespace kestrolan
