#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kestrolan {

class ApiClient;
class Preferences;

// What the device settings flow ended with; nothing when the user cancelled.
enum class SettingsResult { saved, disconnected };

// Opens the password-guarded device settings over `context`'s window. The device's text size
// is offered with them and kept in `preferences` when the settings are saved.
QCoro::Task<std::optional<SettingsResult>> openDeviceSettings(
    QWidget* context, ApiClient& api, QString name, Preferences& preferences);

} // namespace kestrolan
