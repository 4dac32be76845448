// TrophyRoadPanel: the trophy road as a row of cards, one per milestone (levels 1, 2, …),
// side by side cardSizeX points apart on the content of a horizontal scroll view. The cards
// are made with the scene (as many as the road can hold) and the panel shows one per
// milestone once the trophy road manager is ready; every frame the clock runs live it
// refreshes the shown cards.
//
// Component of the scroll view's content; main thread only. Collaborator (injected): the trophy
// road manager (without it no card shows). The builder fills trCards.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"

namespace Gameplay {
class TrophyRoadManager;
}

namespace UI {

class TrophyRoadCard;

class TrophyRoadPanel final : public Engine::Component {
public:
    float cardSizeX = 175;
    std::vector<TrophyRoadCard*> trCards;

    ~TrophyRoadPanel() override;
    void Inject(Gameplay::TrophyRoadManager* trophyRoadManager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    void SetUpPanel();
    int ShownCards() const { return shownCards; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<Gameplay::TrophyRoadManager> trophyRoadManager;
    int shownCards = 0;
};

}  // namespace UI
