/*
 * The desktop build's tag reader: it is never available, every poll fails with an Error, and
 * closing does nothing.
 */
#include "cards/tag_reader.h"

#include "errors/errors.h"

namespace kestrolan {

namespace {

class DesktopTagReader final : public TagReader {
public:
    QCoro::Task<bool> available() override { co_return false; }

    QCoro::Task<QString> poll(QString) override
    {
        // The co_return below makes this a coroutine, so the error reaches whoever awaits the
        // task.
        throw Error(QStringLiteral("this device has no NFC tag reader"));
        co_return QString();
    }

    QCoro::Task<> close(std::optional<QString>) override { co_return; }
};

} // namespace

std::unique_ptr<TagReader> platformTagReader()
{
    return std::make_unique<DesktopTagReader>();
}

} // namespace kestrolan
