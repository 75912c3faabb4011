#include "cards/card_reader.h"

#include "cards/card_number.h"
#include "cards/card_read_exception.h"
#include "cards/tag_reader.h"
#include "platform/log.h"

namespace kestrolan {

namespace {

QString textOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString();
    }
}

// Platforms report a read that the user or the reader ended with one of these in the error's
// text; the match is case-sensitive, so "Cancelled" alone does not count.
CardReadProblem problemOf(const std::exception_ptr& failure)
{
    const QString text = textOf(failure);
    const bool cancelled = text.contains(QStringLiteral("409"))
        || text.contains(QStringLiteral("408")) || text.contains(QStringLiteral("cancel"));
    return cancelled ? CardReadProblem::cancelled : CardReadProblem::failed;
}

bool isCardReadException(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CardReadException&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

CardReader::CardReader()
    : CardReader(platformTagReader())
{
}

CardReader::CardReader(std::unique_ptr<TagReader> tags)
    : m_tags(std::move(tags))
{
}

CardReader::~CardReader() = default;

QCoro::Task<bool> CardReader::available()
{
    const bool available = co_await m_tags->available();
    co_return available;
}

QCoro::Task<QString> CardReader::read(QString doneText, QString prompt)
{
    TagReader& tags = *m_tags;
    std::optional<QString> number;
    std::exception_ptr failure;
    try {
        const QString uid = co_await tags.poll(prompt);
        number = cardNumberFromUid(uid);
        const std::optional<QString> message
            = number ? std::optional<QString>(doneText) : std::nullopt;
        co_await tags.close(message);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (isCardReadException(failure))
            std::rethrow_exception(failure);
        // The session may still be open after a failed poll; closing it is all that is left
        // to do, and the read has failed either way.
        try {
            co_await tags.close(std::nullopt);
        } catch (...) {
            qCWarning(lcCards) << "closing the NFC tag reader failed:"
                               << describeFailure(std::current_exception());
        }
        throw CardReadException(problemOf(failure));
    }
    if (!number)
        throw CardReadException(CardReadProblem::unsupported);
    co_return *number;
}

} // namespace kestrolan
