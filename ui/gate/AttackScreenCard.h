// AttackScreenCard: one gate in progress on the attack overview — its name, level, rarity, the
// time to its closing (or to its destruction once closed, when the reward waits), the demons
// fighting in it ("2/3" and their tokens, or the summon prompt), its population left, and the
// controls that open its screen. Filled by InitializeAttackScreenCard when the overview is
// shown; not refreshed while it stays on screen.
//
// Built by the attack overview's builder (parts set there). Main thread.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}
namespace InGameData {
class DemonCardData;
}
namespace Gameplay::Detail {
class GoH;
}

namespace UI::Gate {

class AttackScreenButton;

class AttackScreenCard final : public Engine::Component {
public:
    static constexpr int DemonTokens = 3;
    static constexpr const char* LevelKey = "goh_level";
    static constexpr const char* TimeRemainingKey = "attack_timeRemaining";
    static constexpr const char* ClaimRemainingKey = "attack_claimRemaining";
    static constexpr const char* SummonedKey = "attack_summoned";

    Localization::LocalizationText* titleLoc = nullptr;
    Localization::LocalizationText* levelLoc = nullptr;
    Localization::LocalizationText* timeRemainingLoc = nullptr;
    Localization::LocalizationText* claimRemainingLoc = nullptr;
    Localization::LocalizationText* summonedDemonsLoc = nullptr;
    Engine::GameObject* summonDemonsText = nullptr;
    Engine::UI::Text* populationNumberText = nullptr;
    Engine::UI::Image* progressFill = nullptr;
    Engine::GameObject* closedPanel = nullptr;
    AttackScreenButton* enterButton = nullptr;
    AttackScreenButton* claimButton = nullptr;
    std::array<Engine::UI::Image*, DemonTokens> demonTokens{};
    // What shows or hides with each token (its backing included); the token itself when unset.
    std::array<Engine::GameObject*, DemonTokens> tokenObjects{};
    Engine::UI::Image* rarityImg = nullptr;

    void InitializeAttackScreenCard(Gameplay::Detail::GoH* goh, InGameData::DemonCardData* cards);
    // Shows a token per occupied slot; returns how many demons fight in the gate.
    int UpdateDemonTokens(const Gameplay::Detail::GoH& goh, InGameData::DemonCardData* cards);
    Gameplay::Detail::GoH* TargetGoH() const { return targetGoH; }
    int NumberOfDemons() const { return numberOfDemons; }

private:
    Gameplay::Detail::GoH* targetGoH = nullptr;
    int numberOfDemons = 0;
};

}  // namespace UI::Gate
