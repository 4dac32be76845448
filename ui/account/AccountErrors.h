// AccountErrors: what the account panels say when the backend refuses a request — a
// localization key for each refusal a player can fix (a wrong password, a name already taken,
// a nickname too long or with characters the backend does not take), the backend's own
// message otherwise.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "data/backend/BackendError.h"

namespace UI {

struct AccountExplanation {
    std::string text;
    // `text` is a localization key (else a message to show as it is).
    bool isKey = false;
};

struct AccountErrors {
    // Display names the backend takes: 3 to 25 characters, no control characters.
    static constexpr int MinNicknameLength = 3;
    static constexpr int MaxNicknameLength = 25;

    static AccountExplanation ForLogin(const InGameData::BackendError& error);
    static AccountExplanation ForRecovery(const InGameData::BackendError& error);
    static AccountExplanation ForRegistration(const InGameData::BackendError& error);
    // `nickname`: the name that was sent, to tell a length from a character problem.
    static AccountExplanation ForNickname(const InGameData::BackendError& error, std::string_view nickname);

    static int CodePoints(std::string_view text);
};

}  // namespace UI
