// ChallengeCard: one challenge slot of the challenges screen. With a challenge it shows the
// title (the claim text once complete), the description with its placeholders filled, the
// progress as a truncated percentage and a bar in the rarity's colour, the experience and the
// reward item, and for a timed challenge the time left; the claim control works only at "100%".
// Without a challenge it shows when the next one arrives (a later slot waits one interval more
// per empty slot before it) and schedules the "challengeAvailable" notification.
//
// Component of the card's object; main thread only. Collaborators (injected): the challenge
// manager, the economy manager, the data manager, the notifications manager and the popup
// manager (each may be missing: that part does nothing). The screen sets the challenge; the
// widget pointers are set by the builder. A challenge the manager drops is let go at the next
// SetChallenge (the screen calls it on every OnChallengeUpdated); the card holds it weakly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/InjectionContext.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Economy {
class EconomyManager;
struct PurchaseResults;
}  // namespace Economy
namespace Gameplay {
class ChallengeBase;
class ChallengeManager;
class NotificationsManager;
}  // namespace Gameplay
namespace InGameData {
class GameDataManager;
class IUIMessageManager;
}  // namespace InGameData

namespace UI {

class UtilityButton;

class ChallengeCard final : public Engine::Component {
public:
    static constexpr const char* ClaimTitleKey = "word_claimReward";
    static constexpr const char* CompleteText = "100%";
    static constexpr const char* NotificationId = "challengeAvailable";
    // "Next challenge in {0}h {1}m" and "Ends in {0}".
    static constexpr const char* NextChallengeKey = "challenge_nextIn";
    static constexpr const char* TimeLeftKey = "challenge_timeLeft";

    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Text* descriptionText = nullptr;
    Engine::UI::Text* percentageText = nullptr;
    Engine::UI::Text* xpReward = nullptr;
    Engine::UI::Text* timeUntilAvailableText = nullptr;
    Engine::UI::Text* timeLeftText = nullptr;
    Engine::UI::Image* progressFill = nullptr;
    Engine::UI::Image* backgroundImage = nullptr;
    Engine::UI::Image* rewardIcon = nullptr;
    // Frame sprites and bar colours by rarity (Common, Rare, Epic, Legendary).
    std::vector<std::string> backgroundSprites;
    std::vector<Engine::UI::Color> fillColors;
    Engine::GameObject* activePanel = nullptr;
    Engine::GameObject* inactivePanel = nullptr;
    Engine::GameObject* claimRewardPanel = nullptr;
    Engine::GameObject* timePanel = nullptr;
    UtilityButton* utilityButton = nullptr;
    // The claim control's face: bright when it can claim, the disabled look until then.
    Engine::UI::Image* claimBackground = nullptr;
    int challengeIndex = 0;

    ChallengeCard() = default;
    ~ChallengeCard() override;

    void Inject(Gameplay::ChallengeManager* challengeManager, Economy::EconomyManager* economyManager,
                InGameData::GameDataManager* dataManager, Gameplay::NotificationsManager* notificationsManager,
                InGameData::IUIMessageManager* messageManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    // Null: the slot is empty.
    void SetChallenge(const std::shared_ptr<Gameplay::ChallengeBase>& challenge);
    Gameplay::ChallengeBase* Challenge() const { return challenge.lock().get(); }
    void UpdateParameters();
    void UpdateTimeUntilAvailable();
    // Claims only a complete challenge (the card reads "100%"); the manager refuses the rest.
    void ClaimReward();

    // The challenge's localized description with "_Q_" (quantity), "_D_" (demon), "_C_" (clan),
    // "_G_" (gate) and "_T_" (time limit) filled.
    static std::string DescriptionFor(const Gameplay::ChallengeBase& challenge);
    // The percentage as the card shows it: truncated, then "%".
    static std::string PercentageFor(float progress);
    // When the card of `slot` expects the next challenge, with `count` challenges active.
    static Utility::DateTime NextChallengeDate(Utility::DateTime lastChallengeDate, int minutesBetween, int slot,
                                               size_t count);
    // The countdown's hours and minutes for `totalMinutes` to go: the minute under way counts
    // whole (so 0h 1m until the end), 60 minutes carry into the hours, nothing below zero.
    static void CountdownParts(double totalMinutes, int& hours, int& minutes);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleChallengeUpdated(Gameplay::ChallengeBase& updated);
    void HandleTurnEnd();
    void HandleManagerUpdated();
    void HandleItemPurchased(const Economy::PurchaseResults& results);
    void ShowReward(const Gameplay::ChallengeBase& shown);
    void Unsubscribe();

    // Refs: the scenes may go in any order, and a card that never woke still has its subscriptions.
    Engine::Ref<Gameplay::ChallengeManager> challengeManager;
    Engine::Ref<Economy::EconomyManager> economyManager;
    Engine::Ref<UtilityButton> claimButton;
    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::NotificationsManager* notificationsManager = nullptr;
    InGameData::IUIMessageManager* messageManager = nullptr;
    std::weak_ptr<Gameplay::ChallengeBase> challenge;
    // The reward item of the claim this card sent, until its purchase is announced.
    std::string claimedRewardItem;
    bool subscribedToClock = false;
};

}  // namespace UI
