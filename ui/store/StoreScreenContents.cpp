/*
 * Connects the store screen's tabs to the economy data and to purchasing. Inject subscribes to the
 * store and inventory events; the one that finds the other side ready runs FullSetUp, which fills
 * the tabs and applies the target tab, and Awake does so itself when both were ready earlier. Once
 * storeLoaded is set, an inventory update refills only the daily deals. Price-tag taps travel from
 * a card through its tab's onBuy to Buy, while Update separately decides whether the map is drawn.
 */
#include "ui/store/StoreScreenContents.h"

#include "actions/StorePurchases.h"
#include "data/messages/IUIMessageManager.h"
#include "economy/store/EconomyManager.h"
#include "economy/store/StoreSettings.h"
#include "economy/wallet/PlayerWallet.h"
#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/screens/UIStoreScreen.h"
#include "ui/store/StoreCard.h"
#include "ui/store/StorePopups.h"
#include "ui/store/StoreTab.h"

namespace UI::Detail {

StoreScreenContents::StoreScreenContents() = default;
StoreScreenContents::~StoreScreenContents() = default;

// DailyDeal has no case of its own: it takes the default, as would a value outside the enum.
const char* StoreScreenContents::GroupOf(StoreTabs tab) {
    switch (tab) {
        case StoreTabs::SpecialOffers:
            return Economy::StoreSettings::SPECIAL_GROUP_ID;
        case StoreTabs::Chests:
            return Economy::StoreSettings::CHEST_GROUP_ID;
        case StoreTabs::Rubies:
            return Economy::StoreSettings::RUBIES_GROUP_ID;
        case StoreTabs::Gold:
            return Economy::StoreSettings::RESOURCES_GROUP_ID;
        default:
            return Economy::StoreSettings::DAILY_GROUP_ID;
    }
}

void StoreScreenContents::Inject(Economy::EconomyManager* economy, Economy::PlayerWallet* wallet,
                                 InGameData::IUIMessageManager* messageManager) {
    // Has to come before the pointers change, because Unsubscribe removes the handlers from the
    // objects they still point to. A second Inject would otherwise leave this component subscribed
    // to the old ones.
    Unsubscribe();
    economyManager = economy;
    playerWallet = wallet;
    messages = messageManager;
    // Dropped even when the new pair is incomplete; Buy then finds null and does nothing.
    purchases.reset();
    if (economyManager != nullptr && playerWallet != nullptr)
        purchases = std::make_unique<Actions::StorePurchases>(*economyManager, *playerWallet, messages);
    if (economyManager != nullptr) economyManager->OnStoreLoaded.Add(this, &StoreScreenContents::StoreLoadedHandler);
    if (playerWallet != nullptr)
        playerWallet->OnPlayerInventoryUpdated.Add(this, &StoreScreenContents::InventoryUpdated);
}

void StoreScreenContents::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &StoreScreenContents::Inject);
}

void StoreScreenContents::Awake() {
    // The flag keeps a repeated Awake from adding a second OnScreenSelected listener. The tabs get
    // onBuy before the set-up below, since SetStoreTabContents hands it to each card as the card
    // is made.
    if (!listening) {
        listening = true;
        for (StoreTab* tab : tabs)
            if (tab != nullptr) tab->onBuy = [this](StoreCard& card) { Buy(card); };
        if (storeScreen != nullptr) storeScreen->OnScreenSelected.Add([this] { ApplyTargetTab(); });
    }
    // The UI scene comes after the store has loaded: set up at once when everything is there.
    if (!storeLoaded && economyManager != nullptr && economyManager->Store() != nullptr && playerWallet != nullptr &&
        playerWallet->InventoryLoaded())
        FullSetUp();
}

void StoreScreenContents::OnDestroy() {
    // The CanvasGroup belongs to the map's object, not to this one, so its alpha must be restored
    // before this component goes away.
    SetMapDrawn(true);
    Unsubscribe();
}

void StoreScreenContents::Update() {
    SetMapDrawn(storeScreen == nullptr || !storeScreen->IsShown() || storeScreen->IsTransitioning());
}

void StoreScreenContents::OnDisable() {
    // Once Update no longer runs, nothing else here would bring the map back.
    SetMapDrawn(true);
}

void StoreScreenContents::SetMapDrawn(bool drawn) {
    // Leaves early when nothing changes: drawn true with mapHidden false compares true to true.
    // Update can therefore call this every frame.
    if (drawn == !mapHidden) return;
    // The search runs only for a hide with no group cached yet. If no loaded scene has the map,
    // mapHidden stays false, so the next Update tries again.
    if (!drawn && mapGroup == nullptr) {
        Engine::GameObject* map = nullptr;
        const auto& scenes = App().Scenes();
        for (std::size_t i = 0; i < scenes.LoadedSceneCount() && map == nullptr; ++i)
            map = scenes.LoadedScene(i).FindRoot(MapCanvasName);
        if (map == nullptr) return;
        mapGroup = map->GetComponent<Engine::UI::CanvasGroup>();
        if (mapGroup == nullptr) mapGroup = &map->AddComponent<Engine::UI::CanvasGroup>();
    }
    // Alpha is used instead of deactivating the object, which lets the map keep running while
    // unseen.
    if (mapGroup != nullptr) mapGroup->SetAlpha(drawn ? 1.0f : 0.0f);
    mapHidden = !drawn;
}

void StoreScreenContents::Unsubscribe() {
    if (economyManager != nullptr) economyManager->OnStoreLoaded.Remove(this, &StoreScreenContents::StoreLoadedHandler);
    if (playerWallet != nullptr)
        playerWallet->OnPlayerInventoryUpdated.Remove(this, &StoreScreenContents::InventoryUpdated);
}

void StoreScreenContents::StoreLoadedHandler() {
    // A missing wallet does not hold the tabs back. If there is a wallet whose inventory is still
    // loading, InventoryUpdated does the set-up later.
    if (playerWallet == nullptr || playerWallet->InventoryLoaded()) FullSetUp();
}

void StoreScreenContents::InventoryUpdated() {
    if (!storeLoaded) {
        if (economyManager != nullptr && economyManager->Store() != nullptr) FullSetUp();
        return;
    }
    FillTab(StoreTabs::DailyDeal);
}

// May run again on a later store load: FillTab replaces a tab's cards rather than adding to them.
void StoreScreenContents::FullSetUp() {
    if (economyManager == nullptr || economyManager->Store() == nullptr) return;
    for (StoreTabs tab :
         {StoreTabs::DailyDeal, StoreTabs::SpecialOffers, StoreTabs::Chests, StoreTabs::Rubies, StoreTabs::Gold})
        FillTab(tab);
    storeLoaded = true;
    ApplyTargetTab();
}

void StoreScreenContents::FillTab(StoreTabs tab) {
    StoreTab* target = Tab(tab);
    if (target == nullptr || economyManager == nullptr || economyManager->Store() == nullptr) return;
    target->SetStoreTabContents(&economyManager->Store()->GetItemsInGroup(GroupOf(tab)));
}

void StoreScreenContents::SelectTab(StoreTabs tab) {
    // The screen holds the choice and ApplyTargetTab reads it back, so the target is set first.
    if (storeScreen != nullptr) storeScreen->SetTargetTab(tab);
    ApplyTargetTab();
}

void StoreScreenContents::ApplyTargetTab() {
    if (storeScreen == nullptr) return;
    // Tabs are matched by object address, so a null target leaves all of them deselected.
    Engine::GameObject* target = storeScreen->TargetTab();
    for (StoreTab* tab : tabs)
        if (tab != nullptr) tab->SetSelected(&tab->Object() == target);
}

void StoreScreenContents::Buy(StoreCard& card) {
    if (purchases == nullptr || purchases->Busy()) return;
    // A copy, because the card may be destroyed before the purchase ends: an inventory update
    // rebuilds the daily tab and destroys its cards.
    const Economy::StoreItemObject item = card.Item();
    // Captures the name and the currency test by value for the same reason. A refused
    // virtual-currency purchase passes both branches and logs nothing here.
    auto done = [this, name = item.Name, realMoney = item.ItemCostCurrency == Economy::CurrencyType::realMoney](
                    const std::optional<Actions::ActionRefusal>& refusal) {
        if (!refusal) {
            Engine::EngineLog::Write(Engine::LogLevel::Info, std::string(SuccessLog) + name);
        } else if (realMoney && messages != nullptr) {
            messages->DebugLog(std::string(RealMoneyFailureLog) + refusal->Message, true);
        }
    };
    if (item.ItemCostCurrency == Economy::CurrencyType::realMoney || popups == nullptr) {
        purchases->Buy(item, done);
        return;
    }
    // purchases is tested again on confirmation, since an Inject while the popup was open may have
    // reset it.
    popups->DisplayProductPopup(item, [this, item, done] {
        if (purchases != nullptr) purchases->Buy(item, done);
    });
}

}  // namespace UI::Detail
