#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kestrolan {

class TagReader;

// Reads an operator card through the device's own NFC tag reader. The reader is meant to live
// as long as the program (the root navigator keeps it): a read in progress uses it.
class CardReader {
public:
    // The platform's tag reader.
    CardReader();
    explicit CardReader(std::unique_ptr<TagReader> tags);
    ~CardReader();
    CardReader(const CardReader&) = delete;
    CardReader& operator=(const CardReader&) = delete;

    // Whether card reading through the device's own NFC reader is possible; never on the
    // desktop build.
    QCoro::Task<bool> available();

    // Waits for a card and gives its card number as decimal text. The reader shows `prompt`
    // while it waits, and `doneText` when it has read a card number. Fails with a
    // CardReadException: `unsupported` for a tag without a card number, `cancelled` when the
    // user or the reader ended the read, `failed` otherwise.
    QCoro::Task<QString> read(QString doneText, QString prompt);

private:
    std::unique_ptr<TagReader> m_tags;
};

} // namespace kestrolan
