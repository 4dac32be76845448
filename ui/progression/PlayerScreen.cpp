/*
 * Keeps the player's statistics on screen by polling. Refresh runs when the screen is enabled and
 * again each frame, compares each figure with the one last shown, and rewrites a label only when
 * it differs. Three figures come from the player manager and the demon count from the data
 * manager, and either source may be absent.
 */
#include "ui/progression/PlayerScreen.h"

#include <string>

#include "accounts/localization/Numbers.h"
#include "data/pipeline/GameDataManager.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"

namespace UI {

void PlayerScreen::Inject(Gameplay::PlayerManager* manager, InGameData::GameDataManager* data) {
    playerManager = manager;
    dataManager = data;
}

void PlayerScreen::InjectDependencies(Engine::InjectionContext& context) {
    // The base screen has dependencies of its own, which this override would otherwise cut off.
    UIScreen::InjectDependencies(context);
    context.Call(this, &PlayerScreen::Inject);
}

void PlayerScreen::OnEnable() {
    UIScreen::OnEnable();
    Refresh();
}

void PlayerScreen::Update() {
    UIScreen::Update();
    Refresh();
}

void PlayerScreen::Refresh() {
    if (playerManager != nullptr) {
        // The remembered value changes only together with the label, so a label assigned later
        // still receives its text.
        if (levelText != nullptr && playerManager->PlayerLevel() != shownLevel) {
            shownLevel = playerManager->PlayerLevel();
            levelText->SetText(std::to_string(shownLevel));
        }
        if (soulsCollected != nullptr && playerManager->SoulsCollected() != shownSouls) {
            shownSouls = playerManager->SoulsCollected();
            soulsCollected->SetText(Localization::Numbers::DisplayWithSimpleSpaces(static_cast<double>(shownSouls)));
        }
        if (gohsAnihilated != nullptr && playerManager->GohsAnihilated() != shownGates) {
            shownGates = playerManager->GohsAnihilated();
            gohsAnihilated->SetText(Localization::Numbers::DisplayWithSimpleSpaces(shownGates));
        }
    }
    // The demons' registry exists only once the data has loaded.
    if (dataManager != nullptr && dataManager->FinishedLoading() && demonsUsed != nullptr) {
        const int used = dataManager->GetDemonsUsed();
        if (used != shownDemons) {
            shownDemons = used;
            demonsUsed->SetText(std::to_string(used));
        }
    }
}

}  // namespace UI
