/*
 * Asks through a window-modal dialog whether to save or to disconnect, and resumes the caller with
 * that choice. The result is empty when the dialog closes any other way.
 */
#include "screens/device_settings.h"

#include "l10n/app_localizations.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrolan {

// Until the password-guarded flow exists, a plain choice between its two outcomes keeps the
// root's handling of them reachable by hand.
QCoro::Task<std::optional<SettingsResult>> openDeviceSettings(
    QWidget* context, ApiClient&, QString name)
{
    // The dialog is parented to the context's top-level window, or to nothing when there is no
    // context, and it deletes itself once closed.
    QPointer<QDialog> dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("deviceSettingsDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(texts().settings());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(name, dialog));
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* save = buttons->addButton(texts().save(), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("settingsSave"));
    QPushButton* disconnect
        = buttons->addButton(texts().disconnect(), QDialogButtonBox::DestructiveRole);
    disconnect->setObjectName(QStringLiteral("settingsDisconnect"));
    buttons->addButton(texts().cancel(), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("settingsCancel"));
    layout->addWidget(buttons);
    // The result lives in the coroutine frame. The lambdas capture it by reference, which holds
    // because the coroutine stays suspended until the dialog finishes.
    std::optional<SettingsResult> result;
    QObject::connect(save, &QPushButton::clicked, dialog, [&result, dialog]() {
        // The result is set before accept(), so finished already sees the choice.
        result = SettingsResult::saved;
        dialog->accept();
    });
    QObject::connect(disconnect, &QPushButton::clicked, dialog, [&result, dialog]() {
        result = SettingsResult::disconnected;
        dialog->accept();
    });
    // Cancel only rejects, so the result stays empty and the caller gets none.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    co_return result;
}

} // namespace kestrolan
