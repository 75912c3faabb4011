#pragma once

#include "cards/tag_reader.h"
#include "errors/errors.h"

#include <QStringList>

namespace kestrolan::test {

// A tag reader that is available and gives `uid`, or fails its poll with `pollFailure`, and
// fails every close with `closeFailure`. It writes down the message of each close into
// `closes`, `noMessage` for none.
class FakeTagReader : public TagReader {
public:
    static inline const QString noMessage = QStringLiteral("(none)");

    explicit FakeTagReader(QStringList& closes)
        : closes(closes)
    {
    }

    QString uid;
    QString pollFailure;
    QString closeFailure;
    QStringList& closes;

    QCoro::Task<bool> available() override { co_return true; }

    QCoro::Task<QString> poll(QString) override
    {
        if (!pollFailure.isEmpty())
            throw Error(pollFailure);
        co_return uid;
    }

    QCoro::Task<> close(std::optional<QString> message) override
    {
        closes << message.value_or(noMessage);
        if (!closeFailure.isEmpty())
            throw Error(closeFailure);
        co_return;
    }
};

} // namespace kestrolan::test
