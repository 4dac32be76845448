/*
 * Converts the storage enums to their stored text and back. Each enum has one constant table of
 * value and name pairs, and both directions search that same table, so a name that ToString writes
 * for a listed value parses back to that value. The overloads and Parse functions only pick the
 * table; the two templates do the search. The tables are constant, so no call depends on an
 * earlier one.
 */
#include "backend/storage/StorageTypes.h"

#include <array>
#include <utility>

namespace Backend::Storage {

namespace {

// Returns a view of a string literal, so the result stays valid for the whole run of the program.
template <typename E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    // A value missing from the table, such as a number cast to the enum, gets the first row's name
    // instead of an error. The table must therefore have at least one row.
    return names[0].second;
}

template <typename E, size_t N>
std::optional<E> Parse(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view text) {
    for (const auto& [v, name] : names)
        if (name == text) return v;
    // Unknown text stays distinguishable from a real value; the caller chooses the fallback, as
    // ReadIdentity does with CustomId.
    return std::nullopt;
}

// CustomId is written "Custom", so parsing "CustomId" gives nullopt. These names are stored in the
// identities table, so changing one would leave existing rows unmatched. When adding a value,
// raise the array size too: a size larger than the number of rows would compile and leave rows
// with an empty name.
constexpr std::array<std::pair<IdentityProvider, std::string_view>, 5> ProviderNames{{
    {IdentityProvider::AndroidDevice, "AndroidDevice"},
    {IdentityProvider::CustomId, "Custom"},
    {IdentityProvider::Facebook, "Facebook"},
    {IdentityProvider::Google, "Google"},
    {IdentityProvider::PlayFab, "PlayFab"},
}};
constexpr std::array<std::pair<TitleDataScope, std::string_view>, 2> ScopeNames{{
    {TitleDataScope::Public, "Public"},
    {TitleDataScope::Internal, "Internal"},
}};
constexpr std::array<std::pair<UserDataClass, std::string_view>, 3> ClassNames{{
    {UserDataClass::Data, "Data"},
    {UserDataClass::ReadOnly, "ReadOnly"},
    {UserDataClass::Internal, "Internal"},
}};
constexpr std::array<std::pair<UserDataPermission, std::string_view>, 2> PermissionNames{{
    {UserDataPermission::Private, "Private"},
    {UserDataPermission::Public, "Public"},
}};
constexpr std::array<std::pair<StatisticAggregation, std::string_view>, 4> AggregationNames{{
    {StatisticAggregation::Last, "Last"},
    {StatisticAggregation::Min, "Min"},
    {StatisticAggregation::Max, "Max"},
    {StatisticAggregation::Sum, "Sum"},
}};
constexpr std::array<std::pair<StatisticResetInterval, std::string_view>, 5> IntervalNames{{
    {StatisticResetInterval::Never, "Never"},
    {StatisticResetInterval::Hour, "Hour"},
    {StatisticResetInterval::Day, "Day"},
    {StatisticResetInterval::Week, "Week"},
    {StatisticResetInterval::Month, "Month"},
}};

}  // namespace

std::string_view ToString(IdentityProvider value) { return NameOf(ProviderNames, value); }
std::string_view ToString(TitleDataScope value) { return NameOf(ScopeNames, value); }
std::string_view ToString(UserDataClass value) { return NameOf(ClassNames, value); }
std::string_view ToString(UserDataPermission value) { return NameOf(PermissionNames, value); }
std::string_view ToString(StatisticAggregation value) { return NameOf(AggregationNames, value); }
std::string_view ToString(StatisticResetInterval value) { return NameOf(IntervalNames, value); }

std::optional<IdentityProvider> ParseIdentityProvider(std::string_view text) { return Parse(ProviderNames, text); }
std::optional<TitleDataScope> ParseTitleDataScope(std::string_view text) { return Parse(ScopeNames, text); }
std::optional<UserDataClass> ParseUserDataClass(std::string_view text) { return Parse(ClassNames, text); }
std::optional<UserDataPermission> ParseUserDataPermission(std::string_view text) { return Parse(PermissionNames, text); }
std::optional<StatisticAggregation> ParseStatisticAggregation(std::string_view text) {
    return Parse(AggregationNames, text);
}
std::optional<StatisticResetInterval> ParseStatisticResetInterval(std::string_view text) {
    return Parse(IntervalNames, text);
}

}  // namespace Backend::Storage
