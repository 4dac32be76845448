// EconomySettings from environment variables: defaults kept when unset, malformed values refused.
#include <gtest/gtest.h>

#include <map>

#include "backend/core/economy/EconomyEnvironment.h"
#include "backend/core/economy/EconomySettings.h"

namespace Backend::Economy {
namespace {

TEST(EconomyEnvironmentTest, ValuesReplaceDefaultsAndMalformedOnesAreRefused) {
    // One environment and what reading it must give. The expected values are compared only when ok
    // is true, so refused cases fill them with empty ones. caps defaults to the built-in table,
    // which spares the cases that leave it alone from repeating it.
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        bool ok;
        std::vector<std::string> addable;
        int maxAdd;
        std::map<std::string, int64_t> caps = {{"GO", 500'000}, {"MA", 10'000}};
    };
    // Sixty-four hexadecimal digits have the form of a valid key, while the refused case has only
    // four.
    const std::string key(64, 'a');
    // Refused cases set exactly one variable, which the check of the error message relies on. In
    // the daily caps case RU:0 is kept as a real cap of zero, and MA disappears because the given
    // table replaces the defaults as a whole.
    const Case cases[] = {
        {"nothing set", {}, true, {"GO", "MA"}, 1'000'000},
        {"empty values keep defaults", {{"UMBRAK_CLIENT_ADDABLE_CURRENCIES", ""}}, true, {"GO", "MA"}, 1'000'000},
        {"a list and a limit", {{"UMBRAK_CLIENT_ADDABLE_CURRENCIES", "GO"}, {"UMBRAK_CLIENT_MAX_ADD_PER_CALL", "500"}},
         true, {"GO"}, 500},
        {"a key", {{"UMBRAK_DEV_RECEIPT_PUBLIC_KEY", key}}, true, {"GO", "MA"}, 1'000'000},
        {"a short key", {{"UMBRAK_DEV_RECEIPT_PUBLIC_KEY", "abcd"}}, false, {}, 0},
        {"a code of three letters", {{"UMBRAK_CLIENT_ADDABLE_CURRENCIES", "GO,GOL"}}, false, {}, 0},
        {"a blank in the list", {{"UMBRAK_CLIENT_SUBTRACTABLE_CURRENCIES", "GO, RU"}}, false, {}, 0},
        {"a limit that is no number", {{"UMBRAK_CLIENT_MAX_ADD_PER_CALL", "10k"}}, false, {}, 0},
        {"a negative limit", {{"UMBRAK_CLIENT_MAX_ADD_PER_CALL", "-1"}}, false, {}, 0},
        {"daily caps replace the whole table", {{"UMBRAK_CLIENT_DAILY_ADD_CAPS", "GO:1200,RU:0"}}, true, {"GO", "MA"},
         1'000'000, {{"GO", 1200}, {"RU", 0}}},
        {"a cap without an amount", {{"UMBRAK_CLIENT_DAILY_ADD_CAPS", "GO"}}, false, {}, 0},
        {"a cap that is no number", {{"UMBRAK_CLIENT_DAILY_ADD_CAPS", "GO:5k"}}, false, {}, 0},
        {"a negative cap", {{"UMBRAK_CLIENT_DAILY_ADD_CAPS", "GO:-5"}}, false, {}, 0},
        {"a currency capped twice", {{"UMBRAK_CLIENT_DAILY_ADD_CAPS", "GO:5,GO:6"}}, false, {}, 0},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case keep values read by one case from passing as the defaults
        // of the next.
        EconomySettings settings;
        // Variables are looked up through a callback, so the test never touches the environment of
        // the process. A missing name gives an empty string, which makes unset and empty look the
        // same to the reader.
        Status status = ReadEconomyEnvironment(settings, [&](const char* name) {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? std::string() : it->second;
        });
        ASSERT_EQ(status.Ok(), c.ok) << c.what;
        if (!c.ok) {
            // The message has to name the variable at fault. The first key of the map is that
            // variable, because a refused case holds no other.
            EXPECT_NE(status.Error().Message.find(c.environment.begin()->first), std::string::npos) << c.what;
            continue;
        }
        EXPECT_EQ(settings.ClientAddableCurrencies, c.addable) << c.what;
        EXPECT_EQ(settings.ClientMaxAddPerCall, c.maxAdd) << c.what;
        EXPECT_EQ(settings.ClientDailyAddCaps, c.caps) << c.what;
    }
}

}  // namespace
}  // namespace Backend::Economy
