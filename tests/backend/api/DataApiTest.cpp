// Title data and user data semantics, through the entry point.
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Drives the user data and title data endpoints through their request paths and judges them by the
// replies alone. A test logs in a device to get a Player, whose ticket goes with its /Client
// calls, while Admin carries the /Admin and /Server ones. UserData and Update wrap the common read
// and write. The DataVersion numbers expected below count the updates accepted earlier in the same
// test, so adding or moving an update shifts them.
class DataApiTest : public BackendFixture {
protected:
    // Returns the data part of the reply, or a null json when the call failed. The failure is
    // recorded with EXPECT, so the test runs on: indexing the null gives more nulls, and the later
    // comparisons fail too instead of stopping the run. With the default empty request the reader
    // gets its own data.
    json UserData(const Player& reader, const json& request = json::object()) {
        Reply r = Call("/Client/GetUserData", request, reader.Ticket);
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Ok() ? r.Data() : json();
    }
    // Checks nothing itself, because many callers expect a refusal. A test whose later steps
    // depend on the write has to assert Ok() on the result.
    Reply Update(const Player& p, const json& request) { return Call("/Client/UpdateUserData", request, p.Ticket); }
};

// The version belongs to the player's whole data set, not to a key: the second update writes two
// keys and still moves it only from 1 to 2.
TEST_F(DataApiTest, EveryUpdateIncrementsTheVersionAndStampsTheRecords) {
    Player p = LoginDevice("dev-a");
    EXPECT_EQ(UserData(p)["DataVersion"], 0);
    EXPECT_EQ(Update(p, {{"Data", {{"a", "1"}}}}).Data()["DataVersion"], 1);
    // One minute separates the two writes of "a", so a LastUpdated of 10:01:00 can only come from
    // the second one.
    clock.Advance(Utility::TimeSpan(0, 0, 1, 0));
    EXPECT_EQ(Update(p, {{"Data", {{"a", "2"}, {"b", "x"}}}}).Data()["DataVersion"], 2);
    json data = UserData(p);
    EXPECT_EQ(data["DataVersion"], 2);
    EXPECT_EQ(data["Data"]["a"]["Value"], "2");
    EXPECT_EQ(data["Data"]["a"]["Permission"], "Private");
    EXPECT_EQ(data["Data"]["a"]["LastUpdated"], "2026-01-07T10:01:00.000Z");
    // A requested key that does not exist is left out of the answer without an error: two asked
    // for, one returned.
    EXPECT_EQ(UserData(p, {{"Keys", {"b", "missing"}}})["Data"].size(), 1u);
}

TEST_F(DataApiTest, KeysAreRemovedByNullOrKeysToRemove) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Update(p, {{"Data", {{"a", "1"}, {"b", "2"}, {"c", "3"}}}}).Ok());
    // Both ways of removal work in one request, and naming a key that was never stored is not an
    // error.
    ASSERT_TRUE(Update(p, {{"Data", {{"a", nullptr}}}, {"KeysToRemove", {"b", "never-there"}}}).Ok());
    json data = UserData(p)["Data"];
    EXPECT_FALSE(data.contains("a"));
    EXPECT_FALSE(data.contains("b"));
    EXPECT_EQ(data["c"]["Value"], "3");
    // Setting a key and removing it in the same request contradict each other, so the update is
    // refused. With null as the value, both parts ask for removal and the request goes through.
    EXPECT_EQ(Update(p, {{"Data", {{"c", "4"}}}, {"KeysToRemove", {"c"}}}).Error(), "DeleteKeyConflict");
    EXPECT_TRUE(Update(p, {{"Data", {{"c", nullptr}}}, {"KeysToRemove", {"c"}}}).Ok());
}

TEST_F(DataApiTest, KeysAreTrimmedAndMayNotStartWithBang) {
    Player p = LoginDevice("dev-a");
    // This is the one accepted update of the test; the version check at the end relies on it.
    ASSERT_TRUE(Update(p, {{"Data", {{" b ", "v"}}}}).Ok());
    EXPECT_EQ(UserData(p)["Data"]["b"]["Value"], "v");
    struct Case {
        const char* what;
        json request;
        std::string error;
    };
    // A key made only of spaces is refused instead of being stored under an empty name, and a "!"
    // at the start is refused for removal as well as for writing. Excess length has an error of
    // its own, apart from InvalidParams.
    const Case cases[] = {
        {"key starting with !", {{"Data", {{"!x", "v"}}}}, "InvalidParams"},
        {"blank key", {{"Data", {{"   ", "v"}}}}, "InvalidParams"},
        {"! in KeysToRemove", {{"KeysToRemove", {"!x"}}}, "InvalidParams"},
        {"non-string value", {{"Data", {{"k", 5}}}}, "InvalidParams"},
        {"unknown permission", {{"Data", {{"k", "v"}}}, {"Permission", "Secret"}}, "InvalidParams"},
        {"key too long", {{"Data", {{std::string(129, 'k'), "v"}}}}, "KeyLengthExceeded"},
    };
    for (const Case& c : cases) EXPECT_EQ(Update(p, c.request).Error(), c.error) << c.what;
    // The version is still 1, from the " b " update, so none of the refused requests was counted.
    EXPECT_EQ(UserData(p)["DataVersion"], 1) << "refused updates change nothing";
}

TEST_F(DataApiTest, LimitsAdmitTheDocumentedSizesAndRefuseOneMore) {
    Player p = LoginDevice("dev-a");
    json many = json::object();
    // Fills one update with exactly as many keys as the setting allows, so that a single further
    // key crosses the limit.
    for (int i = 0; i < settings.MaxUserDataKeysPerUpdate; ++i) many["k" + std::to_string(i)] = "v";
    EXPECT_TRUE(Update(p, {{"Data", many}}).Ok());
    json tooMany = many;
    // The extra key carries null, which is a removal: removals in Data use up the allowance just
    // as values do.
    tooMany["one-more"] = nullptr;
    EXPECT_EQ(Update(p, {{"Data", tooMany}}).Error(), "TooManyKeys");
    // KeysToRemove is added to the count as well, so a full Data plus one key to remove is one too
    // many.
    EXPECT_EQ(Update(p, {{"Data", many}, {"KeysToRemove", {"other"}}}).Error(), "TooManyKeys");

    std::string largest(settings.MaxUserDataValueBytes, 'x');
    EXPECT_TRUE(Update(p, {{"Data", {{"big", largest}}}}).Ok());
    EXPECT_EQ(Update(p, {{"Data", {{"big", largest + "x"}}}}).Error(), "DataLengthExceeded");
    // Reading the value back at full length shows that it was stored uncut and that the refused
    // longer one did not replace it.
    EXPECT_EQ(UserData(p, {{"Keys", {"big"}}})["Data"]["big"]["Value"].get<std::string>().size(), largest.size());
}

TEST_F(DataApiTest, OthersSeeOnlyPublicRecords) {
    Player owner = LoginDevice("dev-a");
    Player other = LoginDevice("dev-b");
    // Permission applies to the keys written by that request. The next update names none, so
    // "priv" gets the default, Private.
    ASSERT_TRUE(Update(owner, {{"Data", {{"pub", "1"}}}, {"Permission", "Public"}}).Ok());
    ASSERT_TRUE(Update(owner, {{"Data", {{"priv", "2"}}}}).Ok());
    json seen = UserData(other, {{"PlayFabId", owner.PlayFabId}});
    EXPECT_TRUE(seen["Data"].contains("pub"));
    EXPECT_EQ(seen["Data"]["pub"]["Permission"], "Public");
    EXPECT_FALSE(seen["Data"].contains("priv"));
    // The version counts the private update too, so another player sees 2 although only one record
    // is visible to them.
    EXPECT_EQ(seen["DataVersion"], 2);
    EXPECT_EQ(UserData(owner)["Data"].size(), 2u);
    EXPECT_EQ(Call("/Client/GetUserData", {{"PlayFabId", "FFFFFFFFFFFFFFFF"}}, other.Ticket).Error(), "AccountNotFound");

    // The server call names the player by id instead of a ticket and gets private records as well
    // as public ones.
    Reply server = Admin("/Server/GetUserData", {{"PlayFabId", owner.PlayFabId}});
    EXPECT_EQ(server.Data()["Data"].size(), 2u);
    EXPECT_EQ(server.Data()["PlayFabId"], owner.PlayFabId);
}

TEST_F(DataApiTest, IfChangedFromDataVersionSkipsUnchangedData) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Update(p, {{"Data", {{"a", "1"}}}}).Ok());
    ASSERT_TRUE(Update(p, {{"Data", {{"b", "2"}}}}).Ok());
    struct Case {
        uint32_t since;
        size_t keys;
    };
    // Two updates have brought the version to 2. Asking since 2 returns no keys; since 1 returns
    // both, not just "b", because the filter works on the data set as a whole; since 5, ahead of
    // the server, returns none. The current version is reported in each case.
    for (Case c : {Case{2, 0}, Case{1, 2}, Case{0, 2}, Case{5, 0}}) {
        json data = UserData(p, {{"IfChangedFromDataVersion", c.since}});
        EXPECT_EQ(data["Data"].size(), c.keys) << c.since;
        EXPECT_EQ(data["DataVersion"], 2) << c.since;
    }
}

TEST_F(DataApiTest, ReadOnlyAndInternalDataAreWrittenOnlyByTheServer) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Admin("/Server/UpdateUserReadOnlyData", {{"PlayFabId", p.PlayFabId}, {"Data", {{"ro", "1"}}}}).Ok());
    ASSERT_TRUE(Admin("/Server/UpdateUserInternalData", {{"PlayFabId", p.PlayFabId}, {"Data", {{"in", "1"}}}}).Ok());
    Reply ro = Call("/Client/GetUserReadOnlyData", json::object(), p.Ticket);
    EXPECT_EQ(ro.Data()["Data"]["ro"]["Value"], "1");
    // Two server writes came before this, yet the version is 1: read-only and internal data count
    // their updates separately. The empty result on the next line shows that ordinary user data is
    // separate as well.
    EXPECT_EQ(ro.Data()["DataVersion"], 1);
    EXPECT_TRUE(UserData(p)["Data"].empty());
    // Clients have no such operation at all, so the answer is an unknown endpoint and not a
    // permission error.
    EXPECT_EQ(Call("/Client/UpdateUserReadOnlyData", {{"Data", {{"ro", "2"}}}}, p.Ticket).Error(), "InvalidAPIEndpoint");
    EXPECT_EQ(Admin("/Server/GetUserInternalData", {{"PlayFabId", p.PlayFabId}}).Data()["Data"]["in"]["Value"], "1");
    EXPECT_EQ(Admin("/Server/UpdateUserData", {{"PlayFabId", "0000000000000000"}, {"Data", {{"a", "1"}}}}).Error(),
              "AccountNotFound");
}

TEST_F(DataApiTest, TitleDataKeysAreSetAndDeletedOneAtATime) {
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Admin("/Admin/SetTitleData", {{"Key", "k"}, {"Value", "v1"}}).Ok());
    ASSERT_TRUE(Admin("/Admin/SetTitleData", {{"Key", " other "}, {"Value", "v2"}}).Ok());
    ASSERT_TRUE(Admin("/Admin/SetTitleInternalData", {{"Key", "secret"}, {"Value", "s"}}).Ok());
    json all = Call("/Client/GetTitleData", json::object(), p.Ticket).Data()["Data"];
    // The key " other " was stored trimmed, and the internal "secret" stays out of the client's
    // view. The parentheses around the json value are needed because the preprocessor would
    // otherwise split the braced list at its commas.
    EXPECT_EQ(all, (json{{"k", "v1"}, {"other", "v2"}}));
    // A null value deletes the key. Leaving out Key, as in the last check, is an error.
    ASSERT_TRUE(Admin("/Admin/SetTitleData", {{"Key", "k"}, {"Value", nullptr}}).Ok());
    EXPECT_EQ(Call("/Client/GetTitleData", json::object(), p.Ticket).Data()["Data"], (json{{"other", "v2"}}));
    EXPECT_EQ(Call("/Client/GetTitleData", {{"Keys", {"other", "gone"}}}, p.Ticket).Data()["Data"].size(), 1u);
    EXPECT_EQ(Admin("/Admin/GetTitleInternalData", json::object()).Data()["Data"]["secret"], "s");
    EXPECT_EQ(Admin("/Admin/SetTitleData", {{"Key", "!bad"}, {"Value", "x"}}).Error(), "InvalidParams");
    EXPECT_EQ(Admin("/Admin/SetTitleData", {{"Value", "x"}}).Error(), "InvalidParams");
}

TEST_F(DataApiTest, TitleDataHashChangesExactlyWhenPublicTitleDataChanges) {
    Player p = LoginDevice("dev-a");
    // Fetches the hash through a cloud function call. It uses EXPECT because ASSERT needs a
    // function returning void, and this lambda returns the hash.
    auto hash = [&] {
        Reply r = Cloud(p, "GetCurrentTitleDataHash");
        EXPECT_TRUE(r.Ok()) << r.Body.dump();
        return r.Data()["FunctionResult"]["Hash"].get<std::string>();
    };
    std::string empty = hash();
    struct Step {
        const char* what;
        std::string path;
        json body;
        bool changes;
    };
    // The steps build on each other and must stay in this order: "same value again" only means
    // something after "new key", and the last one needs "a" to hold "1". A key with an empty value
    // still has to change the hash, while deleting a missing key must not.
    const Step steps[] = {
        {"new key", "/Admin/SetTitleData", {{"Key", "a"}, {"Value", "1"}}, true},
        {"same value again", "/Admin/SetTitleData", {{"Key", "a"}, {"Value", "1"}}, false},
        {"internal data", "/Admin/SetTitleInternalData", {{"Key", "a"}, {"Value", "2"}}, false},
        {"new key with an empty value", "/Admin/SetTitleData", {{"Key", "a1"}, {"Value", ""}}, true},
        {"delete a missing key", "/Admin/SetTitleData", {{"Key", "zz"}, {"Value", nullptr}}, false},
        {"changed value", "/Admin/SetTitleData", {{"Key", "a"}, {"Value", "2"}}, true},
    };
    std::string before = empty;
    for (const Step& s : steps) {
        ASSERT_TRUE(Admin(s.path, s.body).Ok()) << s.what;
        std::string after = hash();
        EXPECT_EQ(after != before, s.changes) << s.what;
        // Each step is compared with the state just before it, not with the empty start.
        before = after;
    }
    // Back to the original content: back to the original fingerprint.
    ASSERT_TRUE(Admin("/Admin/SetTitleData", {{"Key", "a"}, {"Value", nullptr}}).Ok());
    // Internal data still holds an "a" at this point, so matching the first hash also shows that
    // internal keys do not enter it.
    ASSERT_TRUE(Admin("/Admin/SetTitleData", {{"Key", "a1"}, {"Value", nullptr}}).Ok());
    EXPECT_EQ(hash(), empty);
}

}  // namespace
}  // namespace Backend::Testing
