// What the account panels say for each refusal of the backend.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/account/AccountErrors.h"

namespace {

// Builds a backend refusal. Null details stand for an answer that names no field, and the
// recognisable default message shows when an explanation passes the backend's own text through.
InGameData::BackendError Refusal(int code, nlohmann::json details = nullptr, const char* message = "backend says") {
    InGameData::BackendError error;
    error.Error = code;
    error.ErrorMessage = message;
    error.ErrorDetails = std::move(details);
    return error;
}

// With isKey true the text is a localization key; with false it is the backend's message, to be
// shown as it is.
struct Expected {
    const char* text;
    bool isKey;
};

void ExpectExplanation(const UI::AccountExplanation& got, Expected want, const char* what) {
    EXPECT_EQ(got.text, want.text) << what;
    EXPECT_EQ(got.isKey, want.isKey) << what;
}

// Codes 1001 and 1003 give one key, so the login panel does not reveal which names exist. Recovery
// does tell an unknown address apart, for the same 1001.
TEST(AccountErrors, LoginSaysTheSameForAnUnknownNameAndAWrongPassword) {
    struct Case {
        int code;
        Expected want;
    };
    // The last row has no explanation of its own and falls back to the backend's message.
    const Case cases[] = {{1003, {"login_wrongCredentials", true}},
                          {1001, {"login_wrongCredentials", true}},
                          {1000, {"login_missingFields", true}},
                          {InGameData::BackendError::ConnectionErrorCode, {"account_noConnection", true}},
                          {1002, {"backend says", false}}};
    for (const Case& c : cases) ExpectExplanation(UI::AccountErrors::ForLogin(Refusal(c.code)), c.want, "login");
    ExpectExplanation(UI::AccountErrors::ForRecovery(Refusal(1001)), {"login_unknownEmail", true}, "recovery");
}

TEST(AccountErrors, RegistrationNamesTheFieldTheBackendRefused) {
    struct Case {
        int code;
        nlohmann::json details;
        Expected want;
    };
    // Codes 1009 and 1006 are enough alone, while 1000 needs the details to find the field. With
    // both Password and Email refused, the e-mail is named first; without details the backend's
    // message remains.
    const Case cases[] = {
        {1009, nullptr, {"register_usernameTaken", true}},
        {1006, nullptr, {"register_emailTaken", true}},
        {1000, {{"Username", {"Username must be 3-20 letters"}}}, {"register_badUsername", true}},
        {1000, {{"Password", {"too short"}}, {"Email", {"bad"}}}, {"register_badEmail", true}},
        {1000, {{"Password", {"too short"}}}, {"register_badPassword", true}},
        {1000, nullptr, {"backend says", false}},
    };
    // The dumped details tell the rows apart when one fails.
    for (const Case& c : cases)
        ExpectExplanation(UI::AccountErrors::ForRegistration(Refusal(c.code, c.details)), c.want, c.details.dump().c_str());
}

TEST(AccountErrors, ANicknameRefusalSaysWhetherItIsTakenTooLongOrBadlyWritten) {
    struct Case {
        int code;
        const char* nickname;
        Expected want;
    };
    // Code 1000 does not say what is wrong, so the typed nickname decides: 2 and 26 letters are
    // outside the length limits, 25 are inside. Counted in bytes, the accented row would be 50
    // long and wrongly be called too long. The tab row has a good length, so only its character is
    // left to blame.
    const Case cases[] = {
        {1058, "Zed the Great", {"nickname_taken", true}},
        {1000, "ab", {"nickname_length", true}},
        {1000, "abcdefghijklmnopqrstuvwxyz", {"nickname_length", true}},
        // 25 letters, some of two bytes: the length is in characters.
        {1000, "\u00e1\u00e9\u00ed\u00f3\u00fa\u00e1\u00e9\u00ed\u00f3\u00fa\u00e1\u00e9\u00ed\u00f3\u00fa\u00e1\u00e9\u00ed\u00f3\u00fa\u00e1\u00e9\u00ed\u00f3\u00fa", {"nickname_badCharacters", true}},
        {1000, "tab\there", {"nickname_badCharacters", true}},
    };
    for (const Case& c : cases)
        ExpectExplanation(UI::AccountErrors::ForNickname(Refusal(c.code), c.nickname), c.want, c.nickname);
}

}  // namespace
