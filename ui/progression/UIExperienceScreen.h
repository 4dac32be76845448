// UIExperienceScreen: the sequence that plays when the player gains experience — the bar
// appears at the experience before the gain, waits entranceDelay, then fills level by level
// (to the top once per level gained, each top with the level-up animation and burst) and on to
// the final amount, and stays until the player taps it.
//
// Component on an always-active holder object ("ExperienceSequence"): it listens while its
// screen object (`screen`) is hidden, as the sequence starts from a hidden screen. Main thread
// only. Collaborator (injected): the player manager (a plain object of the main scene: the
// subscription is made on Awake and dropped in OnDestroy, both while it exists). Only gains
// made while the clock runs live play: a catch-up's level-ups are not replayed one by one.
// The builder sets the widgets, the animator and the close control.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"
#include "progression/ExperienceInfo.h"

namespace Engine::UI {
class Animator;
class Image;
class Text;
}  // namespace Engine::UI
namespace Gameplay {
class PlayerManager;
}

namespace UI {

class UtilityButton;

class UIExperienceScreen final : public Engine::Component {
public:
    Engine::GameObject* screen = nullptr;
    Engine::UI::Image* barFill = nullptr;
    Engine::UI::Text* xpText = nullptr;
    Engine::UI::Text* levelText = nullptr;
    Engine::GameObject* levelUpParticles = nullptr;
    Engine::UI::Animator* animator = nullptr;
    UtilityButton* closeButton = nullptr;
    float entranceDelay = 1.5f;
    std::string levelUpTrigger = "leveledUp";
    std::string finishEntranceTrigger = "finishedEntrance";

    void Inject(Gameplay::PlayerManager* playerManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void InitializeBar(const Gameplay::ExperienceInfo& info);
    void Close();

    // p and n for `level`: the cumulative experience of the level reached and of the next.
    static void Bounds(const std::vector<int>& tiers, int level, int& lower, int& upper);
    // "xp/next" as the bar shows it at `fill` of `level`.
    static std::string XpTextAt(float fill, int lower, int upper);

    bool IsPlaying() const { return playing; }
    // Level-ups shown by the sequences so far.
    int LevelUpsShown() const { return levelUpsShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleGainedExperience(const Gameplay::ExperienceInfo& info);
    Engine::Routine Sequence(Gameplay::ExperienceInfo info);
    Engine::Routine DoBarFill(int startingXp, int endXp, int level, float speed);
    void Tapped();

    Gameplay::PlayerManager* playerManager = nullptr;
    Engine::RoutineHandle routine;
    bool subscribed = false;
    bool playing = false;
    bool tapped = false;
    bool fillDone = false;
    int levelUpsShown = 0;
};

}  // namespace UI
