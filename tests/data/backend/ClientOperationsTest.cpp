// Every operation of the client against the embedded backend, in the flows the game runs:
// account and linked identities (with tokens from the development sign-in), the economy on the
// real content, statistics and leaderboards. Catches records whose names or shapes do not
// match what the backend really sends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "data/backend/BackendClient.h"
#include "data/backend/EmbeddedTransport.h"
#include "platform/DevelopmentIdentityProvider.h"
#include "tests/data/backend/ClientTestSupport.h"

namespace InGameData {
namespace {

using Testing::Outcome;
using Testing::Pump;

// Sends typed requests through the real client to a backend embedded in the process, with its data
// in a temporary directory made for each test. Answers arrive as callbacks on the main-thread
// queue: Call sends one request and drains that queue until it is answered, and Expect also
// requires success and unwraps the result. Requests act for the player who logged in last, so the
// order of logins decides whose account, inventory or scores a call touches. ForgetAllCredentials
// comes before a login that must stand on its own.
constexpr const char* IdentityKey = "client-test-identity-key";

class ClientOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmbeddedBackendOptions options;
        options.DataDir = dir.Path() / "data";
        options.Settings.RateLimitPerMinute = 0;
        // Must be the key that Token signs with, or the backend would refuse the minted tokens.
        options.Settings.DevelopmentIdentityKey = IdentityKey;
        // The low hashing costs keep setting and checking a password quick here; they are not
        // values for real accounts.
        options.Settings.PasswordHashOpsLimit = 1;
        options.Settings.PasswordHashMemLimit = 8192;
        client = std::make_unique<BackendClient>(std::make_unique<EmbeddedTransport>(options), queue);
    }

    // Result and Request are deduced from the member pointer, so a request that does not belong to
    // the method fails to compile. The callbacks write into the local outcome through its address,
    // so the function must not return before the answer has come; Pump sees to that.
    template <typename Result, typename Request>
    Outcome<Result> Call(void (IBackendClient::*method)(const Request&, SuccessCallback<Result>, ErrorCallback),
                         const Request& request) {
        Outcome<Result> outcome;
        (client.get()->*method)(request, outcome.OnSuccess(), outcome.OnError());
        EXPECT_TRUE(Pump(queue, outcome));
        // Pump stops after the drain in which the first callback ran, so a count of 2 means that
        // the same drain delivered another one.
        EXPECT_EQ(outcome.Calls, 1);
        return outcome;
    }

    // For calls that must succeed. On an error it records a failure with the backend's name and
    // message and returns an empty Result, so the test runs on; callers therefore assert on
    // optionals and lists before they reach into them.
    template <typename Result, typename Request>
    Result Expect(void (IBackendClient::*method)(const Request&, SuccessCallback<Result>, ErrorCallback),
                  const Request& request) {
        Outcome<Result> outcome = Call(method, request);
        EXPECT_TRUE(outcome.Value) << (outcome.Error ? outcome.Error->ErrorName + ": " + outcome.Error->ErrorMessage
                                                     : std::string());
        return outcome.Value.value_or(Result{});
    }

    // The account is created on the first use of a device id; later logins with the same or a
    // linked id reach the existing player.
    LoginResult LoginDevice(const std::string& device) {
        LoginWithAndroidDeviceIDRequest request;
        request.AndroidDeviceId = device;
        request.CreateAccount = true;
        return Expect(&IBackendClient::LoginWithAndroidDeviceID, request);
    }

    // The identity depends on kind and user alone, so a token minted again for "fb-1" stands for
    // the same person as the earlier one. The time passed is 600 seconds, ten minutes, ahead of
    // the system clock.
    static std::string Token(Platform::IdentityProviderKind kind, const std::string& user) {
        int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
        return Platform::DevelopmentIdentityProvider::MintToken(kind, {user, "Lilith", user + "@example.org"},
                                                                IdentityKey, now + 600);
    }

    // Members are destroyed in reverse order, so the client goes first, while the queue and the
    // data directory it was built with still exist.
    Testing::TempDirectory dir;
    Engine::MainThreadQueue queue;
    std::unique_ptr<BackendClient> client;
};

TEST_F(ClientOperationsTest, AccountCredentialsNamesAndLinkedIdentities) {
    std::string playFabId = LoginDevice("device-1").PlayFabId;

    AddUsernamePasswordRequest credentials{"lilith@example.org", "correct-horse", "lilith"};
    EXPECT_EQ(Expect(&IBackendClient::AddUsernamePassword, credentials).Username, "lilith");
    EXPECT_EQ(Expect(&IBackendClient::UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest{"Lilith"})
                  .DisplayName,
              "Lilith");
    GetAccountInfoResult info = Expect(&IBackendClient::GetAccountInfo, GetAccountInfoRequest{});
    ASSERT_TRUE(info.AccountInfo);
    EXPECT_EQ(info.AccountInfo->PlayFabId, playFabId);
    EXPECT_EQ(info.AccountInfo->Username, "lilith");
    ASSERT_TRUE(info.AccountInfo->TitleInfo);
    EXPECT_EQ(info.AccountInfo->TitleInfo->DisplayName, "Lilith");
    ASSERT_TRUE(info.AccountInfo->AndroidDeviceInfo);
    EXPECT_EQ(info.AccountInfo->AndroidDeviceInfo->AndroidDeviceId, "device-1");
    GetPlayerProfileRequest profileRequest;
    // The constraints are optional and have to be given a value before a flag in them can be set.
    profileRequest.ProfileConstraints = PlayerProfileViewConstraints{};
    profileRequest.ProfileConstraints->ShowDisplayName = true;
    GetPlayerProfileResult profile = Expect(&IBackendClient::GetPlayerProfile, profileRequest);
    ASSERT_TRUE(profile.PlayerProfile);
    EXPECT_EQ(profile.PlayerProfile->DisplayName, "Lilith");
    EXPECT_EQ(profile.PlayerProfile->PlayerId, playFabId);

    // The links attach to the player logged in by "device-1", whose id was kept above for the
    // comparisons.
    LinkFacebookAccountRequest facebook;
    facebook.AccessToken = Token(Platform::IdentityProviderKind::Facebook, "fb-1");
    Expect(&IBackendClient::LinkFacebookAccount, facebook);
    LinkGoogleAccountRequest google;
    google.ServerAuthCode = Token(Platform::IdentityProviderKind::Google, "g-1");
    Expect(&IBackendClient::LinkGoogleAccount, google);
    LinkAndroidDeviceIDRequest secondDevice;
    secondDevice.AndroidDeviceId = "device-2";
    Expect(&IBackendClient::LinkAndroidDeviceID, secondDevice);

    // Every credential now reaches the same player.
    client->ForgetAllCredentials();
    LoginWithPlayFabRequest byPassword;
    byPassword.Username = "lilith";
    byPassword.Password = "correct-horse";
    EXPECT_EQ(Expect(&IBackendClient::LoginWithPlayFab, byPassword).PlayFabId, playFabId);
    LoginWithFacebookRequest byFacebook;
    byFacebook.AccessToken = Token(Platform::IdentityProviderKind::Facebook, "fb-1");
    EXPECT_EQ(Expect(&IBackendClient::LoginWithFacebook, byFacebook).PlayFabId, playFabId);
    LoginWithGoogleAccountRequest byGoogle;
    byGoogle.ServerAuthCode = Token(Platform::IdentityProviderKind::Google, "g-1");
    EXPECT_EQ(Expect(&IBackendClient::LoginWithGoogleAccount, byGoogle).PlayFabId, playFabId);
    // LoginDevice creates an account for an unknown device, so a missing link would show up here
    // as a different player id, not as an error.
    EXPECT_EQ(LoginDevice("device-2").PlayFabId, playFabId);

    // These act on the player just reached through "device-2"; the session outlives the removal of
    // the link it was opened with.
    Expect(&IBackendClient::UnlinkFacebookAccount, UnlinkFacebookAccountRequest{});
    Expect(&IBackendClient::UnlinkGoogleAccount, UnlinkGoogleAccountRequest{});
    Expect(&IBackendClient::UnlinkAndroidDeviceID, UnlinkAndroidDeviceIDRequest{"device-2"});
    // No custom id was ever linked, so an error is the right answer, and Call is used because
    // Expect would report it as a failure.
    auto notLinked = Call(&IBackendClient::UnlinkCustomID, UnlinkCustomIDRequest{});
    EXPECT_TRUE(notLinked.Error);

    client->ForgetAllCredentials();
    // Without this the backend could answer the unlinked identity with a new account instead of
    // AccountNotFound.
    byFacebook.CreateAccount = false;
    auto gone = Call(&IBackendClient::LoginWithFacebook, byFacebook);
    ASSERT_TRUE(gone.Error);
    EXPECT_EQ(gone.Error->ErrorName, "AccountNotFound");
    EXPECT_EQ(gone.Error->Error, 1001);
    LoginWithFacebookRequest forged;
    // This text was not made by MintToken; a bad token has to give a different error from a good
    // token without an account.
    forged.AccessToken = "dev1.forged.token";
    auto refused = Call(&IBackendClient::LoginWithFacebook, forged);
    ASSERT_TRUE(refused.Error);
    EXPECT_EQ(refused.Error->ErrorName, "InvalidFacebookToken");

    // Anonymous: answered with exactly one callback whatever the server's mail setup.
    Call(&IBackendClient::SendAccountRecoveryEmail, SendAccountRecoveryEmailRequest{"lilith@example.org", "", ""});
}

TEST_F(ClientOperationsTest, CatalogStoreInventoryAndAPurchaseOnTheDefaultContent) {
    LoginDevice("device-1");
    GetCatalogItemsResult catalog = Expect(&IBackendClient::GetCatalogItems, GetCatalogItemsRequest{});
    ASSERT_FALSE(catalog.Catalog.empty());
    GetStoreItemsResult store = Expect(&IBackendClient::GetStoreItems, GetStoreItemsRequest{"", "MainStore"});
    EXPECT_EQ(store.StoreId, "MainStore");
    // Points into store.Store, so it is valid only while store lives and its list is unchanged.
    const StoreItem* chest = nullptr;
    for (const StoreItem& item : store.Store)
        if (item.ItemId == "dailychest_0_0") chest = &item;
    ASSERT_TRUE(chest);
    // Checked first because the at() further down throws when the currency is missing.
    ASSERT_TRUE(chest->VirtualCurrencyPrices.count("DR"));
    // A store entry carries only an item id and prices here, so the same id must also be found in
    // the catalog.
    bool inCatalog = false;
    for (const CatalogItem& item : catalog.Catalog) inCatalog = inCatalog || item.ItemId == "dailychest_0_0";
    EXPECT_TRUE(inCatalog);

    GetUserInventoryResult before = Expect(&IBackendClient::GetUserInventory, GetUserInventoryRequest{});
    EXPECT_EQ(before.VirtualCurrency.at("GO"), 350);
    EXPECT_EQ(before.VirtualCurrency.at("DR"), 1);
    EXPECT_TRUE(before.VirtualCurrencyRechargeTimes.count("MA"));

    PurchaseItemRequest purchase;
    purchase.ItemId = "dailychest_0_0";
    purchase.StoreId = "MainStore";
    purchase.VirtualCurrency = "DR";
    // The price comes from the store's own answer, so the request agrees with the content; the
    // cast narrows it to the request's 32-bit field.
    purchase.Price = static_cast<int32_t>(chest->VirtualCurrencyPrices.at("DR"));
    PurchaseItemResult bought = Expect(&IBackendClient::PurchaseItem, purchase);
    ASSERT_FALSE(bought.Items.empty());
    EXPECT_FALSE(bought.Items[0].ItemInstanceId.empty());
    GetUserInventoryResult after = Expect(&IBackendClient::GetUserInventory, GetUserInventoryRequest{});
    // The player had 1 and now has 0, so this also fixes the chest's price at 1.
    EXPECT_EQ(after.VirtualCurrency.at("DR"), 0);

    // The same request again, now with a balance of 0, has to be refused for lack of funds.
    auto again = Call(&IBackendClient::PurchaseItem, purchase);
    ASSERT_TRUE(again.Error);
    EXPECT_EQ(again.Error->ErrorName, "InsufficientFunds");
    EXPECT_EQ(again.Error->Error, 1059);
}

TEST_F(ClientOperationsTest, ScoresFeedTheLeaderboards) {
    struct Player {
        const char* Device;
        int Score;
        std::string PlayFabId;
    };
    // The logins run 50, 70, 60 while the ranking is 70, 60, 50, so a board left in order of
    // arrival would fail. By index the expected order is players 1, 2, 0.
    Player players[] = {{"device-a", 50, ""}, {"device-b", 70, ""}, {"device-c", 60, ""}};
    for (Player& player : players) {
        client->ForgetAllCredentials();
        player.PlayFabId = LoginDevice(player.Device).PlayFabId;
        UpdatePlayerStatisticsRequest scores;
        // Both statistics get the same score, so the two boards queried below rank the players
        // alike.
        scores.Statistics = {{"score", player.Score, std::nullopt}, {"scoreAllTime", player.Score, std::nullopt}};
        Expect(&IBackendClient::UpdatePlayerStatistics, scores);
    }
    GetLeaderboardRequest top;
    top.StatisticName = "score";
    top.MaxResultsCount = 10;
    GetLeaderboardResult board = Expect(&IBackendClient::GetLeaderboard, top);
    // Exactly three, because each test starts from an empty data directory and no one else has a
    // score.
    ASSERT_EQ(board.Leaderboard.size(), 3u);
    EXPECT_EQ(board.Leaderboard[0].PlayFabId, players[1].PlayFabId);
    EXPECT_EQ(board.Leaderboard[0].StatValue, 70);
    EXPECT_EQ(board.Leaderboard[0].Position, 0);
    EXPECT_EQ(board.Leaderboard[2].StatValue, 50);

    GetLeaderboardAroundPlayerRequest around;
    around.StatisticName = "scoreAllTime";
    // One result leaves room for the caller's entry alone, without neighbours.
    around.MaxResultsCount = 1;
    GetLeaderboardAroundPlayerResult mine = Expect(&IBackendClient::GetLeaderboardAroundPlayer, around);
    ASSERT_EQ(mine.Leaderboard.size(), 1u);
    EXPECT_EQ(mine.Leaderboard[0].PlayFabId, players[2].PlayFabId);  // the caller: the last login
    // Positions count from 0: with 60 points only the player with 70 is ahead, which gives 1.
    EXPECT_EQ(mine.Leaderboard[0].Position, 1);
}

}  // namespace
}  // namespace InGameData
