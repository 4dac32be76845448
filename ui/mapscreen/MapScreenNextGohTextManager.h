// MapScreenNextGohTextManager: when no gate is open (nor closed with its reward unclaimed),
// shows how long until the next queued gate opens ("map_nextGateIn").
//
// The nearest opening date is found when the component is enabled and again each time the map
// screen comes back (the home screen shown again) or the clock starts running live, which is
// when the map is seen anew; meanwhile the countdown text follows the clock every frame (its
// text rebuilt only when its figures change). A main-scene component: the data manager is
// injected, the panel and its localized text set by the builder. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/InjectionContext.h"

namespace Gameplay::Detail {
class GoH;
}
namespace InGameData {
class GameDataManager;
}
namespace Localization {
class LocalizationText;
}

namespace UI {

class UIScreenManager;

class MapScreenNextGohTextManager : public Engine::Component {
public:
    Engine::GameObject* nextGohTextPanel = nullptr;
    Localization::LocalizationText* nextGohTextLoc = nullptr;

    void Inject(InGameData::GameDataManager* data);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void CheckValidGoh(const std::vector<Gameplay::Detail::GoH*>& gates);
    Utility::DateTime NearestGohOpenDate() const { return nearestGohOpenDate; }
    bool AreGohQueued() const { return areGohQeueud; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Recheck();
    bool MapScreenShown();

    InGameData::GameDataManager* dataManager = nullptr;
    Utility::DateTime nearestGohOpenDate;
    bool areGohQeueud = false;
    bool wasShown = false;
    bool wasLive = false;
    int64_t shownFigures = INT64_MIN;
    Engine::Ref<UIScreenManager> screens;
};

}  // namespace UI
