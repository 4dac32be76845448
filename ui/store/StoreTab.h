// StoreTab: one tab of the store screen — its page (contents) with a card per visible entry of
// its store group in store order, and its marker in the tab row. Filling it destroys the old
// cards and makes new ones from the card builders by the entry's class (resource, chest, bundle,
// demon card or pack). An entry of a class the store does not sell here (trophy road,
// challenge) logs "Unhandled item: <id>" and ends the filling: the entries after it are not
// shown. With limitPurchasesPerDay, an entry the player bought on the game clock's current day
// is shown disabled.
//
// Main thread. Collaborators (injected): the wallet, the economy manager and the popup manager;
// the tab hands the last two (and the data manager) to the cards it makes, which may sit on a
// page not shown yet and so not have awoken. The builders, panel and marker are set by the store
// screen's builder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/store/StoreCatalogItem.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Geometry.h"
#include "ui/screens/UIStyle.h"

namespace Economy {
class EconomyManager;
class PlayerWallet;
}  // namespace Economy
namespace InGameData {
class IUIMessageManager;
}
namespace Engine::UI {
class Image;
class ScrollView;
}  // namespace Engine::UI

namespace UI::Detail {

class StoreCard;

class StoreTab final : public Engine::Component {
public:
    static constexpr const char* UnhandledItemLog = "Unhandled item: ";

    using CardBuilder = std::function<StoreCard&(Engine::GameObject& parent)>;
    CardBuilder resourceCardPrefab;
    CardBuilder chestCardPrefab;
    CardBuilder demonStoreCardPrefab;
    CardBuilder bundleStoreCardPrefab;
    Engine::GameObject* storeCardsPanel = nullptr;
    Engine::UI::ScrollView* scrollView = nullptr;
    Engine::UI::Image* tabMarker = nullptr;
    Engine::GameObject* contents = nullptr;
    bool limitPurchasesPerDay = false;
    Engine::UI::Color selectedColor = Style::Glow;
    Engine::UI::Color notSelectedColor = Style::White;
    // The marker's sprites for the two states; empty: only the colour changes.
    std::string selectedSprite = "tab_selected";
    std::string notSelectedSprite = "tab";
    // Given to every card made: what its price tag asks for.
    std::function<void(StoreCard&)> onBuy;

    void Inject(Economy::PlayerWallet* wallet, Economy::EconomyManager* economy,
                InGameData::IUIMessageManager* messages) {
        playerWallet = wallet;
        economyManager = economy;
        uiMessageManager = messages;
    }
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Nothing when `catalogItems` is null.
    void SetStoreTabContents(const std::vector<Economy::StoreCatalogItem>* catalogItems);
    // Shows the page or hides it, and colours the marker.
    void SetSelected(bool selected);

    const std::vector<StoreCard*>& StoreCards() const { return storeCards; }

    // Whether `purchase` and `today` fall on the same calendar day (the game clock's).
    static bool BoughtToday(Utility::DateTime purchase, Utility::DateTime today);

private:
    std::vector<StoreCard*> storeCards;
    Economy::PlayerWallet* playerWallet = nullptr;
    Economy::EconomyManager* economyManager = nullptr;
    InGameData::IUIMessageManager* uiMessageManager = nullptr;
};

}  // namespace UI::Detail
