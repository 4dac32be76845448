// Player statistics, leaderboards, and the Admin statistic definitions.
#include "backend/api/AccountWire.h"
#include "backend/api/Operations.h"
#include "backend/api/RequestReader.h"
#include "backend/api/Router.h"
#include "backend/api/WireTime.h"
#include "backend/core/AccountService.h"
#include "backend/core/BackendServices.h"
#include "backend/core/BackendSettings.h"
#include "backend/core/StatisticService.h"

namespace Backend::Api {

namespace {

using Json = nlohmann::json;

// Turns the Statistics member into update requests. Failures go into the caller's reader, and the
// closing Ok check also picks up whatever the caller read before, so the Server route can read
// PlayFabId first and test just this result.
Result<std::vector<StatisticUpdateRequest>> ReadUpdates(RequestReader& in) {
    std::vector<StatisticUpdateRequest> updates;
    const Json* list = in.Raw("Statistics");
    if (!list) {
        in.Fail("Statistics", "is required");
    } else if (!list->is_array()) {
        in.Fail("Statistics", "must be an array");
    } else {
        for (const Json& item : *list) {
            RequestReader entry(item);
            StatisticUpdateRequest update;
            // RequiredString is asked only of an object; for any other entry the name stays empty
            // and the test below refuses the whole request.
            update.Name = item.is_object() ? entry.RequiredString("StatisticName") : std::string();
            std::optional<int32_t> value = entry.Int32("Value");
            update.Value = value.value_or(0);
            // Version is optional here: an absent one stays nullopt and goes to the service as
            // such, unlike in StatisticNameVersions below, where an entry without one is refused.
            update.Version = entry.UInt32("Version");
            if (!item.is_object() || !entry.Ok()) {
                // The entry's own error is replaced by one that names the outer field, since the
                // entry reader knows nothing of the list it sits in.
                in.Fail("Statistics", "each entry needs a StatisticName text and a 32-bit integer Value");
                // The first bad entry ends the reading. Updates gathered so far are never
                // returned, because the Ok check turns the call into an error, so a request is
                // passed on whole or not at all.
                break;
            }
            updates.push_back(std::move(update));
        }
    }
    if (!in.Ok()) return in.Error();
    return updates;
}

// Starts from an explicit array so that a player without statistics gets [] on the wire rather
// than null.
Json StatisticsJson(const std::vector<PlayerStatistic>& statistics) {
    Json list = Json::array();
    for (const PlayerStatistic& s : statistics)
        list.push_back({{"StatisticName", s.Name}, {"Value", s.Value}, {"Version", s.Version}});
    return list;
}

// Reads both filters, then asks the service for one player's statistics. The player comes from the
// caller: the session on the Client route, the request body on the Server route. As in
// ReadUpdates, errors the caller left in the reader surface here before the service is asked.
Result<std::vector<PlayerStatistic>> ReadAndGetStatistics(StatisticService& statistics, RequestReader& in,
                                                          const std::string& playFabId) {
    // Absent names stay nullopt, which the service can tell apart from an empty list.
    std::optional<std::vector<std::string>> names = in.StringArray("StatisticNames");
    std::vector<StatisticNameVersion> nameVersions;
    // An absent list leaves nameVersions empty and is no error; both filters are handed on
    // together, and neither rules out the other here.
    if (const Json* list = in.Raw("StatisticNameVersions")) {
        if (!list->is_array()) in.Fail("StatisticNameVersions", "must be an array");
        else
            for (const Json& item : *list) {
                RequestReader entry(item);
                std::string name = item.is_object() ? entry.RequiredString("StatisticName") : std::string();
                std::optional<uint32_t> version = entry.UInt32("Version");
                // The version must be tested by itself, because an absent one does not have to
                // count as a reader error, and it is dereferenced below.
                if (!item.is_object() || !entry.Ok() || !version) {
                    in.Fail("StatisticNameVersions", "each entry needs a StatisticName and a Version");
                    break;
                }
                nameVersions.push_back({name, *version});
            }
    }
    if (!in.Ok()) return in.Error();
    return statistics.GetPlayerStatistics(playFabId, names, nameVersions);
}

// The part of the request that both board operations share. Constraints is a borrowed pointer, so
// the JSON it points into has to outlive the query; the handlers use it only while they run.
struct LeaderboardQuery {
    std::string Name;
    int Count = StatisticService::DefaultLeaderboardRows;
    std::optional<uint32_t> Version;
    // Null when the request asks for no profile; LeaderboardReply then leaves Profile out of the
    // rows.
    const Json* Constraints = nullptr;
};

// Fills the query without checking the reader, so a query may hold defaults in place of bad
// members. The handlers read their own extra members next and must test in.Ok() before using any
// of it.
LeaderboardQuery ReadQuery(RequestReader& in) {
    LeaderboardQuery q;
    q.Name = in.RequiredString("StatisticName");
    q.Count = in.Int32("MaxResultsCount").value_or(StatisticService::DefaultLeaderboardRows);
    if (const Json* version = in.Raw("Version")) {
        // The version is an i32 on the wire; negative ones cannot exist.
        std::optional<int32_t> v = in.Int32("Version");
        // The sign is tested before the cast: -1 would otherwise turn into version 4294967295. An
        // absent Version stays nullopt, which differs from asking for version 0.
        if (v && *v < 0) in.Fail("Version", "must not be negative");
        else if (v) q.Version = static_cast<uint32_t>(*v);
        (void)version;
    }
    q.Constraints = in.Object("ProfileConstraints");
    return q;
}

// Turns a page from either board lookup into the reply. It takes the whole Result, so the handlers
// can pass a failed lookup straight in and get its error back. An empty caller stands for the
// server, otherwise it is the id of the player who asks.
Result<Json> LeaderboardReply(BackendServices& services, const Result<LeaderboardPage>& page, const Json* constraints,
                              const std::string& caller) {
    if (!page) return page.Error();
    Json rows = Json::array();
    std::optional<ProfileConstraints> profile;
    if (constraints) profile = ReadProfileConstraints(constraints);
    for (const Storage::LeaderboardRow& row : page.Value().Rows) {
        Json entry = {{"PlayFabId", row.PlayFabId}, {"StatValue", row.Value}, {"Position", row.Position}};
        // A player without a display name gets no DisplayName member at all, rather than an empty
        // text.
        if (!row.DisplayName.empty()) entry["DisplayName"] = row.DisplayName;
        if (profile) {
            // The view is built from the row itself, so a board needs no account lookup per
            // player. It holds just the id and the display name.
            AccountView view;
            view.Account.PlayFabId = row.PlayFabId;
            view.Account.DisplayName = row.DisplayName;
            // Only the display name flag is carried over from the request, since the row has no
            // data for other profile parts. A request that also asks for, say, a creation date
            // gets a profile without it.
            ProfileConstraints shown;
            shown.ShowDisplayName = profile->ShowDisplayName;
            Result<Json> model = PlayerProfileJson(view, shown, caller.empty() || caller == row.PlayFabId,
                                                   services.Settings);
            // A profile that can't be built costs the row its Profile member, not the caller the
            // whole board.
            if (model) entry["Profile"] = model.Value();
        }
        rows.push_back(std::move(entry));
    }
    Json data = {{"Leaderboard", rows}, {"Version", page.Value().Version}};
    // NextReset is left out when the page has none, so clients must treat it as optional.
    if (page.Value().NextReset) data["NextReset"] = FormatWireTime(*page.Value().NextReset);
    return data;
}

// The one wire shape of a definition, shared by the create, update and list replies. The enums go
// out as text through Storage::ToString.
Json DefinitionJson(const Storage::StatisticDefinitionRecord& d) {
    return {{"StatisticName", d.Name},
            {"CurrentVersion", d.CurrentVersion},
            {"AggregationMethod", Storage::ToString(d.Aggregation)},
            {"VersionChangeInterval", Storage::ToString(d.ResetInterval)}};
}

// Reads an optional enum given as text. The result is nullopt both for an absent member and for an
// unknown text, but the latter also fails the reader, so callers must test in.Ok() before they
// treat nullopt as "not given". T is named at the call because it can't be deduced from parse.
template <typename T, typename Parse>
std::optional<T> ReadEnum(RequestReader& in, const char* field, Parse parse, const char* allowed) {
    std::optional<std::string> text = in.String(field);
    if (!text) return std::nullopt;
    std::optional<T> value = parse(*text);
    if (!value) in.Fail(field, std::string("must be one of ") + allowed);
    return value;
}

// The members of a definition upload; absent ones stay nullopt.
struct DefinitionFields {
    std::string Name;
    std::optional<Storage::StatisticAggregation> Aggregation;
    std::optional<Storage::StatisticResetInterval> Interval;
};

// Leaves absent members unset instead of filling in defaults, because create and update treat them
// differently. The reader is not checked here; both handlers do that before they touch the
// service.
DefinitionFields ReadDefinition(RequestReader& in) {
    DefinitionFields d;
    d.Name = in.RequiredString("StatisticName");
    d.Aggregation = ReadEnum<Storage::StatisticAggregation>(in, "AggregationMethod", Storage::ParseStatisticAggregation,
                                                            "Last, Min, Max, Sum");
    d.Interval = ReadEnum<Storage::StatisticResetInterval>(in, "VersionChangeInterval",
                                                           Storage::ParseStatisticResetInterval,
                                                           "Never, Hour, Day, Week, Month");
    return d;
}

// The Client and Server boards are read the same way. A player asks as themselves (around
// themselves unless they name someone, and sees their own profile parts); the server names the
// player and sees only public parts.
void RegisterLeaderboardReads(Router& router, BackendServices& services) {
    struct Reader {
        ApiFamily Family;
        AuthRequirement Auth;
        const char* AroundOperation;
        bool Trusted;
    };
    // The rows differ in family, credentials and operation name; the handler bodies are shared and
    // branch on Trusted.
    const Reader readers[] = {
        {ApiFamily::Client, AuthRequirement::Player, "GetLeaderboardAroundPlayer", false},
        {ApiFamily::Server, AuthRequirement::SecretKey, "GetLeaderboardAroundUser", true},
    };
    for (const Reader& reader : readers) {
        // Copied to a local so the lambdas can capture it by value. The table is gone once this
        // function returns, while the handlers run later. services is captured by reference and
        // must outlive the router's handlers.
        const bool trusted = reader.Trusted;
        router.Add(reader.Family, "GetLeaderboard", reader.Auth, [&services, trusted](OperationContext& ctx) -> Result<Json> {
            RequestReader in(ctx.Body);
            LeaderboardQuery q = ReadQuery(in);
            std::optional<int32_t> start = in.Int32("StartPosition");
            if (!in.Ok()) return in.Error();
            // A missing StartPosition starts the board at 0.
            auto page = services.Statistics.GetLeaderboard(q.Name, start.value_or(0), q.Count, q.Version);
            return LeaderboardReply(services, page, q.Constraints, trusted ? std::string() : ctx.PlayFabId);
        });
        router.Add(reader.Family, reader.AroundOperation, reader.Auth,
                   [&services, trusted](OperationContext& ctx) -> Result<Json> {
                       RequestReader in(ctx.Body);
                       LeaderboardQuery q = ReadQuery(in);
                       // The server has to name a player, while for a player the name is optional.
                       std::string target = trusted ? in.RequiredString("PlayFabId") : in.String("PlayFabId").value_or("");
                       if (!in.Ok()) return in.Error();
                       // A player who sends no PlayFabId, or an empty one, gets the board around
                       // themselves. This comes after the Ok check, so a rejected request never
                       // falls back on the session's player.
                       if (target.empty()) target = ctx.PlayFabId;
                       auto page = services.Statistics.GetLeaderboardAroundPlayer(q.Name, target, q.Count, q.Version);
                       // The caller stays the session's player even when the board is centred on
                       // someone else, so own-profile treatment follows who asks and not who is
                       // looked at.
                       return LeaderboardReply(services, page, q.Constraints, trusted ? std::string() : ctx.PlayFabId);
                   });
    }
}

}  // namespace

// Adds the Client, Server and Admin statistic routes. Client handlers take the player from the
// session, Server ones from the body, and the Admin ones work on definitions and need no player.
void RegisterStatisticOperations(Router& router, BackendServices& services) {
    auto player = AuthRequirement::Player;
    auto secret = AuthRequirement::SecretKey;
    // The lambdas capture this reference by reference, which binds them to services.Statistics
    // itself and not to the local name. They stay valid after this function returns, for as long
    // as services lives.
    StatisticService& statistics = services.Statistics;

    router.Add(ApiFamily::Client, "UpdatePlayerStatistics", player, [&statistics](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        auto updates = ReadUpdates(in);
        if (!updates) return updates.Error();
        // The player comes from the session and not from the body, so a client writes only its own
        // statistics. The final true marks the Client route; the Server route passes false.
        Status done = statistics.UpdatePlayerStatistics(ctx.PlayFabId, updates.Value(), true);
        if (!done) return done.Error();
        return Json::object();
    });
    router.Add(ApiFamily::Client, "GetPlayerStatistics", player, [&statistics](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        auto list = ReadAndGetStatistics(statistics, in, ctx.PlayFabId);
        if (!list) return list.Error();
        return Json{{"Statistics", StatisticsJson(list.Value())}};
    });
    router.Add(ApiFamily::Server, "UpdatePlayerStatistics", secret, [&statistics](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        // A missing PlayFabId is not tested here: ReadUpdates shares the reader and returns that
        // error before the service is called.
        std::string target = in.RequiredString("PlayFabId");
        auto updates = ReadUpdates(in);
        if (!updates) return updates.Error();
        Status done = statistics.UpdatePlayerStatistics(target, updates.Value(), false);
        if (!done) return done.Error();
        return Json::object();
    });
    router.Add(ApiFamily::Server, "GetPlayerStatistics", secret, [&statistics](OperationContext& ctx) -> Result<Json> {
        RequestReader in(ctx.Body);
        std::string target = in.RequiredString("PlayFabId");
        // The same reader carries a missing PlayFabId into this call, which returns the error
        // before it looks anything up.
        auto list = ReadAndGetStatistics(statistics, in, target);
        if (!list) return list.Error();
        return Json{{"PlayFabId", target}, {"Statistics", StatisticsJson(list.Value())}};
    });
    RegisterLeaderboardReads(router, services);

    router.Add(ApiFamily::Admin, "CreatePlayerStatisticDefinition", secret,
               [&statistics](OperationContext& ctx) -> Result<Json> {
                   RequestReader in(ctx.Body);
                   auto [name, aggregation, interval] = ReadDefinition(in);
                   if (!in.Ok()) return in.Error();
                   // Only creation fills in defaults: a definition sent with just a name keeps the
                   // last value and never resets.
                   auto created = statistics.CreateDefinition(name, aggregation.value_or(Storage::StatisticAggregation::Last),
                                                              interval.value_or(Storage::StatisticResetInterval::Never));
                   if (!created) return created.Error();
                   return Json{{"Statistic", DefinitionJson(created.Value())}};
               });
    router.Add(ApiFamily::Admin, "UpdatePlayerStatisticDefinition", secret,
               [&statistics](OperationContext& ctx) -> Result<Json> {
                   RequestReader in(ctx.Body);
                   auto [name, aggregation, interval] = ReadDefinition(in);
                   if (!in.Ok()) return in.Error();
                   // The optionals go on as they are, so the service can tell a member that was
                   // not sent from one set to its default. Filling in Last or Never here would
                   // make every partial update overwrite the other setting.
                   auto updated = statistics.UpdateDefinition(name, aggregation, interval);
                   if (!updated) return updated.Error();
                   return Json{{"Statistic", DefinitionJson(updated.Value())}};
               });
    router.Add(ApiFamily::Admin, "GetPlayerStatisticDefinitions", secret,
               [&statistics](OperationContext&) -> Result<Json> {
                   auto list = statistics.ListDefinitions();
                   if (!list) return list.Error();
                   Json out = Json::array();
                   // Starts from an array above, so having no definitions answers with [] and not
                   // null.
                   for (const auto& d : list.Value()) out.push_back(DefinitionJson(d));
                   return Json{{"Statistics", out}};
               });
    router.Add(ApiFamily::Admin, "IncrementPlayerStatisticVersion", secret,
               [&statistics](OperationContext& ctx) -> Result<Json> {
                   RequestReader in(ctx.Body);
                   std::string name = in.RequiredString("StatisticName");
                   if (!in.Ok()) return in.Error();
                   auto incremented = statistics.IncrementVersion(name);
                   if (!incremented) return incremented.Error();
                   // The reply describes the definition after the increment, so Version is the new
                   // current version and ActivationTime is when that one started.
                   const auto& d = incremented.Value();
                   return Json{{"StatisticVersion",
                                {{"StatisticName", d.Name},
                                 {"Version", d.CurrentVersion},
                                 {"ActivationTime", FormatWireTime(d.VersionStarted)},
                                 {"Status", "Active"}}}};
               });
}

}  // namespace Backend::Api
