// AwayEventGatherer: sums up a long absence. When a catch-up (the start-up replay of missed
// turns, or a resume's) covers more than MinimumSeconds of a player who has played before, it
// counts, per gate, the kills of the replayed attacks and which gates were wiped out; when the
// replay ends it reads the gates' states, corruption, heat, waiting rewards and ready demons and
// raises OnReport. During the replay it only counts: nothing is built or drawn per turn, and a
// replayed attack costs a look through the gate list.
//
// A main-scene component (it must hear the catch-up, which runs before the screens load);
// collaborators injected: the data manager, the gameplay event hub and the player manager (for
// the souls). Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InjectionContext.h"
#include "ui/away/AwayReport.h"

struct OnDemonAttackInfo;

namespace Gameplay {
class GameplayEventManager;
class PlayerManager;
}  // namespace Gameplay
namespace InGameData {
class GameDataManager;
}

namespace UI {

class AwayEventGatherer : public Engine::Component {
public:
    // Ten minutes: a shorter absence has nothing to tell.
    static constexpr double MinimumSeconds = 600;

    void Inject(InGameData::GameDataManager* data, Gameplay::GameplayEventManager* events, Gameplay::PlayerManager* player);
    void InjectDependencies(Engine::InjectionContext& context) override;

    bool Gathering() const { return gathering; }
    // The last absence's summary, until Take.
    const std::optional<AwayReport>& Report() const { return report; }
    std::optional<AwayReport> Take();

    Utility::Event<const AwayReport&> OnReport;

    // The clock's catch-up, as GameTurnManager announces it (public for tests).
    void HandleFastForwardStart(int seconds);
    void HandleFastForwardFinish();
    void HandleDemonAttacked(const OnDemonAttackInfo& info);

protected:
    void OnDestroy() override;

private:
    InGameData::GameDataManager* dataManager = nullptr;
    Gameplay::GameplayEventManager* gameplayEvents = nullptr;
    Gameplay::PlayerManager* playerManager = nullptr;
    bool gathering = false;
    AwayReport counting;
    uint64_t soulsBefore = 0;
    std::optional<AwayReport> report;
};

}  // namespace UI
