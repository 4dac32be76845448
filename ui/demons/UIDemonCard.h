// UIDemonCard: the detailed card of one demon, over the demon screens — name, description,
// level, corruption and destruction, rarity and clan, lifetime, the figure and the portrait,
// the card progress, the level-up button and the tech tree (shown, not bought). The arrows
// cycle through the cards it was opened with (wrapping); the submit button, when enabled,
// answers the selection screen's request with the shown card.
//
// Refreshes every frame while a card is set, rewriting a text only when the demon or its level
// changed. Main thread; the data manager and localization are injected (absent: no stats, keys
// shown as they are). The demons have no sound of their own yet: playDemonAmbience plays nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Component.h"

namespace Engine::UI {
class Image;
class ParticleSystem;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationManager;
class LocalizationText;
}  // namespace Localization
namespace InGameData {
class GameDataManager;
}
namespace Gameplay {
struct DemonCard;
}

namespace UI {

class DemonProgressBar;
class LevelUpDemonButton;
class SubmitDemonButton;
class UITechPanel;
class UtilityButton;

class UIDemonCard final : public Engine::Component {
public:
    Utility::Event<Gameplay::DemonCard*> OnDemonSubmited;

    Engine::UI::Text* nameTextMesh = nullptr;
    Engine::UI::Text* descriptionTextMesh = nullptr;
    Engine::UI::Text* corruptionATextMesh = nullptr;
    Engine::UI::Text* destructionATextMesh = nullptr;
    Engine::UI::Text* levelTextMesh = nullptr;
    Engine::UI::Text* rarityTextMesh = nullptr;
    Engine::UI::Text* clanTextMesh = nullptr;
    Engine::UI::Text* lifetimeText = nullptr;
    Engine::UI::Image* demonImage = nullptr;
    Engine::UI::Image* demonPortrait = nullptr;
    Engine::UI::Image* clanEmblem = nullptr;
    Engine::UI::Image* rarityFrame = nullptr;
    Engine::UI::ParticleSystem* leftFireParticles = nullptr;
    Engine::UI::ParticleSystem* rightFireParticles = nullptr;
    SubmitDemonButton* submitButton = nullptr;
    UITechPanel* techPanel = nullptr;
    DemonProgressBar* demonProgressBar = nullptr;
    LevelUpDemonButton* levelUpButton = nullptr;
    UtilityButton* nextButton = nullptr;
    UtilityButton* previousButton = nullptr;
    UtilityButton* closeButton = nullptr;
    bool playDemonAmbience = true;

    static constexpr const char* LifetimeKey = "demon_lifetime";

    void Inject(InGameData::GameDataManager* data, Localization::LocalizationManager* texts);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // `availableCards` empty: every demon card.
    void InitializeCard(Gameplay::DemonCard* card, bool submitButtonEnabled,
                        const std::vector<Gameplay::DemonCard*>& availableCards);
    void NextDemon();
    void PreviousDemon();
    void RaiseDemonSubmitted(Gameplay::DemonCard* card) { OnDemonSubmited.Raise(card); }
    void Hide();

    Gameplay::DemonCard* TargetDemonCard() const { return targetDemon; }
    const std::vector<Gameplay::DemonCard*>& AvailableCards() const { return availableCards; }
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Move(int step);
    std::string Localized(std::string_view key) const;

    InGameData::GameDataManager* dataManager = nullptr;
    Localization::LocalizationManager* localization = nullptr;
    Gameplay::DemonCard* targetDemon = nullptr;
    std::vector<Gameplay::DemonCard*> availableCards;
    // What the texts show now: rewritten only when one of these changes.
    const Gameplay::DemonCard* shownDemon = nullptr;
    int shownLevel = -1;
};

}  // namespace UI
