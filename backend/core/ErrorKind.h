// ErrorKind: every way a backend operation can fail, named after the PlayFab error it becomes.
//
// The core reports failures with these kinds only; the api layer turns each into its HTTP status,
// PlayFab error name and number in one table (backend/api/ErrorTable.cpp). A new kind needs a row
// there (a test checks that every kind has one). Append new kinds at the end.
#pragma once

#include <string_view>

namespace Backend {

enum class ErrorKind {
    // Request and envelope
    InvalidParams,
    InvalidRequest,
    BodyTooLarge,
    InvalidAPIEndpoint,
    InvalidTitleId,
    NotImplemented,
    APIClientRequestRateLimitExceeded,
    ConcurrentEditError,
    ServiceUnavailable,
    InternalServerError,

    // Authentication and access
    NotAuthenticated,
    InvalidSessionTicket,
    NotAuthorized,
    APINotEnabledForGameClientAccess,
    RequestViewConstraintParamsNotAllowed,

    // Accounts and credentials
    AccountNotFound,
    AccountBanned,
    InvalidUsernameOrPassword,
    InvalidEmailAddress,
    EmailAddressNotAvailable,
    InvalidUsername,
    InvalidPassword,
    UsernameNotAvailable,
    NameNotAvailable,

    // Linking and identity providers
    AccountAlreadyLinked,
    LinkedAccountAlreadyClaimed,
    AccountNotLinked,
    InvalidDeviceID,
    InvalidFacebookToken,
    FacebookAPIError,
    InvalidGoogleToken,
    GoogleOAuthNotConfiguredForTitle,
    GoogleOAuthError,

    // Player and title data
    KeyLengthExceeded,
    DataLengthExceeded,
    TooManyKeys,
    DeleteKeyConflict,

    // Statistics and leaderboards
    InvalidUserStatistics,
    StatisticNotFound,
    StatisticNameConflict,
    StatisticVersionClosedForWrites,
    StatisticVersionInvalid,
    StatisticValueAggregationOverflow,
    LeaderboardVersionNotAvailable,
    InvalidStatisticName,

    // Cloud functions
    CloudScriptNotFound,
    JavascriptException,

    // Economy
    ItemNotFound,
    ItemNotOwned,
    ItemNotAffordable,
    InvalidVirtualCurrency,
    WrongVirtualCurrency,
    WrongPrice,
    NonPositiveValue,
    InsufficientFunds,
    NoRemainingUses,
    InvalidItemId,
    CatalogNotConfigured,
    StoreNotFound,
    LimitedEditionItemUnavailable,
    VirtualCurrencyCodeExists,
    InvalidVirtualCurrencyCode,
    VirtualCurrencyCountLimitExceeded,
    VirtualCurrencyMustBeWithinIntegerRange,
    InvalidReceipt,
    ReceiptAlreadyUsed,
    ReceiptCancelled,
    NoMatchingCatalogItemForReceipt,

    // Limits
    OverLimit,
};

// One past the last kind, for tables and tests that walk every kind.
inline constexpr int ErrorKindCount = static_cast<int>(ErrorKind::OverLimit) + 1;

}  // namespace Backend
