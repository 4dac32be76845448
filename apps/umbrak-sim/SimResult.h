// SimResult and InputError: how the simulator reports input it cannot use.
//
// Every problem with the files a designer hands in names the file and the JSON path of the
// offending value, so it can be found and fixed without reading code. The program turns any
// InputError into exit code 2 before it writes anything. Plain values, any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Simulator {

struct InputError {
    std::string File;     // as named on the command line
    std::string Path;     // JSON pointer inside the file, or "" for the file as a whole
    std::string Message;

    // "actions.json: /3/summon/slot: slot 4 is out of range (gate 2 has 3 slots)"
    std::string ToString() const {
        std::string text = File;
        if (!Path.empty()) text += ": " + Path;
        return text + ": " + Message;
    }
};

template <class T>
class SimResult {
public:
    SimResult(T value) : value(std::move(value)) {}          // NOLINT(google-explicit-constructor)
    SimResult(InputError error) : error(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Preconditions: Ok() for Value(), !Ok() for Error().
    T& Value() & { return *value; }
    const T& Value() const& { return *value; }
    T&& Value() && { return std::move(*value); }
    const InputError& Error() const { return error; }

private:
    std::optional<T> value;
    InputError error;
};

}  // namespace Simulator
