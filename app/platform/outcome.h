#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <variant>

namespace kestrolan {

// What a finished task gave: its value or its failure, so that the code after a request can
// read both without a try block of its own around the wait.
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    bool ok() const { return !error; }

    // The failure as `E`, or null when the task did not fail with an `E`.
    template <typename E> std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& failure) {
            return failure;
        } catch (...) {
            return std::nullopt;
        }
    }
};

template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

inline QCoro::Task<Outcome<std::monostate>> capture(QCoro::Task<> task)
{
    Outcome<std::monostate> outcome;
    try {
        co_await std::move(task);
        outcome.value = std::monostate {};
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace kestrolan
