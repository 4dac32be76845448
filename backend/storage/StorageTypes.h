// Small value types shared by several store families, with their wire names.
//
// The names are the PlayFab enum value names, so the api layer and the database both store and
// send the same text. Plain values, safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Backend::Storage {

// Absent = every key; present = only these keys (unknown ones are simply missing).
using KeyFilter = std::optional<std::vector<std::string>>;

// Ways into an account. PlayFab (user name + password) appears only as a session's login method.
enum class IdentityProvider { AndroidDevice, CustomId, Facebook, Google, PlayFab };

enum class TitleDataScope { Public, Internal };

enum class UserDataClass { Data, ReadOnly, Internal };
enum class UserDataPermission { Private, Public };

enum class StatisticAggregation { Last, Min, Max, Sum };
enum class StatisticResetInterval { Never, Hour, Day, Week, Month };

std::string_view ToString(IdentityProvider value);
std::string_view ToString(TitleDataScope value);
std::string_view ToString(UserDataClass value);
std::string_view ToString(UserDataPermission value);
std::string_view ToString(StatisticAggregation value);
std::string_view ToString(StatisticResetInterval value);

// Exact, case-sensitive names as ToString writes them; anything else is nullopt.
std::optional<IdentityProvider> ParseIdentityProvider(std::string_view text);
std::optional<TitleDataScope> ParseTitleDataScope(std::string_view text);
std::optional<UserDataClass> ParseUserDataClass(std::string_view text);
std::optional<UserDataPermission> ParseUserDataPermission(std::string_view text);
std::optional<StatisticAggregation> ParseStatisticAggregation(std::string_view text);
std::optional<StatisticResetInterval> ParseStatisticResetInterval(std::string_view text);

}  // namespace Backend::Storage
