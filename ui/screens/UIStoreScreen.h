// UIStoreScreen: the store screen as the screen manager knows it — a screen with five tab
// objects, one of which opens when the screen is shown (SetTargetTab picks it). The tabs'
// contents are built by the store's own builder; this class only knows which object belongs to
// which tab. Main thread only.
#pragma once

#include "ui/screens/StoreTabs.h"
#include "ui/screens/UIScreen.h"

namespace UI {

class UIStoreScreen : public UIScreen {
public:
    Engine::GameObject* dailyDealTab = nullptr;
    Engine::GameObject* specialOffersTab = nullptr;
    Engine::GameObject* chestsTab = nullptr;
    Engine::GameObject* rubiesTab = nullptr;
    Engine::GameObject* resourcesTab = nullptr;

    // SpecialOffers, Chests, Rubies, Gold name their tab; any other value the daily deal.
    void SetTargetTab(StoreTabs option);
    Engine::GameObject* TargetTab() const { return targetTab; }

    // Opens the target tab (only its object active among the five).
    void Show() override;

private:
    Engine::GameObject* targetTab = nullptr;
};

}  // namespace UI
