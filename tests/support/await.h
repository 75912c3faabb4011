#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <variant>

namespace kestrolan::test {

// What a finished task gave: its value or its failure. QCoro::waitFor hangs when a task
// throws, so every failure is caught inside and carried out here.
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

// Runs the task to its end on a local event loop.
template <typename Task> auto await(Task task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

} // namespace kestrolan::test
