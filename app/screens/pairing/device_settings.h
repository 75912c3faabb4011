#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kestrolan {

class ApiClient;

// What the device settings flow ended with; nothing when the user cancelled.
enum class SettingsResult { saved, disconnected };

// Opens the password-guarded device settings over `context`'s window.
QCoro::Task<std::optional<SettingsResult>> openDeviceSettings(
    QWidget* context, ApiClient& api, QString name);

} // namespace kestrolan
