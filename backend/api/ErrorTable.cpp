/*
 * Maps each error kind to the HTTP status, status text, name and numeric code that clients see.
 * The rows are written in a switch, which the first call copies into an array; later calls only
 * index that array. Error envelopes and cloud function logs both take their names and codes from
 * here, so changing a row changes what clients receive in both places.
 */
#include "backend/api/ErrorTable.h"

namespace Backend::Api {

namespace {

// Builds the row shape shared by most kinds. Callers pass string literals as name, which matters
// because the table keeps the rows until the program ends.
constexpr WireError BadRequest(std::string_view name, int code) { return {400, "BadRequest", name, code}; }

// A switch rather than an array so the compiler refuses a kind without a row.
WireError Lookup(ErrorKind kind) {
    // There is no default label on purpose: one would silence the compiler's warning about a kind
    // without a case. Codes follow no order and cannot be derived from the enum's position, so
    // each is written out.
    switch (kind) {
        case ErrorKind::InvalidParams: return BadRequest("InvalidParams", 1000);
        case ErrorKind::InvalidRequest: return BadRequest("InvalidRequest", 1071);
        // This row and others below spell out all four values because their status is not 400. The
        // HTTP status and the numeric code are independent: here 413 goes with 1068.
        case ErrorKind::BodyTooLarge: return {413, "PayloadTooLarge", "BodyTooLarge", 1068};
        case ErrorKind::InvalidAPIEndpoint: return {404, "NotFound", "InvalidAPIEndpoint", 1131};
        case ErrorKind::InvalidTitleId: return BadRequest("InvalidTitleId", 1004);
        case ErrorKind::NotImplemented: return {501, "NotImplemented", "NotImplemented", 1515};
        // Handle returns this kind when the limiter asks for a wait, and adds the seconds to the
        // reply itself; the row holds only the fixed part.
        case ErrorKind::APIClientRequestRateLimitExceeded:
            return {429, "TooManyRequests", "APIClientRequestRateLimitExceeded", 1199};
        case ErrorKind::ConcurrentEditError: return {409, "Conflict", "ConcurrentEditError", 1133};
        case ErrorKind::ServiceUnavailable: return {503, "ServiceUnavailable", "ServiceUnavailable", 1123};
        case ErrorKind::InternalServerError: return {500, "InternalServerError", "InternalServerError", 1110};

        // In this table 401 is kept for a missing or refused credential, and 403 for a caller who
        // may not do what was asked. Clients can act on the status before they look at the code.
        case ErrorKind::NotAuthenticated: return {401, "Unauthorized", "NotAuthenticated", 1074};
        case ErrorKind::InvalidSessionTicket: return {401, "Unauthorized", "InvalidSessionTicket", 1100};
        case ErrorKind::NotAuthorized: return {403, "Forbidden", "NotAuthorized", 1089};
        case ErrorKind::APINotEnabledForGameClientAccess:
            return {403, "Forbidden", "APINotEnabledForGameClientAccess", 1082};
        case ErrorKind::RequestViewConstraintParamsNotAllowed:
            return BadRequest("RequestViewConstraintParamsNotAllowed", 1303);

        // A missing account is a 400 and not a 404, which here means only an unknown operation. A
        // wrong password is also a 400, so it cannot be confused with the 401 of a bad session
        // ticket. A ban is the one 403 in this group.
        case ErrorKind::AccountNotFound: return BadRequest("AccountNotFound", 1001);
        case ErrorKind::AccountBanned: return {403, "Forbidden", "AccountBanned", 1002};
        case ErrorKind::InvalidUsernameOrPassword: return BadRequest("InvalidUsernameOrPassword", 1003);
        case ErrorKind::InvalidEmailAddress: return BadRequest("InvalidEmailAddress", 1005);
        case ErrorKind::EmailAddressNotAvailable: return BadRequest("EmailAddressNotAvailable", 1006);
        case ErrorKind::InvalidUsername: return BadRequest("InvalidUsername", 1007);
        case ErrorKind::InvalidPassword: return BadRequest("InvalidPassword", 1008);
        case ErrorKind::UsernameNotAvailable: return BadRequest("UsernameNotAvailable", 1009);
        case ErrorKind::NameNotAvailable: return BadRequest("NameNotAvailable", 1058);

        // Neighbouring kinds can have codes far apart, such as 1026 and 1270 for the two Google
        // rows, so a new row needs its own code and not the next number.
        case ErrorKind::AccountAlreadyLinked: return BadRequest("AccountAlreadyLinked", 1011);
        case ErrorKind::LinkedAccountAlreadyClaimed: return BadRequest("LinkedAccountAlreadyClaimed", 1012);
        case ErrorKind::AccountNotLinked: return BadRequest("AccountNotLinked", 1014);
        case ErrorKind::InvalidDeviceID: return BadRequest("InvalidDeviceID", 1060);
        case ErrorKind::InvalidFacebookToken: return BadRequest("InvalidFacebookToken", 1013);
        case ErrorKind::FacebookAPIError: return BadRequest("FacebookAPIError", 1143);
        case ErrorKind::InvalidGoogleToken: return BadRequest("InvalidGoogleToken", 1026);
        case ErrorKind::GoogleOAuthNotConfiguredForTitle: return BadRequest("GoogleOAuthNotConfiguredForTitle", 1270);
        case ErrorKind::GoogleOAuthError: return BadRequest("GoogleOAuthError", 1271);

        case ErrorKind::KeyLengthExceeded: return BadRequest("KeyLengthExceeded", 1145);
        case ErrorKind::DataLengthExceeded: return BadRequest("DataLengthExceeded", 1146);
        case ErrorKind::TooManyKeys: return BadRequest("TooManyKeys", 1147);
        case ErrorKind::DeleteKeyConflict: return BadRequest("DeleteKeyConflict", 1187);

        case ErrorKind::InvalidUserStatistics: return BadRequest("InvalidUserStatistics", 1073);
        case ErrorKind::StatisticNotFound: return BadRequest("StatisticNotFound", 1195);
        case ErrorKind::StatisticNameConflict: return BadRequest("StatisticNameConflict", 1196);
        case ErrorKind::StatisticVersionClosedForWrites: return BadRequest("StatisticVersionClosedForWrites", 1197);
        case ErrorKind::StatisticVersionInvalid: return BadRequest("StatisticVersionInvalid", 1198);
        case ErrorKind::StatisticValueAggregationOverflow:
            return BadRequest("StatisticValueAggregationOverflow", 1308);
        case ErrorKind::LeaderboardVersionNotAvailable: return BadRequest("LeaderboardVersionNotAvailable", 1277);
        case ErrorKind::InvalidStatisticName: return BadRequest("InvalidStatisticName", 1222);

        // ExecuteCloudScript writes these two names into the data of a successful reply without
        // using these rows. The rows apply when an operation returns one of the kinds as its own
        // error.
        case ErrorKind::CloudScriptNotFound: return BadRequest("CloudScriptNotFound", 1136);
        case ErrorKind::JavascriptException: return BadRequest("JavascriptException", 1099);

        // Every row from here to the end of the switch is a 400, so callers must tell these
        // failures apart by name or code. InsufficientFunds, for example, gives status 400,
        // "BadRequest" and code 1059.
        case ErrorKind::ItemNotFound: return BadRequest("ItemNotFound", 1047);
        case ErrorKind::ItemNotOwned: return BadRequest("ItemNotOwned", 1048);
        case ErrorKind::ItemNotAffordable: return BadRequest("ItemNotAffordable", 1050);
        case ErrorKind::InvalidVirtualCurrency: return BadRequest("InvalidVirtualCurrency", 1051);
        case ErrorKind::WrongVirtualCurrency: return BadRequest("WrongVirtualCurrency", 1052);
        case ErrorKind::WrongPrice: return BadRequest("WrongPrice", 1053);
        case ErrorKind::NonPositiveValue: return BadRequest("NonPositiveValue", 1054);
        case ErrorKind::InsufficientFunds: return BadRequest("InsufficientFunds", 1059);
        case ErrorKind::NoRemainingUses: return BadRequest("NoRemainingUses", 1062);
        case ErrorKind::InvalidItemId: return BadRequest("InvalidItemId", 1093);
        case ErrorKind::CatalogNotConfigured: return BadRequest("CatalogNotConfigured", 1218);
        case ErrorKind::StoreNotFound: return BadRequest("StoreNotFound", 1221);
        case ErrorKind::LimitedEditionItemUnavailable: return BadRequest("LimitedEditionItemUnavailable", 1267);
        case ErrorKind::VirtualCurrencyCodeExists: return BadRequest("VirtualCurrencyCodeExists", 1230);
        case ErrorKind::InvalidVirtualCurrencyCode: return BadRequest("InvalidVirtualCurrencyCode", 1236);
        case ErrorKind::VirtualCurrencyCountLimitExceeded:
            return BadRequest("VirtualCurrencyCountLimitExceeded", 1229);
        case ErrorKind::VirtualCurrencyMustBeWithinIntegerRange:
            return BadRequest("VirtualCurrencyMustBeWithinIntegerRange", 1405);
        case ErrorKind::InvalidReceipt: return BadRequest("InvalidReceipt", 1021);
        case ErrorKind::ReceiptAlreadyUsed: return BadRequest("ReceiptAlreadyUsed", 1022);
        case ErrorKind::ReceiptCancelled: return BadRequest("ReceiptCancelled", 1023);
        case ErrorKind::NoMatchingCatalogItemForReceipt: return BadRequest("NoMatchingCatalogItemForReceipt", 1178);
        case ErrorKind::OverLimit: return BadRequest("OverLimit", 1214);
    }
    // Reached only by a value that no case names. It repeats the InternalServerError row, so an
    // unlisted kind still yields a complete envelope.
    return {500, "InternalServerError", "InternalServerError", 1110};
}

struct Table {
    WireError rows[ErrorKindCount];
    Table() {
        // Each row sits at its kind's integer value, which is what lets ToWireError index
        // directly. This relies on the kinds being numbered from 0 up to ErrorKindCount - 1; a
        // kind numbered beyond that would get no row of its own.
        for (int i = 0; i < ErrorKindCount; ++i) rows[i] = Lookup(static_cast<ErrorKind>(i));
    }
};

}  // namespace

// The reference points into a table that lives until the program exits, so callers can keep it
// without copying.
const WireError& ToWireError(ErrorKind kind) {
    // Built on the first call; the language guarantees that threads arriving at the same time wait
    // for one construction. After that the table is only read, so no lock is needed.
    static const Table table;
    int index = static_cast<int>(kind);
    // An integer cast to ErrorKind can lie outside the array. A value of -1 or ErrorKindCount is
    // sent to the InternalServerError row, where indexing with it would read out of bounds.
    if (index < 0 || index >= ErrorKindCount) index = static_cast<int>(ErrorKind::InternalServerError);
    return table.rows[index];
}

}  // namespace Backend::Api
