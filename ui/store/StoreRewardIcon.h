// StoreRewardIcon: one item as an icon — its sprite, the quantity ("X 1 500", "1 500" or none,
// by displayOption), its localized name and, for a demon, the rarity's name and colour on the
// card-rarity image. Used by the store cards, the items panels and the reward popup's steps.
//
// Main thread; the widget pointers (any may be null) are set by its builder (BuildRewardIcon).
// SetUpRewardIcon may be called again with another item: only what changed is rewritten.
#pragma once

#include "economy/store/StoreItemObject.h"
#include "engine/core/Component.h"
#include "ui/store/ItemsSpriteData.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Localization {
class LocalizationText;
}

namespace UI::Detail {

class StoreRewardIcon : public Engine::Component {
public:
    enum class RewardDisplayOption { onlyIcon = 0, iconAndQuantitySimple = 1, iconAndQuantityXPrefix = 2 };

    Engine::UI::Image* rewardIconImage = nullptr;
    Engine::UI::Text* displayText = nullptr;
    Localization::LocalizationText* titleText = nullptr;
    Localization::LocalizationText* rarityText = nullptr;
    Engine::UI::Text* rarityLabel = nullptr;
    Engine::UI::Image* cardRarity = nullptr;
    RewardDisplayOption displayOption = RewardDisplayOption::iconAndQuantityXPrefix;
    ItemsSpriteData spritesData;

    virtual void SetUpRewardIcon(const Economy::StoreItemObject& item);
    const Economy::StoreItemObject& TargetItem() const { return targetItem; }

    // "X 1 500" (thin-space grouping) for the X option, "1 500" for the simple one.
    static std::string QuantityText(RewardDisplayOption option, int quantity);

private:
    Economy::StoreItemObject targetItem;
};

}  // namespace UI::Detail
