// Drives the official PlayFab Node SDK against umbrak-server (through a TLS-terminating proxy)
// and checks each call the game makes. Run by tools/sdk-check/run.sh, which sets:
//   UMBRAK_SDK_BASE  https://127.0.0.1:PORT   UMBRAK_TITLE_ID  the title id
//   NODE_PATH        where `npm install playfab-sdk` put the SDK
//   NODE_EXTRA_CA_CERTS  the proxy's self-signed certificate
"use strict";

const PlayFab = require("playfab-sdk/Scripts/PlayFab/PlayFab");
const PlayFabClient = require("playfab-sdk/Scripts/PlayFab/PlayFabClient");

PlayFab.settings.titleId = process.env.UMBRAK_TITLE_ID || "UMBRAK";
PlayFab.settings.productionUrl = process.env.UMBRAK_SDK_BASE;  // starts with https: used as the whole base

let failures = 0;

function call(name, request) {
  return new Promise((resolve) => {
    PlayFabClient[name](request, (error, result) => resolve({ error, result }));
  });
}

function report(step, ok, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${step}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
}

async function step(label, name, request, check) {
  const { error, result } = await call(name, request);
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

  const { error } = await call("GetUserData", { Keys: ["save_a"], PlayFabId: "0000000000000000" });
  report("an unknown player is an error envelope", !!error && !!error.error, error ? error.error : "no error");
}

main().then(() => {
  console.log(failures ? `${failures} check(s) failed` : "every check passed");
  process.exit(failures ? 1 : 0);
});
