/*
 * Builds cards that carry only an id and finds bound cards by a linear scan. GetCard skips unbound
 * cards even if their metaDemonId matches, so InitializeDemonCards must run first.
 */
#include "gameplay/demons/DemonCardData.h"

namespace InGameData {

DemonCardData DemonCardData::ForDemonIds(const std::vector<int>& ids) {
    std::vector<Gameplay::DemonCard> cards;
    cards.reserve(ids.size());
    for (int id : ids) {
        Gameplay::DemonCard card;
        card.metaDemonId = id;
        cards.push_back(std::move(card));
    }
    return DemonCardData(std::move(cards));
}

Gameplay::DemonCard* DemonCardData::GetCard(int demonId) {
    for (Gameplay::DemonCard& card : demonCards)
        if (card.TargetDemon != nullptr && card.TargetDemon->DemonId() == demonId) return &card;
    return nullptr;
}

}  // namespace InGameData
