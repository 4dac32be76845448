/*
 * Turns a backend refusal into the text a panel shows. Each request kind has its own function,
 * which switches on the error code and answers with a localization key where it knows a fitting
 * one. Every code left over goes to one shared fallback. The split by request matters because the
 * same code can need different words, depending on what the player was trying to do. Nothing is
 * stored between calls, so they need no order.
 */
#include "ui/account/AccountErrors.h"

namespace UI {

namespace {

constexpr int AccountInvalidParams = 1000;
constexpr int AccountNotFound = 1001;
constexpr int AccountInvalidUsernameOrPassword = 1003;
constexpr int AccountInvalidEmailAddress = 1005;
constexpr int AccountEmailNotAvailable = 1006;
constexpr int AccountInvalidUsername = 1007;
constexpr int AccountInvalidPassword = 1008;
constexpr int AccountUsernameNotAvailable = 1009;
constexpr int AccountNameNotAvailable = 1058;

// The true marks the text as a key, which tells the panel to look it up before showing it.
AccountExplanation AccountKey(const char* key) { return {key, true}; }

// What no field of the panel can fix: the connection, or the backend's own words.
AccountExplanation AccountFallback(const InGameData::BackendError& error) {
    // The connection code is tested first because it has a localized text; for any other code the
    // message goes out with isKey false and is shown untranslated.
    if (error.Error == InGameData::BackendError::ConnectionErrorCode) return AccountKey("account_noConnection");
    return {error.ErrorMessage, false};
}

// Details that are not an object name no field, so the caller moves on to its next check.
bool AccountHasDetail(const InGameData::BackendError& error, const char* field) {
    return error.ErrorDetails.is_object() && error.ErrorDetails.contains(field);
}

}  // namespace

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). "añ" is the three
// bytes 61 C3 B1 and counts as 2; an empty text counts as 0.
int AccountErrors::CodePoints(std::string_view text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

AccountExplanation AccountErrors::ForLogin(const InGameData::BackendError& error) {
    switch (error.Error) {
        // The backend does not tell an unknown name from a wrong password; neither does the panel.
        case AccountInvalidUsernameOrPassword:
        case AccountNotFound:
        case AccountInvalidPassword:
        case AccountInvalidUsername: return AccountKey("login_wrongCredentials");
        case AccountInvalidParams: return AccountKey("login_missingFields");
        default: return AccountFallback(error);
    }
}

AccountExplanation AccountErrors::ForRecovery(const InGameData::BackendError& error) {
    switch (error.Error) {
        case AccountNotFound: return AccountKey("login_unknownEmail");
        case AccountInvalidEmailAddress:
        case AccountInvalidParams: return AccountKey("register_badEmail");
        default: return AccountFallback(error);
    }
}

AccountExplanation AccountErrors::ForRegistration(const InGameData::BackendError& error) {
    switch (error.Error) {
        case AccountUsernameNotAvailable: return AccountKey("register_usernameTaken");
        case AccountEmailNotAvailable: return AccountKey("register_emailTaken");
        case AccountNameNotAvailable: return AccountKey("nickname_taken");
        case AccountInvalidUsername: return AccountKey("register_badUsername");
        case AccountInvalidEmailAddress: return AccountKey("register_badEmail");
        case AccountInvalidPassword: return AccountKey("register_badPassword");
        case AccountInvalidParams:
            // The first field in the panel's order that the backend named.
            if (AccountHasDetail(error, "Username")) return AccountKey("register_badUsername");
            if (AccountHasDetail(error, "Email")) return AccountKey("register_badEmail");
            if (AccountHasDetail(error, "Password")) return AccountKey("register_badPassword");
            return AccountFallback(error);
        default: return AccountFallback(error);
    }
}

AccountExplanation AccountErrors::ForNickname(const InGameData::BackendError& error, std::string_view nickname) {
    switch (error.Error) {
        case AccountNameNotAvailable: return AccountKey("nickname_taken");
        case AccountInvalidParams: {
            // The length is measured again here because the code alone does not say which rule was
            // broken. Both limits are inclusive: 2 characters give the length text, while 3 or 25
            // give the character text. A name of 25 two-byte letters is 50 bytes but still counts
            // as 25.
            const int length = CodePoints(nickname);
            if (length < MinNicknameLength || length > MaxNicknameLength) return AccountKey("nickname_length");
            return AccountKey("nickname_badCharacters");
        }
        default: return AccountFallback(error);
    }
}

}  // namespace UI
