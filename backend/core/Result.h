// Result<T>: a value or a CoreError; Result<void> carries only the error.
//
// The return type of every core operation. Accessing the wrong side is a precondition violation
// (checked by assert). Plain value.
#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "backend/core/CoreError.h"

namespace Backend {

template <typename T>
class Result {
public:
    Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
    Result(CoreError error) : state(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok());
        return std::get<0>(state);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(state);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(state));
    }
    const CoreError& Error() const {
        assert(!Ok());
        return std::get<1>(state);
    }

private:
    std::variant<T, CoreError> state;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(CoreError error) : error(std::move(error)), failed(true) {}

    static Result Success() { return Result(); }
    bool Ok() const { return !failed; }
    explicit operator bool() const { return Ok(); }
    const CoreError& Error() const {
        assert(failed);
        return error;
    }

private:
    CoreError error;
    bool failed = false;
};

using Status = Result<void>;

// The outcome of `result` without its value.
template <typename T>
Status ToStatus(const Result<T>& result) {
    return result.Ok() ? Status::Success() : Status(result.Error());
}

}  // namespace Backend
