#pragma once

#include "errors/errors.h"
#include "server/installed_server_io.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace kestrolan {

class Preferences;

//! Why an address is not usable as the server.
enum class ServerProblem { invalid, unreachable, notKestrolan };

//! The failure of `ServerConfig::verify`.
class ServerCheckException : public Error {
public:
    explicit ServerCheckException(ServerProblem problem);
    const ServerProblem problem;
};

//! The built-in server address, set at build time.
QString defaultServerUrl();

//! Where the server is: the saved address, else `server.txt` beside the program, else the
//! built-in default. Every stored address is in normalised form.
class ServerConfig {
public:
    //! Where `current` came from.
    enum class Source { saved, installed, builtIn };

    explicit ServerConfig(Preferences& preferences, QString installDirectory = programDirectory());

    //! The address to use now; also becomes `current`.
    QString load();
    //! Stores `address` (already normalised) as the saved address; also becomes `current`.
    void save(const QString& address);
    //! Forgets the saved address and loads anew.
    QString reset();
    //! The address most recently loaded or saved; the default before that.
    QString current() const { return m_current; }
    Source source() const { return m_source; }

    //! Scheme, lower-case host, non-default port and path without trailing "/", or nothing
    //! for a text that is not an acceptable http(s) address.
    static std::optional<QString> normalize(const QString& input);
    //! The address for display: host, non-default port and path.
    static QString label(const QString& address);
    //! Completes when `address` answers /health as this service; otherwise throws
    //! `ServerCheckException` with `unreachable` or `notKestrolan`. `limit` covers the whole
    //! reply, body included.
    static QCoro::Task<> verify(
        QString address, std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    Preferences& m_preferences;
    QString m_installDirectory;
    QString m_current;
    Source m_source = Source::builtIn;
};

} // namespace kestrolan
