/*
 * Keeps the local balances and card collectibles in step with the backend. Inject builds the
 * inventory reader and hooks LoadInventory to the data manager's ready event; the answer lands in
 * OnInventoryLoaded, which overwrites the balances and rebuilds the collectibles. A currency
 * change is checked against the local balance, sent through the store object and applied in the
 * callback that ApplyChangeOnSuccess makes, while souls change at once without a call. Backend
 * callbacks hold a copy of the alive flag and test it before touching the wallet.
 */
#include "economy/wallet/PlayerWallet.h"

#include <algorithm>
#include <charconv>

#include "data/backend/WireTime.h"
#include "data/messages/IUIMessageManager.h"
#include "data/pipeline/GameDataManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/StoreSettings.h"
#include "economy/store/StoreUtility.h"
#include "economy/store/UmbrakStore.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "gameplay/demons/DemonCard.h"

namespace Economy {
namespace {

// Answers that arrive after the component went must touch nothing of it.
bool Alive(const std::shared_ptr<bool>& flag) {
    // Each callback shares ownership of the flag, so it can still be read after the wallet itself
    // is freed.
    return flag != nullptr && *flag;
}

// The demon id of a card item ("demoncard_7" → 7); none for any other item.
std::optional<int> CardDemonId(const std::string& itemId) {
    const size_t first = itemId.find('_');
    // The text before the first underscore must equal the whole prefix, so "demoncards_7" is not a
    // card.
    if (first == std::string::npos || itemId.compare(0, first, StoreSettings::DEMONCARD_ID_PREFIX) != 0)
        return std::nullopt;
    // Only the piece up to a second underscore counts: "demoncard_7_x" also gives 7.
    const size_t second = itemId.find('_', first + 1);
    const std::string piece =
        itemId.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    int id = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // The whole piece must parse: "demoncard_7a" stops at the a and "demoncard_" has no digits, so
    // both give none.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return id;
}

// The backend's change as a 32-bit number; a result that is not a number changes nothing.
int ChangeOf(const nlohmann::json& functionResult) {
    if (!functionResult.is_number()) return 0;
    const double value = functionResult.get<double>();
    // Casting a double outside the int range is undefined, hence the clamp first. The cast then
    // drops any fraction, so -2.7 becomes -2.
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// A code absent from the answer is logged and keeps the balance as it was, rather than dropping it
// to zero.
int CurrencyOf(const InGameData::GetUserInventoryResult& inventory, const char* code, int current) {
    const auto it = inventory.VirtualCurrency.find(code);
    if (it != inventory.VirtualCurrency.end()) return it->second;
    Engine::EngineLog::Error(std::string("The backend inventory has no currency ") + code);
    return current;
}

}  // namespace

PlayerWallet::PlayerWallet() : alive(std::make_shared<bool>(true)) {}

// Clears the flag here as well as in OnDestroy, which covers a wallet that is freed without
// OnDestroy having run.
PlayerWallet::~PlayerWallet() {
    *alive = false;
}

// Without a client no reader is built, and LoadInventory then only logs an error. The ready-event
// subscription made here is undone in OnDestroy.
void PlayerWallet::Inject(EconomyManager* economyManager, InGameData::GameDataManager* dataManager,
                          InGameData::IUIMessageManager* messageManager, IManaFullScheduler* notificationsManager,
                          InGameData::IBackendClient* client) {
    this->economyManager = economyManager;
    this->dataManager = dataManager;
    this->messageManager = messageManager;
    this->notificationsManager = notificationsManager;
    this->client = client;
    if (client != nullptr) {
        std::shared_ptr<bool> guard = alive;
        inventoryReader = std::make_unique<InventoryReaderPlayFab>(
            *client,
            [this, guard](const InGameData::GetUserInventoryResult& inventory) {
                if (Alive(guard)) OnInventoryLoaded(inventory);
            },
            nullptr);
    }
    if (dataManager != nullptr) dataManager->ObjectsReady().Add(this, &PlayerWallet::LoadInventory);
}

void PlayerWallet::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &PlayerWallet::Inject);
}

void PlayerWallet::Start() {
    StartRoutine(ManaRegeneration());
}

void PlayerWallet::OnDestroy() {
    *alive = false;
    // The event holds a pointer to this wallet, so it must be unsubscribed before the wallet is
    // freed.
    if (dataManager != nullptr) dataManager->ObjectsReady().Remove(this, &PlayerWallet::LoadInventory);
}

void PlayerWallet::LoadInventory() {
    // InventoryLoaded is false from here until OnInventoryLoaded runs, even though the previous
    // answer stays readable in the meantime.
    loading = true;
    if (inventoryReader == nullptr) return Engine::EngineLog::Error("PlayerWallet: no backend client");
    inventoryReader->LoadPlayerInventory();
}

// The backend's numbers replace the local ones, including mana regenerated since the last load.
// Everything is updated before the event is raised, so its listeners see the new balances,
// collectibles and loaded state.
void PlayerWallet::OnInventoryLoaded(const InGameData::GetUserInventoryResult& inventory) {
    result = inventory;
    loading = false;
    gold = CurrencyOf(inventory, StoreSettings::GOLD_CURRENCYID, gold);
    ruby = CurrencyOf(inventory, StoreSettings::RUBY_CURRENCYID, ruby);
    mana = CurrencyOf(inventory, StoreSettings::MANA_CURRENCYID, mana);
    dailyRewardCoin = CurrencyOf(inventory, StoreSettings::DR_CURRENCYID, dailyRewardCoin);
    // Comes after mana is set, because the scheduler reads the wallet's mana itself.
    ScheduleManaFull();
    // Ends every reference handed out by GetDemonCollectible, and drops the locked entries it had
    // appended.
    demonCollectibles.clear();
    for (const InGameData::ItemInstance& item : inventory.Inventory)
        if (const std::optional<int> demonId = CardDemonId(item.ItemId))
            demonCollectibles.emplace_back(true, item.RemainingUses.value_or(0), *demonId);
    if (messageManager != nullptr) messageManager->HideMessage();
    OnPlayerInventoryUpdated.Raise();
}

void PlayerWallet::ScheduleManaFull() {
    if (notificationsManager != nullptr) notificationsManager->ScheduleManaFull();
}

// The reference is good only until the vector next grows or is rebuilt, so don't keep it across
// another call for an unknown demon or an inventory load.
DemonCollectible& PlayerWallet::GetDemonCollectible(int demonId) {
    for (DemonCollectible& collectible : demonCollectibles)
        if (collectible.DemonId() == demonId) return collectible;
    return demonCollectibles.emplace_back(false, 0, demonId);
}

// Unlike GetDemonCollectible, this const look-up adds no entry for an unknown demon and simply
// answers 0.
int PlayerWallet::DemonCardAmount(int demonId) const {
    for (const DemonCollectible& collectible : demonCollectibles)
        if (collectible.DemonId() == demonId) return collectible.DemonCards();
    return 0;
}

bool PlayerWallet::IsDemonUnlocked(int demonId) const {
    for (const DemonCollectible& collectible : demonCollectibles)
        if (collectible.DemonId() == demonId) return collectible.DemonUnlocked();
    return false;
}

// The level the demon has now is the index of the cost of its next one: with costs {2, 5}, a demon
// at level 1 needs 5 cards and one at level 2 cannot go further. A negative level is refused
// before it can become a huge index.
bool PlayerWallet::CanDemonLevelUp(int demonId, int demonLevel) {
    if (dataManager == nullptr || demonLevel < 0) return false;
    const Gameplay::DemonCard* card = dataManager->DemonCardsData().GetCard(demonId);
    if (card == nullptr) return false;
    const std::vector<int> costs = dataManager->DemonLevelUpData().GetDemonCardCosts(static_cast<int>(card->Rarity()));
    // Past the end of the table there is no next level to buy.
    if (static_cast<size_t>(demonLevel) >= costs.size()) return false;
    // May append a locked entry with no cards for a demon the player lacks; it passes only where
    // the cost is 0 or less.
    return GetDemonCollectible(demonId).DemonCards() >= costs[static_cast<size_t>(demonLevel)];
}

bool PlayerWallet::PlayerHasItem(const std::string& itemId) const {
    if (!result) return false;
    return std::any_of(result->Inventory.begin(), result->Inventory.end(),
                       [&](const InGameData::ItemInstance& item) { return item.ItemId == itemId; });
}

Utility::DateTime PlayerWallet::ItemPurchaseDate(const std::string& itemId) const {
    if (!result) return Utility::DateTime();
    // Stops at the first match, so a purchase date that cannot be parsed also gives the zero
    // date-time, even if a later duplicate has a good one.
    for (const InGameData::ItemInstance& item : result->Inventory)
        if (item.ItemId == itemId) return InGameData::ParseWireTime(item.PurchaseDate).value_or(Utility::DateTime());
    return Utility::DateTime();
}

// Null marks a currency that cannot be changed through the backend here. Souls are among them, so
// SpendCurrency handles them before asking and AddCurrency refuses them.
int* PlayerWallet::Balance(CurrencyType cType) {
    switch (cType) {
        case CurrencyType::mana:
            return &mana;
        case CurrencyType::gold:
            return &gold;
        case CurrencyType::ruby:
            return &ruby;
        default:
            return nullptr;
    }
}

UmbrakStore* PlayerWallet::StoreFor(const ErrorHandler& onError) const {
    UmbrakStore* store = economyManager != nullptr ? economyManager->Store() : nullptr;
    if (store == nullptr && onError) onError(StoreNotLoaded);
    return store;
}

// Local checks come first, so a refused spend reports through onError before this returns and
// sends nothing. An amount equal to the balance is allowed.
void PlayerWallet::SpendCurrency(CurrencyType cType, int amount, SuccessHandler onTransactionSuccessful,
                                 ErrorHandler onError) {
    if (cType == CurrencyType::souls) {
        if (souls < amount) {
            if (onError) onError(NotEnoughSouls);
            return;
        }
        // Souls have no backend call, so the success callback runs before this method returns.
        souls -= amount;
        if (onTransactionSuccessful) onTransactionSuccessful();
        return;
    }
    int* balance = Balance(cType);
    if (balance == nullptr) {
        if (onError) onError(UnspendableCurrency);
        return;
    }
    if (*balance < amount) {
        const char* message = cType == CurrencyType::mana   ? NotEnoughMana
                              : cType == CurrencyType::gold ? NotEnoughGold
                                                            : NotEnoughRubies;
        if (onError) onError(message);
        return;
    }
    // The store is looked up while onError is still whole; the call below moves it into the error
    // callback.
    UmbrakStore* store = StoreFor(onError);
    if (store == nullptr) return;
    store->SpendCurrency(StoreUtility::CurrencyTypeToId(cType), amount,
                         ApplyChangeOnSuccess(cType, std::move(onTransactionSuccessful)),
                         ForwardErrorMessage(std::move(onError)));
}

void PlayerWallet::AddCurrency(CurrencyType cType, int amount, SuccessHandler onTransactionSuccessful,
                               ErrorHandler onError) {
    if (Balance(cType) == nullptr) {
        if (onError) onError(UnspendableCurrency);
        return;
    }
    UmbrakStore* store = StoreFor(onError);
    if (store == nullptr) return;
    store->AddCurrency(StoreUtility::CurrencyTypeToId(cType), amount,
                       ApplyChangeOnSuccess(cType, std::move(onTransactionSuccessful)),
                       ForwardErrorMessage(std::move(onError)));
}

InGameData::SuccessCallback<InGameData::ExecuteCloudScriptResult> PlayerWallet::ApplyChangeOnSuccess(
    CurrencyType cType, SuccessHandler onSuccess) {
    // The local balance moves by the backend's signed change, and only once it has answered.
    return [this, guard = alive, cType,
            onSuccess = std::move(onSuccess)](const InGameData::ExecuteCloudScriptResult& answer) {
        if (!Alive(guard)) return;
        // The answer carries its own sign, so spending and adding share this line: 350 gold with
        // an answer of -50 becomes 300. An answer that is not a number leaves the balance alone,
        // yet still counts as success.
        if (int* balance = Balance(cType)) *balance += ChangeOf(answer.FunctionResult);
        // Must follow the balance change, or the reminder would be worked out from the old mana.
        if (cType == CurrencyType::mana) ScheduleManaFull();
        if (onSuccess) onSuccess();
    };
}

InGameData::ErrorCallback PlayerWallet::ForwardErrorMessage(ErrorHandler onError) const {
    return [guard = alive, onError = std::move(onError)](const InGameData::BackendError& error) {
        if (Alive(guard) && onError) onError(error.ErrorMessage);
    };
}

void PlayerWallet::AddGOCurrencyAndSpendRUCurrency(int amount_spend, int amount_add,
                                                   SuccessHandler onTransactionSuccessful, ErrorHandler onError) {
    if (ruby < amount_spend) return;
    UmbrakStore* store = StoreFor(onError);
    if (store == nullptr) return;
    std::shared_ptr<bool> guard = alive;
    // Two balances move in one call, so the amounts asked for are applied on success instead of a
    // single change read from the answer.
    store->AddAndSpendCurrency(
        StoreSettings::RUBY_CURRENCYID, StoreSettings::GOLD_CURRENCYID, amount_spend, amount_add,
        [this, guard, amount_spend, amount_add, onTransactionSuccessful](const InGameData::ExecuteCloudScriptResult&) {
            if (!Alive(guard)) return;
            gold += amount_add;
            ruby -= amount_spend;
            if (onTransactionSuccessful) onTransactionSuccessful();
        },
        [guard, onError](const InGameData::BackendError& error) {
            if (Alive(guard) && onError) onError(error.ErrorMessage);
        });
}

// The order is card check, payment, then level-up, so a failed payment leaves the demon's level
// untouched. Cards are only compared, not used up. The callback keeps a plain pointer to the card,
// which must therefore outlive the backend call.
void PlayerWallet::LevelUpDemon(Gameplay::DemonCard& targetDemon, SuccessHandler onLevelUpSuccessful,
                                ErrorHandler onError) {
    const int level = targetDemon.Level();
    if (!CanDemonLevelUp(targetDemon.DemonId(), level)) return;
    // The passed check also proves that the data manager is not null and the level is not
    // negative; the lines below rely on both.
    const InGameData::DemonLevelData& table = dataManager->DemonLevelUpData();
    const std::vector<int> costs = table.GetCurrencyCosts(static_cast<int>(targetDemon.Rarity()));
    // A level past the end of the price table costs 0, and the spend still goes through the usual
    // path.
    const int amount = static_cast<size_t>(level) < costs.size() ? costs[static_cast<size_t>(level)] : 0;
    Gameplay::DemonCard* card = &targetDemon;
    std::shared_ptr<bool> guard = alive;
    SpendCurrency(
        static_cast<CurrencyType>(table.currencyType), amount,
        [this, guard, card, onLevelUpSuccessful] {
            card->LevelUp();
            if (onLevelUpSuccessful) onLevelUpSuccessful();
            // The callback just run may have destroyed the wallet, so the flag is tested before a
            // member is read.
            if (Alive(guard) && messageManager != nullptr) messageManager->HideMessage();
        },
        [onError](const std::string& message) {
            if (onError) onError(message);
        });
}

// With rate 1 and cap 1000, 999 gains 1, 1000 gains 0, and 1200 loses 200 in a single step. A
// negative rate counts as 0.
void PlayerWallet::ManaTick() {
    // The lower bound first: above the cap the upper one is negative and wins, down to the cap.
    const int delta = std::min(std::max(manaRate, 0), manaCap - mana);
    mana += delta;
}

// Ticks once before the first wait and reads the interval anew each round, so a changed interval
// applies from the next wait. The mana gained stays local.
Engine::Routine PlayerWallet::ManaRegeneration() {
    while (true) {
        ManaTick();
        co_await Engine::WaitSeconds{static_cast<double>(manaSecondsBetween)};
    }
}

}  // namespace Economy
