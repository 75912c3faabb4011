#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

class QWidget;

namespace kestrolan {

class ServerConfig;

// Asks for the server address over `context`'s window, checks it against the server, stores
// it and gives it back; nothing when the dialog was cancelled. `checkLimit` bounds the check.
QCoro::Task<std::optional<QString>> showServerDialog(QWidget* context, QString address,
    ServerConfig& config, std::chrono::milliseconds checkLimit = std::chrono::seconds(10));

} // namespace kestrolan
