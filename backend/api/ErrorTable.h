// ErrorTable: the one place a core ErrorKind becomes a wire error (HTTP status, status text,
// PlayFab error name and number).
//
// A constant table; safe from any thread.
#pragma once

#include <string_view>

#include "backend/core/ErrorKind.h"

namespace Backend::Api {

struct WireError {
    int HttpStatus;
    std::string_view StatusText;  // no spaces, as PlayFab writes it ("BadRequest")
    std::string_view Name;        // PlayFab error name ("InvalidParams")
    int Code;                     // PlayFab error number (1000)
};

const WireError& ToWireError(ErrorKind kind);

}  // namespace Backend::Api
