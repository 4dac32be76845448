/*
 * Chooses the log text by whether Error holds a value, reading its fields only then.
 */
#include "accounts/auth/PlayFabAuthResult.h"

#include <fmt/core.h>

namespace Accounts {

std::string PlayFabAuthResult::ToString() const {
    if (!Error) return "Success";
    return fmt::format("Error {} ({}): {}", Error->Error, Error->ErrorName, Error->ErrorMessage);
}

}  // namespace Accounts
