// DemonCardData: the list of demon cards (one per demon, configured with the build) and its
// lookups. InitializeDemonCards binds every card to the loaded demons; the data manager calls it
// once the runtime objects of a load exist.
//
// Main thread. The cards keep pointers into the demon list, so rebind after every load.
#pragma once

#include <vector>

#include "gameplay/demons/DemonCard.h"

namespace InGameData {

class DemonCardData {
public:
    DemonCardData() = default;
    explicit DemonCardData(std::vector<Gameplay::DemonCard> cards) : demonCards(std::move(cards)) {}
    // One unconfigured card per id (no pictures): what a program without designer assets uses.
    static DemonCardData ForDemonIds(const std::vector<int>& ids);

    template <typename DemonList>
    void InitializeDemonCards(const DemonList& demons) {
        for (Gameplay::DemonCard& card : demonCards) card.InitializeDemonCard(demons);
    }

    // The first card bound to a demon with this id, or null.
    Gameplay::DemonCard* GetCard(int demonId);
    Gameplay::DemonCard* GetCard(const Gameplay::Detail::Demon& demon) { return GetCard(demon.DemonId()); }
    std::vector<Gameplay::DemonCard>& DemonCards() { return demonCards; }
    const std::vector<Gameplay::DemonCard>& DemonCards() const { return demonCards; }

private:
    std::vector<Gameplay::DemonCard> demonCards;
};

}  // namespace InGameData
