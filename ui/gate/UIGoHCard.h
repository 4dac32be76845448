// UIGoHCard (the gate screen): one gate of hell — its name (the header), level, event text, the
// population, heat and corruption bars, the time left (to the closing, then to the
// destruction), the bar to the next attack, the reward tiers earned so far and the claim, the
// gate's techs, its defences, and the slots with the selected slot's card. Filled by the screen
// manager's SetGoHScreen (a gate button of the map, a card of the attack overview); the arrows
// of the header move to the next or previous gate that is open or closed.
//
// Once the gate is finished (closed or destroyed) and nothing is left to collect, the card plays
// the screen manager's transition, lets the gate's button leave the map, saves and goes home.
//
// Values refresh every frame while the clock runs and the card is on screen; labels are
// rewritten only when their numbers change, so a steady frame allocates nothing. Built by
// BuildGateScreen, which sets every part; collaborators (data manager, screen manager) are
// injected. Main thread; the gates live for the load.
#pragma once

#include <array>

#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"
#include "ui/gate/GateLook.h"
#include "ui/screens/UIGoHCard.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}
namespace InGameData {
class GameDataManager;
}
namespace Utility {
class TechPreviewInfo;
}
namespace Gameplay {
class GoHStats;
}

namespace UI {
class UIScreenManager;
class UIGohKillParticleHandler;
}  // namespace UI

namespace UI::Gate {

class GateActions;
class GoHAssignDemonPanel;
class GoHRewardButton;
class UIGoHSlotCard;
class UIGoHTechPanel;

class UIGoHCard final : public ::UI::UIGoHCard {
public:
    static constexpr const char* LevelKey = "goh_level";
    static constexpr const char* CountersKey = "goh_locationCounters";
    static constexpr const char* DefenseKey = "goh_defensePower";
    static constexpr double LifetimeCheckSeconds = 2.0;
    static constexpr int RewardTiers = 3;

    Localization::LocalizationText* nameText = nullptr;
    Localization::LocalizationText* eventText = nullptr;
    Localization::LocalizationText* gohLevelText = nullptr;
    Localization::LocalizationText* gohCountersText = nullptr;
    Localization::LocalizationText* gohDefenseText = nullptr;
    Engine::UI::Text* populationValueText = nullptr;
    Engine::GameObject* populationText = nullptr;
    Engine::UI::Text* militaryText = nullptr;
    Engine::UI::Text* cultureText = nullptr;
    Engine::UI::Text* timeLeftText = nullptr;
    Engine::UI::Image* populationFill = nullptr;
    Engine::UI::Image* heatFill = nullptr;
    Engine::UI::Image* corruptionFill = nullptr;
    Engine::UI::Image* timeFill = nullptr;
    Engine::UI::Image* nextAttackFill = nullptr;
    Engine::UI::Image* gohRing = nullptr;
    std::array<Engine::GameObject*, RewardTiers> unavailableRewardIcons{};
    std::array<Engine::GameObject*, RewardTiers> availableRewardIcons{};
    UIGoHSlotCard* uiSlotCard = nullptr;
    GoHRewardButton* rewardButton = nullptr;
    Engine::GameObject* selectDemonsPanel = nullptr;
    Engine::GameObject* closedGohPanel = nullptr;
    // Shown instead of the gate's parts when there is no gate to show.
    Engine::GameObject* noGatePanel = nullptr;
    Engine::GameObject* gatePanel = nullptr;
    UIGoHTechPanel* gohTechPanel = nullptr;
    GoHAssignDemonPanel* assignButtonPanel = nullptr;
    GateActions* actions = nullptr;
    // Pops up each live turn's kills in the gate over its portal.
    UIGohKillParticleHandler* killParticleHandler = nullptr;

    void Inject(Audio::IAudioManager* audio, InGameData::GameDataManager* data, UIScreenManager* screens);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetGoHCard(Gameplay::Detail::GoH* target) override;
    void Show() override;
    void Close() override;
    void NextGoH();
    void PreviousGoH();
    void OnPreviewTech(const Utility::TechPreviewInfo& info);
    void OnPreviewCancel();
    void LifetimeCompleted();

    int GoHIndex() const { return goHIndex; }
    bool PreviewingTech() const { return previewingTech; }
    bool Destroying() const { return destroying; }
    // The reward tiers the share of survivors has earned (x = current / initial population).
    static bool TierEarned(int tier, double survivorShare);
    // The next-attack bar: empty once the gate is over, full while no demon fights in it.
    static float NextAttackFill(Gameplay::Detail::GoHState state, bool hasSummonedDemons, float secondsUntilNextTurn,
                                int turnDuration);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void RefreshValues();
    void SetStats(const Gameplay::GoHStats& stats);
    void RefreshInformationPanels();
    Engine::Routine LifetimeCheck();
    Engine::Routine DestroySequence();
    int IndexOf(const Gameplay::Detail::GoH* gate) const;

    InGameData::GameDataManager* dataManager = nullptr;
    UIScreenManager* screenManager = nullptr;
    int goHIndex = 0;
    bool previewingTech = false;
    bool rewardClaimed = false;
    bool destroying = false;
    ShownNumber shownPopulation;
    ShownNumber shownMilitary;
    ShownNumber shownCulture;
    ShownNumber shownTimeSeconds;
    ShownNumber shownPreviewMilitary;
    ShownNumber shownPreviewCulture;
};

}  // namespace UI::Gate
