/*
 * Polls the player manager on each update and copies level and experience to the widgets.
 */
#include "ui/screens/PlayerLevelPanel.h"

#include <algorithm>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"

namespace UI {

void PlayerLevelPanel::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &PlayerLevelPanel::Inject);
}

// With tiers {100, 250}, level 1 and 175 xp, the bar runs from 100 to 250 and is (175 - 100) / 150
// = 0.5 full; level 2 is past the last tier and gives 1.
float PlayerLevelPanel::Progress(int level, int xp, const std::vector<int>& tiers) {
    if (tiers.empty() || level < 0) return 0;
    if (level >= static_cast<int>(tiers.size())) return 1;
    const int from = level == 0 ? 0 : tiers[static_cast<size_t>(level - 1)];
    const int to = tiers[static_cast<size_t>(level)];
    // Equal or falling thresholds would divide by zero or a negative span.
    if (to <= from) return 1;
    return std::clamp(static_cast<float>(xp - from) / static_cast<float>(to - from), 0.0f, 1.0f);
}

void PlayerLevelPanel::Update() {
    const int level = playerManager != nullptr ? playerManager->PlayerLevel() : 0;
    // shownLevel starts at -1, so level 0 is written too.
    if (level != shownLevel) {
        shownLevel = level;
        if (levelText != nullptr) levelText->SetText(std::to_string(level));
    }
    if (experienceFill != nullptr) {
        experienceFill->SetFillAmount(
            playerManager != nullptr ? Progress(level, playerManager->PlayerXP(), playerManager->levelXPTires()) : 0);
    }
}

}  // namespace UI
