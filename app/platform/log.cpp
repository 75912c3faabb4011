/*
 * Defines the program's logging categories, each showing info and above by default, and turns a
 * stored exception into a short text for a warning.
 */
#include "platform/log.h"

#include "errors/errors.h"

namespace kestrolan {

Q_LOGGING_CATEGORY(lcApi, "kestrolan.api", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRealtime, "kestrolan.realtime", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSession, "kestrolan.session", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCalls, "kestrolan.calls", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBoard, "kestrolan.board", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "kestrolan.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCards, "kestrolan.cards", QtInfoMsg)

QString describeFailure(const std::exception_ptr& failure)
{
    // Rethrowing is how the exception's type is learned, and ApiException is tried before Error. A
    // null pointer skips the rethrow and falls through to "no failure".
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiException& refusal) {
        // The server's own message stays out: it may quote what was sent.
        return QStringLiteral("refused with %1 %2").arg(refusal.status).arg(refusal.code);
    } catch (const Error& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("an unknown failure");
    }
    return QStringLiteral("no failure");
}

} // namespace kestrolan
