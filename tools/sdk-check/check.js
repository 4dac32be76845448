// Drives the official PlayFab Node SDK against umbrak-server (through a TLS-terminating proxy)
// and checks each call the game makes. Run by tools/sdk-check/run.sh, which sets:
//   UMBRAK_SDK_BASE  https://127.0.0.1:PORT   UMBRAK_TITLE_ID  the title id
//   NODE_PATH        where `npm install playfab-sdk` put the SDK
//   NODE_EXTRA_CA_CERTS  the proxy's self-signed certificate
"use strict";

const PlayFab = require("playfab-sdk/Scripts/PlayFab/PlayFab");
const PlayFabClient = require("playfab-sdk/Scripts/PlayFab/PlayFabClient");
const PlayFabServer = require("playfab-sdk/Scripts/PlayFab/PlayFabServer");
const PlayFabAdmin = require("playfab-sdk/Scripts/PlayFab/PlayFabAdmin");

PlayFab.settings.titleId = process.env.UMBRAK_TITLE_ID || "UMBRAK";
PlayFab.settings.productionUrl = process.env.UMBRAK_SDK_BASE;  // starts with https: used as the whole base
PlayFab.settings.developerSecretKey = process.env.UMBRAK_SECRET_KEY;

let failures = 0;

// The SDK throws (nothing sent) when a precondition of its own is missing: that is a failure too.
function call(name, request, api = PlayFabClient) {
  return new Promise((resolve) => {
    try {
      api[name](request, (error, result) => resolve({ error, result }));
    } catch (e) {
      resolve({ error: { error: "SDK refused to send", errorMessage: String(e) } });
    }
  });
}

function report(step, ok, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${step}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
}

async function step(label, name, request, check, api = PlayFabClient) {
  const { error, result } = await call(name, request, api);
  if (error) {
    report(label, false, `${error.error || error.errorMessage || JSON.stringify(error)} (${error.errorCode})`);
    return null;
  }
  let problem = "";
  try {
    problem = check ? check(result.data) || "" : "";
  } catch (e) {
    problem = String(e);
  }
  report(label, !problem, problem);
  return result.data;
}

async function main() {
  const device = "sdk-check-" + Date.now();
  const login = await step("LoginWithAndroidDeviceID creates an account", "LoginWithAndroidDeviceID",
    { AndroidDeviceId: device, CreateAccount: true },
    (d) => (!d.SessionTicket ? "no SessionTicket" : !d.EntityToken || !d.EntityToken.EntityToken ? "no EntityToken" : ""));
  if (!login) return;

  await step("GetTitleData returns the imported keys", "GetTitleData", {},
    (d) => (Object.keys(d.Data || {}).length === 0 ? "no title data" : ""));

  const save = { save_a: JSON.stringify({ level: 3 }), save_b: "x".repeat(4096) };
  await step("UpdateUserData writes two keys", "UpdateUserData", { Data: save },
    (d) => (typeof d.DataVersion !== "number" ? "no DataVersion" : ""));
  await step("GetUserData reads them back", "GetUserData", { Keys: ["save_a", "save_b"] },
    (d) => (d.Data.save_a.Value !== save.save_a || d.Data.save_b.Value !== save.save_b ? "values differ" : ""));

  const cloud = (fn, parameter) => ({ FunctionName: fn, FunctionParameter: parameter });
  await step("ExecuteCloudScript SetCurrentDeviceId claims the device", "ExecuteCloudScript",
    cloud("SetCurrentDeviceId", { currentDeviceId: device }), (d) => (d.FunctionResult !== true ? JSON.stringify(d) : ""));
  await step("ExecuteCloudScript UpdateCurrentDeviceId renews it", "ExecuteCloudScript",
    cloud("UpdateCurrentDeviceId", { currentDeviceId: device }), (d) => (d.FunctionResult !== true ? JSON.stringify(d) : ""));
  await step("ExecuteCloudScript GetCurrentTitleDataHash", "ExecuteCloudScript", cloud("GetCurrentTitleDataHash", {}),
    (d) => (!d.FunctionResult || !d.FunctionResult.Hash ? JSON.stringify(d) : ""));
  await step("ExecuteCloudScript AddVirtualCurrency", "ExecuteCloudScript",
    cloud("AddVirtualCurrency", { CurrencyId: "GO", Amount: 10 }), (d) => (d.Error ? JSON.stringify(d.Error) : ""));

  const store = await step("GetStoreItems MainStore", "GetStoreItems", { StoreId: "MainStore" },
    (d) => (!d.Store || d.Store.length === 0 ? "empty store" : ""));
  const inventory = await step("GetUserInventory shows the wallet", "GetUserInventory", {},
    (d) => (!d.VirtualCurrency ? "no VirtualCurrency" : ""));
  if (store && inventory) {
    const gold = inventory.VirtualCurrency.GO || 0;
    const entry = store.Store.find((e) => e.VirtualCurrencyPrices && e.VirtualCurrencyPrices.GO > 0 &&
                                          e.VirtualCurrencyPrices.GO <= gold);
    if (!entry) {
      report("PurchaseItem from MainStore", false, `nothing in MainStore costs at most ${gold} GO`);
    } else {
      await step(`PurchaseItem ${entry.ItemId} from MainStore`, "PurchaseItem",
        { ItemId: entry.ItemId, Price: entry.VirtualCurrencyPrices.GO, VirtualCurrency: "GO", StoreId: "MainStore" },
        (d) => (!d.Items || d.Items[0].ItemId !== entry.ItemId ? JSON.stringify(d) : ""));
      await step("GetUserInventory lists the purchase", "GetUserInventory", {},
        (d) => (!(d.Inventory || []).some((i) => i.ItemId === entry.ItemId) ? "item missing" : ""));
    }
  }

  await step("UpdatePlayerStatistics", "UpdatePlayerStatistics",
    { Statistics: [{ StatisticName: "score", Value: 42 }] });
  await step("GetLeaderboard shows the player", "GetLeaderboard", { StatisticName: "score", MaxResultsCount: 100 },
    (d) => (!(d.Leaderboard || []).some((r) => r.PlayFabId === login.PlayFabId) ? "player missing" : ""));
  await step("GetLeaderboardAroundPlayer", "GetLeaderboardAroundPlayer", { StatisticName: "score", MaxResultsCount: 5 },
    (d) => (!(d.Leaderboard || []).length ? "empty" : ""));

  await step("GetPlayerStatistics reads the statistic back", "GetPlayerStatistics", { StatisticNames: ["score"] },
    (d) => (!(d.Statistics || []).some((s) => s.StatisticName === "score" && s.Value === 42) ? JSON.stringify(d) : ""));

  await step("GetTime is the server's clock", "GetTime", {}, (d) => {
    const skew = Math.abs(Date.parse(d.Time) - Date.now());
    return !/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/.test(d.Time) || !(skew < 60000) ? `Time ${d.Time}` : "";
  });
  await step("GetCatalogItems lists the catalog", "GetCatalogItems", {},
    (d) => (!(d.Catalog || []).length ? "empty catalog" : ""));

  // A save the size the game writes (20 KiB in 5 keys) goes through the proxy in one piece.
  const big = {};
  for (let k = 0; k < 5; k++) big["save_" + k] = String.fromCharCode(65 + k).repeat(4096);
  await step("UpdateUserData of a 20 KiB save", "UpdateUserData", { Data: big },
    (d) => (typeof d.DataVersion !== "number" ? "no DataVersion" : ""));
  await step("GetUserData returns the 20 KiB save intact", "GetUserData", { Keys: Object.keys(big) },
    (d) => (Object.keys(big).some((k) => !d.Data[k] || d.Data[k].Value !== big[k]) ? "values differ" : ""));

  // Other identities of the same account: each login hands the SDK a new ticket and entity token.
  const custom = "sdk-custom-" + Date.now();
  await step("LinkCustomID", "LinkCustomID", { CustomId: custom });
  await step("LoginWithCustomID finds the same account", "LoginWithCustomID", { CustomId: custom },
    (d) => (d.PlayFabId !== login.PlayFabId || d.NewlyCreated !== false || !d.EntityToken ? JSON.stringify(d) : ""));
  const user = "sdk" + (Date.now() % 1e9);
  await step("AddUsernamePassword", "AddUsernamePassword",
    { Username: user, Password: "correct horse", Email: user + "@example.org" },
    (d) => (d.Username !== user ? JSON.stringify(d) : ""));
  await step("LoginWithPlayFab with the new password", "LoginWithPlayFab", { Username: user, Password: "correct horse" },
    (d) => (d.PlayFabId !== login.PlayFabId || !d.SessionTicket ? JSON.stringify(d) : ""));
  await step("GetAccountInfo shows the user name", "GetAccountInfo", {},
    (d) => (!d.AccountInfo || d.AccountInfo.PlayFabId !== login.PlayFabId || d.AccountInfo.Username !== user
      ? JSON.stringify(d) : ""));
  await step("UpdateUserTitleDisplayName", "UpdateUserTitleDisplayName", { DisplayName: "Sdk " + user },
    (d) => (d.DisplayName !== "Sdk " + user ? JSON.stringify(d) : ""));
  await step("GetPlayerProfile shows the display name", "GetPlayerProfile", {},
    (d) => (!d.PlayerProfile || d.PlayerProfile.DisplayName !== "Sdk " + user ? JSON.stringify(d) : ""));
  const registered = "sdkr" + (Date.now() % 1e9);
  await step("RegisterPlayFabUser creates a second account", "RegisterPlayFabUser",
    { Username: registered, Password: "another secret", RequireBothUsernameAndEmail: false },
    (d) => (!d.SessionTicket || !d.EntityToken || d.PlayFabId === login.PlayFabId ? JSON.stringify(d) : ""));
  const ticket = PlayFab._internalSettings.sessionTicket;

  // Errors the SDK must see as errors, with the numbers its callers switch on.
  const expectError = async (label, name, request, code, api = PlayFabClient) => {
    const { error } = await call(name, request, api);
    report(label, !!error && error.errorCode === code && typeof error.error === "string",
           error ? `${error.error} (${error.errorCode})` : "no error");
    return error;
  };
  await expectError("an unknown player is AccountNotFound", "GetUserData",
    { Keys: ["save_a"], PlayFabId: "0000000000000000" }, 1001);
  const invalid = await expectError("a leaderboard of 1000 rows is InvalidParams", "GetLeaderboard",
    { StatisticName: "score", MaxResultsCount: 1000 }, 1000);
  if (invalid) report("InvalidParams names the field", !!(invalid.errorDetails || {}).MaxResultsCount,
                      JSON.stringify(invalid.errorDetails));
  await expectError("a wrong password is InvalidUsernameOrPassword", "LoginWithPlayFab",
    { Username: user, Password: "wrong horse" }, 1003);
  PlayFab._internalSettings.sessionTicket = login.PlayFabId + "-" + "0".repeat(64);
  await expectError("a forged ticket is InvalidSessionTicket", "GetTime", {}, 1100);
  PlayFab._internalSettings.sessionTicket = ticket;

  // The trusted APIs with the title secret (X-SecretKey).
  await step("Server AuthenticateSessionTicket", "AuthenticateSessionTicket", { SessionTicket: ticket },
    (d) => (!d.UserInfo || !d.UserInfo.PlayFabId || d.IsSessionTicketExpired === true ? JSON.stringify(d) : ""),
    PlayFabServer);
  await step("Server UpdateUserInternalData", "UpdateUserInternalData",
    { PlayFabId: login.PlayFabId, Data: { flags: "checked" } }, null, PlayFabServer);
  await step("Admin GetUserInternalData reads it", "GetUserInternalData",
    { PlayFabId: login.PlayFabId, Keys: ["flags"] },
    (d) => (!d.Data || !d.Data.flags || d.Data.flags.Value !== "checked" ? JSON.stringify(d) : ""), PlayFabAdmin);
  await step("Admin SetTitleData", "SetTitleData", { Key: "sdkCheck", Value: "1" }, null, PlayFabAdmin);
  await step("Client GetTitleData sees it", "GetTitleData", { Keys: ["sdkCheck"] },
    (d) => (!d.Data || d.Data.sdkCheck !== "1" ? JSON.stringify(d) : ""));
  PlayFab.settings.developerSecretKey = "not-the-secret";
  await expectError("a wrong secret key is NotAuthorized", "GetTitleData", {}, 1089, PlayFabAdmin);
}

main().then(() => {
  console.log(failures ? `${failures} check(s) failed` : "every check passed");
  process.exit(failures ? 1 : 0);
});
