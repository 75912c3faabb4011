/*
 * Gives each failure a text kept both as a QString and as UTF-8 bytes, and tells a server refusal
 * with a given code apart from every other failure.
 */
#include "errors/errors.h"

namespace kestrolan {

Error::Error(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

const char* Error::what() const noexcept
{
    // Points into the kept bytes, so the pointer stays valid as long as the error itself.
    return m_utf8.constData();
}

ApiException::ApiException(int status, QString code, QString message)
    : Error(QStringLiteral("ApiException(") + QString::number(status) + QStringLiteral(", ") + code
        + QStringLiteral("): ") + message)
    , status(status)
    , code(std::move(code))
    , message(std::move(message))
{
}

bool isRefusal(const std::exception_ptr& failure, QLatin1StringView code)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& refusal) {
        return refusal.code == code;
    } catch (...) {
    }
    return false;
}

} // namespace kestrolan
