// SharedRecords: the records that several backend operations share (entities, profiles, user
// data, items, statistics), named and shaped as the backend's wire format has them.
//
// Plain values with no invariants; times are the wire's ISO-8601 UTC text (see WireTime.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/backend/WireJson.h"

namespace InGameData {

// The request or result of an operation that carries no members.
struct EmptyRecord {};
// Assigns an explicit empty object, because a default JSON value is null and would serialize as
// null instead of {}.
inline void to_json(nlohmann::json& json, const EmptyRecord&) { json = nlohmann::json::object(); }
// Reads nothing on purpose: members in the reply are ignored, as the record has nowhere to put
// them.
inline void from_json(const nlohmann::json&, EmptyRecord&) {}

struct EntityKey {
    std::string Id;
    std::string Type;
};
// Each listed name serves as both the C++ member and the JSON key, so renaming a field changes the
// wire format. A field missing from the list still compiles but is neither written nor read.
UMBRAK_WIRE_RECORD(EntityKey, Id, Type)

struct EntityTokenResponse {
    // Optional so that it can be left out: a plain nested record is never treated as absent and
    // would be written as {} even when blank.
    std::optional<EntityKey> Entity;
    std::string EntityToken;
    std::string TokenExpiration;
};
UMBRAK_WIRE_RECORD(EntityTokenResponse, Entity, EntityToken, TokenExpiration)

struct UserSettings {
    bool GatherDeviceInfo = false;
    bool GatherFocusInfo = false;
    bool NeedsAttribution = false;
};
UMBRAK_WIRE_RECORD(UserSettings, GatherDeviceInfo, GatherFocusInfo, NeedsAttribution)

struct PlayerProfileViewConstraints {
    // Flags are written even when false, so a default-constructed record sends all nine members
    // explicitly rather than an empty object.
    bool ShowAvatarUrl = false;
    bool ShowBannedUntil = false;
    bool ShowCreated = false;
    bool ShowDisplayName = false;
    bool ShowLastLogin = false;
    bool ShowLinkedAccounts = false;
    bool ShowOrigination = false;
    bool ShowStatistics = false;
    bool ShowTags = false;
};
UMBRAK_WIRE_RECORD(PlayerProfileViewConstraints, ShowAvatarUrl, ShowBannedUntil, ShowCreated, ShowDisplayName,
                   ShowLastLogin, ShowLinkedAccounts, ShowOrigination, ShowStatistics, ShowTags)

struct LinkedPlatformAccountModel {
    std::string Email;
    std::string Platform;
    std::string PlatformUserId;
    std::string Username;
};
UMBRAK_WIRE_RECORD(LinkedPlatformAccountModel, Email, Platform, PlatformUserId, Username)

struct StatisticModel {
    std::string Name;
    // Zero also stands for a missing, null or mistyped member; a reader cannot tell these from a
    // zero that was sent.
    int32_t Value = 0;
    int32_t Version = 0;
};
UMBRAK_WIRE_RECORD(StatisticModel, Name, Value, Version)

struct TagModel {
    std::string TagValue;
};
UMBRAK_WIRE_RECORD(TagModel, TagValue)

struct PlayerProfileModel {
    std::string AvatarUrl;
    // Time fields stay unparsed text; empty means the reply had no usable value, and an empty one
    // is omitted when written.
    std::string BannedUntil;
    std::string Created;
    std::string DisplayName;
    std::string LastLogin;
    // Reading replaces the whole list. An element that is not an object still takes a slot as a
    // blank record, so the length matches the wire array.
    std::vector<LinkedPlatformAccountModel> LinkedAccounts;
    std::string Origination;
    std::string PlayerId;
    std::string PublisherId;
    std::vector<StatisticModel> Statistics;
    std::vector<TagModel> Tags;
    std::string TitleId;
};
UMBRAK_WIRE_RECORD(PlayerProfileModel, AvatarUrl, BannedUntil, Created, DisplayName, LastLogin, LinkedAccounts,
                   Origination, PlayerId, PublisherId, Statistics, Tags, TitleId)

struct UserTitleInfo {
    std::string AvatarUrl;
    std::string Created;
    std::string DisplayName;
    std::string FirstLogin;
    // Three states: unset when the member is absent, null or not a flag, otherwise the value sent.
    // An explicit false is written back, while unset is left out.
    std::optional<bool> isBanned;  // lower-case on the wire
    std::string LastLogin;
    std::string Origination;
    std::optional<EntityKey> TitlePlayerAccount;
};
UMBRAK_WIRE_RECORD(UserTitleInfo, AvatarUrl, Created, DisplayName, FirstLogin, isBanned, LastLogin, Origination,
                   TitlePlayerAccount)

struct UserPrivateAccountInfo {
    std::string Email;
};
UMBRAK_WIRE_RECORD(UserPrivateAccountInfo, Email)

struct UserAndroidDeviceInfo {
    std::string AndroidDeviceId;
};
UMBRAK_WIRE_RECORD(UserAndroidDeviceInfo, AndroidDeviceId)

struct UserCustomIdInfo {
    std::string CustomId;
};
UMBRAK_WIRE_RECORD(UserCustomIdInfo, CustomId)

struct UserFacebookInfo {
    std::string FacebookId;
    std::string FullName;
};
UMBRAK_WIRE_RECORD(UserFacebookInfo, FacebookId, FullName)

struct UserGoogleInfo {
    std::string GoogleEmail;
    std::string GoogleGender;
    std::string GoogleId;
    std::string GoogleLocale;
    std::string GoogleName;
};
UMBRAK_WIRE_RECORD(UserGoogleInfo, GoogleEmail, GoogleGender, GoogleId, GoogleLocale, GoogleName)

struct UserAccountInfo {
    // The nested records here are set only when the reply holds an object under that name, so test
    // before dereferencing. A null FacebookInfo stays unset, whereas {} gives a set record with
    // empty strings.
    std::optional<UserAndroidDeviceInfo> AndroidDeviceInfo;
    std::string Created;
    std::optional<UserCustomIdInfo> CustomIdInfo;
    std::optional<UserFacebookInfo> FacebookInfo;
    std::optional<UserGoogleInfo> GoogleInfo;
    std::string PlayFabId;
    std::optional<UserPrivateAccountInfo> PrivateInfo;
    std::optional<UserTitleInfo> TitleInfo;
    std::string Username;
};
UMBRAK_WIRE_RECORD(UserAccountInfo, AndroidDeviceInfo, Created, CustomIdInfo, FacebookInfo, GoogleInfo, PlayFabId,
                   PrivateInfo, TitleInfo, Username)

struct UserDataRecord {
    std::string LastUpdated;
    std::string Permission;  // "Private" or "Public"
    // Only a JSON string is accepted; structured content has to arrive as text inside it, since a
    // raw object or number leaves this empty.
    std::string Value;
};
UMBRAK_WIRE_RECORD(UserDataRecord, LastUpdated, Permission, Value)

struct StatisticValue {
    std::string StatisticName;
    int32_t Value = 0;
    // Unsigned here but signed in StatisticModel, so comparing the two versions needs a deliberate
    // conversion.
    uint32_t Version = 0;
};
UMBRAK_WIRE_RECORD(StatisticValue, StatisticName, Value, Version)

struct ItemInstance {
    std::string Annotation;
    std::vector<std::string> BundleContents;
    std::string BundleParent;
    std::string CatalogVersion;
    // Values must be strings: {"level":3} keeps the key level but gives it an empty value.
    std::map<std::string, std::string> CustomData;
    std::string DisplayName;
    std::string Expiration;
    std::string ItemClass;
    std::string ItemId;
    std::string ItemInstanceId;
    std::string PurchaseDate;
    // Unset and 0 differ: 0 is written as a number, while unset leaves the member out.
    std::optional<int32_t> RemainingUses;
    std::string UnitCurrency;
    // Not optional, so it is always written, and a reply without a price reads as 0.
    uint32_t UnitPrice = 0;
    std::optional<int32_t> UsesIncrementedBy;
};
UMBRAK_WIRE_RECORD(ItemInstance, Annotation, BundleContents, BundleParent, CatalogVersion, CustomData, DisplayName,
                   Expiration, ItemClass, ItemId, ItemInstanceId, PurchaseDate, RemainingUses, UnitCurrency, UnitPrice,
                   UsesIncrementedBy)

struct VirtualCurrencyRechargeTime {
    // Both counts read as 0 when absent, and are written even at 0, while an empty RechargeTime is
    // dropped.
    int32_t RechargeMax = 0;
    std::string RechargeTime;
    int32_t SecondsToRecharge = 0;
};
UMBRAK_WIRE_RECORD(VirtualCurrencyRechargeTime, RechargeMax, RechargeTime, SecondsToRecharge)

}  // namespace InGameData
