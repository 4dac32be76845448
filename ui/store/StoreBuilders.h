// StoreBuilders: the builder functions (our prefabs) of the store screen and its popups.
//
//   BuildStoreContent   fills a UIStoreScreen made by BuildTitledScreen: the row of tab buttons
//                       (ButtonTabDailyDeal, ButtonTabSpecialOffers, ButtonTabChests,
//                       ButtonTabRubies, ButtonTabGold) and the five tab objects (DailyDealTab,
//                       SpecialOffersTab, ChestsTab, RubiesTab, ResourcesTab), each a scroll
//                       view of cards; the daily deals carry the countdown to new deals
//                       (DealsCountdown). Cards are named Card_<itemId>, their price tags
//                       ButtonBuy_<itemId>, their info buttons ButtonInfo_<itemId>.
//   BuildStorePopups    the store's popups, drawn over the screens and the status strip:
//                       ProductPopup (ButtonConfirmPurchase, ButtonCloseProduct), PaymentPopup
//                       (ButtonConfirmPayment, ButtonClosePayment) and the RewardPopup (its
//                       steps DemonRewardStep, ResourceRewardStep and ChestRewardStep with
//                       ButtonRewardNext on each card step and ButtonOpenChest on the chest, the
//                       summary with ButtonRewardDone).
//   BuildRewardIcon, BuildStoreCard…  the parts, for the tabs' and panels' templates.
//
// Call while the UI scene is being built (the parts made later, cards and icons, carry their
// own injector). Sizes are in the canvas's logical points (540 wide).
#pragma once

#include "engine/core/GameObject.h"
#include "ui/screens/ScreenBuilders.h"

namespace UI {

class RewardPopup;
class StorePopups;
class UIStoreScreen;

namespace Detail {
class PriceTag;
class StoreCard;
class StoreRewardIcon;
class StoreScreenContents;
}  // namespace Detail

struct StorePopupParts {
    StorePopups* popups = nullptr;
    RewardPopup* reward = nullptr;
};

// `popups` may be null (no confirmation: virtual items are bought at once).
Detail::StoreScreenContents& BuildStoreContent(UIStoreScreen& store, const ScreenFrame& frame, StorePopups* popups);
StorePopupParts BuildStorePopups(Engine::GameObject& parent);

namespace Detail {
// An item icon with its quantity below, `size` points square (the quantity adds 24 below).
StoreRewardIcon& BuildRewardIcon(Engine::GameObject& parent, float size);
PriceTag& BuildPriceTag(Engine::GameObject& parent, std::string name);
StoreCard& BuildSingleCard(Engine::GameObject& parent);
StoreCard& BuildDemonCard(Engine::GameObject& parent);
StoreCard& BuildBundleCard(Engine::GameObject& parent);
}  // namespace Detail

}  // namespace UI
