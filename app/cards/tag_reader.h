#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace kestrolan {

// The device's own NFC tag reader. Every operation can fail with an error whose text form
// tells why (the platform's own words).
class TagReader {
public:
    virtual ~TagReader() = default;

    // Whether the device has a reader that is switched on.
    virtual QCoro::Task<bool> available() = 0;
    // Waits for one tag while the platform shows `prompt`; gives the tag's identifier as
    // hexadecimal text.
    virtual QCoro::Task<QString> poll(QString prompt) = 0;
    // Ends the reading session, showing `message` as it closes when there is one.
    virtual QCoro::Task<> close(std::optional<QString> message) = 0;
};

// The tag reader of the platform this program was built for. Desktop computers have none
// that a program may use: it is never available and every poll fails.
std::unique_ptr<TagReader> platformTagReader();

} // namespace kestrolan
