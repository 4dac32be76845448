/*
 * Chooses which store tab is open. SetTargetTab only records the choice; the tabs themselves
 * change at the next Show, before the base screen is shown.
 */
#include "ui/screens/UIStoreScreen.h"

#include "engine/core/GameObject.h"

namespace UI {

void UIStoreScreen::SetTargetTab(StoreTabs option) {
    switch (option) {
        case StoreTabs::SpecialOffers: targetTab = specialOffersTab; break;
        case StoreTabs::Chests: targetTab = chestsTab; break;
        case StoreTabs::Rubies: targetTab = rubiesTab; break;
        case StoreTabs::Gold: targetTab = resourcesTab; break;
        default: targetTab = dailyDealTab; break;
    }
}

void UIStoreScreen::Show() {
    // Without a target, or with one whose tab object is unset, the tabs keep the state they had.
    if (targetTab != nullptr) {
        for (Engine::GameObject* tab : {dailyDealTab, specialOffersTab, chestsTab, rubiesTab, resourcesTab})
            if (tab != nullptr) tab->SetActive(tab == targetTab);
    }
    UIScreen::Show();
}

}  // namespace UI
