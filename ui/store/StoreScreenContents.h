// StoreScreenContents: what the store screen does — it fills its five tabs from the store
// groups once the store and the wallet's inventory are there ("DailyDeals", "SpecialOffers",
// "Chests", "Rubies", "Resources"), refills the daily deals after every inventory load (so a
// deal bought today shows disabled), selects the target tab each time the screen is shown or a
// tab is tapped, and buys what a card's price tag asks for: a virtual-currency item after the
// product popup's confirmation, a real-money item at once through the platform store. Every
// purchase goes through Actions::StorePurchases, one at a time: a tap on a price tag while a
// purchase is on its way does nothing. Success logs "Successful purchase: <name>"; a refusal
// of a real-money purchase logs "OnRealMoneyPurchase: <message>" (the economy manager has
// already shown the popup).
//
// While the screen is shown and done entering, the map behind it (the main scene's MapCanvas)
// is not drawn: the screen's panel is opaque, and the world map costs a software renderer more
// than the whole store. The map keeps running; it is drawn again from the first frame the
// screen starts leaving.
//
// Main thread; on the UIStoreScreen's object. Collaborators (injected): the economy manager,
// the wallet, the popup manager. The tabs, the screen and the store popups are set by the
// store screen's builder.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "ui/screens/StoreTabs.h"

namespace Actions {
class StorePurchases;
}
namespace Engine::UI {
class CanvasGroup;
}
namespace Economy {
class EconomyManager;
class PlayerWallet;
}  // namespace Economy
namespace InGameData {
class IUIMessageManager;
}

namespace UI {
class StorePopups;
class UIStoreScreen;
}  // namespace UI

namespace UI::Detail {

class StoreCard;
class StoreTab;

class StoreScreenContents final : public Engine::Component {
public:
    static constexpr const char* SuccessLog = "Successful purchase: ";
    static constexpr const char* RealMoneyFailureLog = "OnRealMoneyPurchase: ";
    static constexpr const char* MapCanvasName = "MapCanvas";

    UIStoreScreen* storeScreen = nullptr;
    // By StoreTabs value.
    std::array<StoreTab*, 5> tabs{};
    StorePopups* popups = nullptr;

    StoreScreenContents();
    ~StoreScreenContents() override;

    void Inject(Economy::EconomyManager* economy, Economy::PlayerWallet* wallet,
                InGameData::IUIMessageManager* messages);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // The store group each tab shows.
    static const char* GroupOf(StoreTabs tab);

    void SelectTab(StoreTabs tab);
    void Buy(StoreCard& card);

    bool StoreLoaded() const { return storeLoaded; }
    StoreTab* Tab(StoreTabs tab) const { return tabs[static_cast<size_t>(tab)]; }
    Actions::StorePurchases* Purchases() const { return purchases.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StoreLoadedHandler();
    void InventoryUpdated();
    void FullSetUp();
    void FillTab(StoreTabs tab);
    void ApplyTargetTab();
    void Unsubscribe();
    void SetMapDrawn(bool drawn);

    Economy::EconomyManager* economyManager = nullptr;
    Economy::PlayerWallet* playerWallet = nullptr;
    InGameData::IUIMessageManager* messages = nullptr;
    std::unique_ptr<Actions::StorePurchases> purchases;
    bool storeLoaded = false;
    bool listening = false;
    Engine::UI::CanvasGroup* mapGroup = nullptr;
    bool mapHidden = false;
};

}  // namespace UI::Detail
