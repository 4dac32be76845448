// GameplayError and Result<T>: how the simulation core reports a failed operation.
//
// Nothing in the core throws: turn handlers run inside the clock's broadcast and the screens'
// callbacks, and an exception there would skip every later subscriber. Operations that can fail
// on bad data or a bad request return a Result carrying a kind and the fixed message text.
// Plain values, any thread.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace Gameplay {

enum class GameplayErrorKind {
    InvalidLevel,      // a demon value read beyond its level table
    InvalidDemon,      // a summon the slot does not accept
    InvalidData,       // meta data that cannot be built (dates, cell names)
    InvalidArgument,   // a request that names no slot, gate or demon
};

struct GameplayError {
    GameplayErrorKind Kind;
    std::string Message;
};

template <typename T>
class Result {
public:
    Result(T value) : state(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(GameplayError error) : state(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool Ok() const { return state.index() == 0; }
    explicit operator bool() const { return Ok(); }
    // Precondition: Ok().
    const T& Value() const { return std::get<0>(state); }
    T& Value() { return std::get<0>(state); }
    T ValueOr(T fallback) const { return Ok() ? Value() : std::move(fallback); }
    // Precondition: !Ok().
    const GameplayError& Error() const { return std::get<1>(state); }

private:
    std::variant<T, GameplayError> state;
};

// The result of an operation that yields nothing but may fail.
class Status {
public:
    Status() = default;
    Status(GameplayError error) : error(std::move(error)), failed(true) {}  // NOLINT(google-explicit-constructor)

    bool Ok() const { return !failed; }
    explicit operator bool() const { return Ok(); }
    // Precondition: !Ok().
    const GameplayError& Error() const { return error; }

private:
    GameplayError error{GameplayErrorKind::InvalidArgument, {}};
    bool failed = false;
};

}  // namespace Gameplay
