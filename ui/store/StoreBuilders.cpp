/*
 * Builds the store's widget trees in code and fills the pointers its components work through.
 * Cards and reward icons can be made while the game runs, so each grows under an inactive root
 * with its own injector and is switched on once complete. BuildStoreContent makes the tab row and
 * one scrolling page per tab, and gives each page the functions that build its cards.
 * BuildStorePopups makes the product, payment and reward popups; the StorePopups it returns is
 * what BuildStoreContent accepts as its popups argument. Positions are an anchor, a pivot, an
 * offset and a size, with y growing downwards.
 */
#include "ui/store/StoreBuilders.h"

#include "accounts/localization/LocalizationText.h"
#include "audio/AudioEventEmitter.h"
#include "economy/groups/DailyDealsCountdown.h"
#include "engine/core/Injector.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIStoreScreen.h"
#include "ui/screens/UIStyle.h"
#include "ui/screens/UtilityButton.h"
#include "ui/store/ChestRewardPopupStep.h"
#include "ui/store/DisplayItemsPanel.h"
#include "ui/store/PaymentPopup.h"
#include "ui/store/PriceTag.h"
#include "ui/store/ProductPopup.h"
#include "ui/store/RewardPopup.h"
#include "ui/store/RewardPopupStep.h"
#include "ui/store/StoreCard.h"
#include "ui/store/StoreDealsCountdown.h"
#include "ui/store/StorePopups.h"
#include "ui/store/StoreRewardIcon.h"
#include "ui/store/StoreScreenContents.h"
#include "ui/store/StoreTab.h"

namespace UI {

using Engine::GameObject;
using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::Vec2;

namespace {

// Two columns of cards take 244 + 12 + 244 = 500 units. The offsets inside the card builders are
// plain numbers chosen for this size, so a change here means going through them as well.
constexpr float StoreCardWidth = 244;
constexpr float StoreCardHeight = 300;
constexpr float StoreCardSpacing = 12;
constexpr float StoreTabRowHeight = 64;
constexpr float StoreIconSize = 64;
constexpr Engine::UI::Color StoreCardBody = Engine::UI::Color::FromHex("#221A2B");
constexpr Engine::UI::Color StoreScreenBody = Engine::UI::Color::FromHex("#1D1625");
constexpr Engine::UI::Color StoreScreenRim = Engine::UI::Color::FromHex("#A8803E");

// Used on labels made with Factory::Label, whose text is set through a localization component.
// Labels made with PlainLabel are handed over as Text pointers instead.
Localization::LocalizationText* StoreLocOf(Engine::UI::Text& text) {
    return text.Object().GetComponent<Localization::LocalizationText>();
}

// A subtree made after the scene was built: it stays inactive while it is made and carries its
// own injector, so its buttons get their sound and its components their collaborators when it
// first shows.
GameObject& StoreRuntimeRoot(GameObject& parent, std::string name) {
    GameObject& root = CreateUIObject(parent, std::move(name));
    // This comes before any component is added, so the builder can fill in pointers before the
    // components wake.
    root.SetActive(false);
    root.AddComponent<Engine::InjectOnAwake>(true, true);
    return root;
}

Factory::LabelStyle StoreStyle(float size, const char* font = Style::BodyFont,
                               Engine::UI::Color color = Style::TextOnDark) {
    Factory::LabelStyle style;
    style.size = size;
    style.font = font;
    style.color = color;
    return style;
}

UtilityButton& StoreButton(GameObject& parent, std::string name, const char* sprite, std::string key,
                           const char* icon = "") {
    Factory::ButtonParts parts;
    auto& button = Factory::Button<UtilityButton>(parent, std::move(name), sprite, std::move(key), icon, &parts);
    if (parts.label != nullptr) parts.label->SetFontSize(Style::SectionSize);
    return button;
}

// The emitter is a small 8 by 8 rect in the parent's centre, which callers move to sit behind or
// over their icon. Capacity has to cover a burst of RewardPopupStep::CelebrationEmbers (48); the
// callers pass 64 and 96. Positive gravity pulls the embers down, as y grows downwards.
Engine::UI::ParticleSystem& StoreEmbers(GameObject& parent, int capacity) {
    GameObject& object = CreateUIObject(parent, "Celebration");
    RectOf(object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8, 8});
    auto& particles = object.AddComponent<Engine::UI::ParticleSystem>();
    particles.SetCapacity(static_cast<std::size_t>(capacity));
    particles.SetSprite("particle_ember");
    // The embers lie over the step's content, so they must not take the taps meant for what is
    // under them.
    particles.SetRaycastTarget(false);
    auto& settings = particles.Configure();
    settings.lifetime = {0.6f, 1.2f};
    settings.speed = {160, 420};
    settings.gravity = {0, 360};
    settings.startSize = 28;
    settings.endSize = 10;
    settings.startColor = Style::White;
    settings.endColor = Style::Glow;
    return particles;
}

// The card's common parts: frame, shine, price tag, info button, the dimmed look.
template <typename C>
C& StoreCardShell(GameObject& parent, GameObject*& root) {
    // The root goes back through the reference still inactive. The caller adds its own parts and
    // then has to call StoreFinishRuntimeRoot, or the card never appears. C can be any card
    // component with the animator, frameImage, priceTag and infoButton fields set below.
    root = &StoreRuntimeRoot(parent, "Card");
    RectOf(*root).Place({0, 0}, {0, 0}, {0, 0}, {StoreCardWidth, StoreCardHeight});
    C& card = root->AddComponent<C>();
    // Despite the field's name this is a CanvasGroup, which acts on the card as a whole, not an
    // Animator with states.
    card.animator = &root->AddComponent<Engine::UI::CanvasGroup>();
    // Two opaque fills, the item's colour as a rim around a dark body: a software renderer
    // copies opaque fills straight into the frame, where a translucent sprite is blended pixel
    // by pixel (a full tab of cards is most of the screen).
    auto& frame = Factory::Panel(*root, "Frame", "", Style::White);
    card.frameImage = &frame;
    // The inset of 3 on each side is what leaves the frame's colour visible as a rim.
    Factory::Panel(*root, "Body", "", StoreCardBody, {3, 3, 3, 3}).SetRaycastTarget(false);
    auto& shine = Factory::Icon(*root, "Shine", "store_card_shine");
    shine.SetRaycastTarget(false);
    RectOf(shine.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 96}, {150, 150});
    card.priceTag = &Detail::BuildPriceTag(*root, "ButtonBuy");
    // Anchored to the bottom: the tag is 52 tall and ends 14 above the card's edge, so it starts
    // at y = 300 - 14 - 52 = 234. Card content has to fit above that.
    RectOf(card.priceTag->Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -14}, {200, 52});
    Factory::ButtonParts info;
    card.infoButton = &Factory::Button<UtilityButton>(*root, "ButtonInfo", "button_round", "", "icon_info", &info);
    RectOf(*info.object).Place({1, 0}, {1, 0}, {-8, 8}, {Style::TouchTarget, Style::TouchTarget});
    return card;
}

// Call this last, when all pointers are set. An icon finished inside a card that is still inactive
// stays asleep until the card's own root is finished, so the card can go on changing the icon
// after BuildRewardIcon returns.
void StoreFinishRuntimeRoot(GameObject& root) {
    root.SetActive(true);
}

}  // namespace

namespace Detail {

// The icon is a square of the given size with a 24 unit line for the quantity below it, so grids
// that hold icons need cells of size by size + 24. The picture is inset by 4 on each side to leave
// the rarity plate showing as a border. The position is only a default, which callers replace
// unless a layout group does it.
StoreRewardIcon& BuildRewardIcon(GameObject& parent, float size) {
    GameObject& root = StoreRuntimeRoot(parent, "RewardIcon");
    RectOf(root).Place({0, 0}, {0, 0}, {0, 0}, {size, size + 24});
    auto& icon = root.AddComponent<StoreRewardIcon>();
    auto& rarity = Factory::Icon(root, "CardRarity", "panel_inner");
    RectOf(rarity.Object()).Place({0, 0}, {0, 0}, {0, 0}, {size, size});
    icon.cardRarity = &rarity;
    auto& image = Factory::Icon(root, "Icon", "");
    image.SetPreserveAspect(true);
    RectOf(image.Object()).Place({0, 0}, {0, 0}, {4, 4}, {size - 8, size - 8});
    icon.rewardIconImage = &image;
    auto& quantity = Factory::PlainLabel(root, "Quantity", "", StoreStyle(Style::SmallSize, Style::BoldFont));
    quantity.SetWrap(false);
    // The quantity reaches 8 units past the icon on both sides, which gives long amounts some room
    // without wrapping.
    RectOf(quantity.Object()).Place({0, 0}, {0, 0}, {-8, size}, {size + 16, 24});
    icon.displayText = &quantity;
    StoreFinishRuntimeRoot(root);
    return icon;
}

// Both ways of showing a price are built as sibling panels over the same button, and the tag holds
// pointers to both so that it can switch between them. The virtual currency panel starts visible
// and the real money one hidden. Unlike a card, the tag has no inactive root or injector of its
// own and relies on the tree it is built into.
PriceTag& BuildPriceTag(GameObject& parent, std::string name) {
    GameObject& object = CreateUIObject(parent, std::move(name));
    object.AddComponent<Engine::UI::Image>().SetSprite("store_tag");
    object.AddComponent<Audio::AudioEventEmitter>("click");
    auto& tag = object.AddComponent<PriceTag>();
    tag.SetTargetGraphic(object.GetComponent<Engine::UI::Image>());
    GameObject& virtualPanel = CreateUIObject(object, "VirtualMoneyPanel");
    RectOf(virtualPanel).Stretch();
    auto& currency = Factory::Icon(virtualPanel, "CurrencyIcon", "icon_gold");
    RectOf(currency.Object()).Place({0, 0.5f}, {0, 0.5f}, {18, 0}, {32, 32});
    tag.currencyImage = &currency;
    Factory::LabelStyle priceStyle = StoreStyle(Style::SectionSize, Style::BoldFont, Style::White);
    priceStyle.wrap = false;
    auto& price = Factory::PlainLabel(virtualPanel, "Price", "", priceStyle);
    // The left margin of 56 clears the currency icon, which ends at 18 + 32 = 50. The real money
    // price has no icon and uses even margins, so it sits centred.
    RectOf(price.Object()).Stretch({56, 4, 16, 4});
    tag.priceText = &price;
    GameObject& realPanel = CreateUIObject(object, "RealMoneyPanel");
    RectOf(realPanel).Stretch();
    auto& realPrice = Factory::PlainLabel(realPanel, "RealMoneyPrice", "", priceStyle);
    RectOf(realPrice.Object()).Stretch({16, 4, 16, 4});
    tag.realMoneyPriceText = &realPrice;
    tag.VirtualMoneyPanel = &virtualPanel;
    tag.RealMoneyPanel = &realPanel;
    realPanel.SetActive(false);
    return tag;
}

StoreCard& BuildSingleCard(GameObject& parent) {
    GameObject* root = nullptr;
    auto& card = StoreCardShell<StoreCardSingle>(parent, root);
    auto& icon = BuildRewardIcon(*root, 150);
    RectOf(icon.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 22}, {150, 174});
    // This card has no rarity plate. Hiding the object alone would leave the icon a pointer
    // through which it could still change the plate, so the pointer is cleared too.
    icon.cardRarity->Object().SetActive(false);
    icon.cardRarity = nullptr;
    icon.displayText->SetFontSize(Style::SectionSize);
    auto& title = Factory::Label(*root, "Title", "", StoreStyle(Style::BodySize, Style::BoldFont));
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 196}, {StoreCardWidth - 24, 40});
    // The title is a child of the card, not of the icon, yet the icon fills it in, so setting the
    // icon's reward also names the card. It starts at y = 196, right where the icon ends (22 +
    // 174).
    icon.titleText = StoreLocOf(title);
    card.rewardIcon = &icon;
    StoreFinishRuntimeRoot(*root);
    return card;
}

StoreCard& BuildDemonCard(GameObject& parent) {
    GameObject* root = nullptr;
    auto& card = StoreCardShell<StoreDemonCard>(parent, root);
    auto& backdrop = Factory::Icon(*root, "Backdrop", "store_demon_backdrop");
    RectOf(backdrop.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 34}, {128, 150});
    auto& icon = BuildRewardIcon(*root, 140);
    RectOf(icon.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {140, 164});
    icon.cardRarity->Object().SetActive(false);
    // The icon's own plate is hidden and its pointer moved to the card's backdrop, so whatever the
    // icon does to show rarity is applied to the backdrop. The backdrop is created before the icon
    // in order to lie behind it.
    icon.cardRarity = &backdrop;
    icon.displayText->SetFontSize(Style::SectionSize);
    auto& rarity = Factory::Label(*root, "Rarity", "", StoreStyle(Style::SmallSize, Style::BoldFont));
    RectOf(rarity.Object()).Place({0, 0}, {0, 0}, {12, 10}, {150, 24});
    rarity.SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    icon.rarityText = StoreLocOf(rarity);
    icon.rarityLabel = &rarity;
    auto& title = Factory::Label(*root, "Title", "", StoreStyle(Style::BodySize, Style::BoldFont));
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 206}, {StoreCardWidth - 24, 32});
    icon.titleText = StoreLocOf(title);
    card.rewardIcon = &icon;
    StoreFinishRuntimeRoot(*root);
    return card;
}

StoreCard& BuildBundleCard(GameObject& parent) {
    GameObject* root = nullptr;
    auto& card = StoreCardShell<StoreCardBundle>(parent, root);
    auto& title = Factory::Label(*root, "Title", "", StoreStyle(Style::SectionSize, Style::TitleFont));
    // Shifted left by 16 and narrowed to 180, the title spans x = 16 to 196 and keeps clear of the
    // info button in the top right corner.
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {-16, 12}, {StoreCardWidth - 64, 40});
    // Here the card itself holds the title, because a bundle has several icons and none of them
    // speaks for the whole.
    card.titleText = StoreLocOf(title);
    GameObject& items = CreateUIObject(*root, "Items");
    RectOf(items).Place({0.5f, 0}, {0.5f, 0}, {0, 60}, {StoreCardWidth - 24, 164});
    auto& grid = items.AddComponent<Engine::UI::GridLayoutGroup>();
    // Three cells need 3 * 64 + 2 * 8 = 208 of the 220 units available, so a row holds at most
    // three icons. The extra 24 in height is the quantity line of BuildRewardIcon.
    grid.SetCellSize({StoreIconSize, StoreIconSize + 24});
    grid.SetSpacing({8, 4});
    grid.SetChildAlignment(Engine::UI::TextAnchor::UpperCenter);
    auto& panel = root->AddComponent<DisplayItemsPanel>();
    panel.displayPanel = &items;
    // The panel gets a function rather than finished icons, since the number of items is known
    // only when a bundle is set.
    panel.iconBuilder = [](GameObject& parent) -> StoreRewardIcon& { return BuildRewardIcon(parent, StoreIconSize); };
    card.displayPanel = &panel;
    StoreFinishRuntimeRoot(*root);
    return card;
}

}  // namespace Detail

namespace {

// One row of the table that drives BuildStoreContent: the tab's value, the object names of its
// page and its button, the label's localization key and the button's icon.
struct StoreTabLayout {
    StoreTabs tab;
    const char* object;
    const char* button;
    const char* key;
    const char* icon;
};

// The order here is the order of the buttons from left to right. Pages are stored by the enum's
// value instead, so rows can be rearranged without touching that. The Gold tab's page is named
// ResourcesTab, in line with the screen's resourcesTab field.
constexpr StoreTabLayout StoreTabLayouts[] = {
    {StoreTabs::DailyDeal, "DailyDealTab", "ButtonTabDailyDeal", "store_tabDeals", "icon_card_rare"},
    {StoreTabs::SpecialOffers, "SpecialOffersTab", "ButtonTabSpecialOffers", "store_tabOffers", "icon_trophy"},
    {StoreTabs::Chests, "ChestsTab", "ButtonTabChests", "store_tabChests", "icon_chest"},
    {StoreTabs::Rubies, "RubiesTab", "ButtonTabRubies", "store_tabRubies", "icon_ruby"},
    {StoreTabs::Gold, "ResourcesTab", "ButtonTabGold", "store_tabGold", "icon_gold"},
};

// A tab button only passes its tab value to the contents component, which does the switching. Both
// fields are set right after the button is made; until then a press does nothing.
class StoreTabButton final : public UIButtonBase {
public:
    Detail::StoreScreenContents* contents = nullptr;
    StoreTabs tab = StoreTabs::DailyDeal;

protected:
    void OnSubmit() override {
        if (contents != nullptr) contents->SelectTab(tab);
    }
};

// Builds one page: an optional countdown line and, under it, a vertically scrolling grid two cards
// wide. The page is empty at this point; the tab component receives the scroll view, the grid's
// object and the card builders, and cards are added through those.
Detail::StoreTab& StoreBuildTab(GameObject& parent, const StoreTabLayout& layout, bool countdown) {
    GameObject& page = CreateUIObject(parent, layout.object);
    // Starts 8 units below the tab row, at y = 72.
    RectOf(page).Stretch({0, StoreTabRowHeight + 8, 0, 0});
    auto& tab = page.AddComponent<Detail::StoreTab>();
    tab.contents = &page;
    float top = 0;
    if (countdown) {
        auto& text = Factory::Label(page, "DealsCountdown", Economy::DailyDealsCountdown::NewDealsInKey,
                                    StoreStyle(Style::BodySize, Style::BoldFont, Style::Glow));
        RectOf(text.Object()).Place({0, 0}, {0, 0}, {0, 0}, {0, 28});
        // Anchoring to both sides makes the line as wide as the page, whatever its width; the
        // offsets then fix its height at 28. With a gap of 8 the cards start at 36.
        RectOf(text.Object()).SetAnchors({0, 0}, {1, 0});
        RectOf(text.Object()).SetOffsets({0, 0}, {0, 28});
        text.Object().AddComponent<Detail::StoreDealsCountdown>();
        top = 36;
    }
    GameObject& viewObject = CreateUIObject(page, "Cards");
    RectOf(viewObject).Stretch({0, top, 0, 0});
    auto& view = viewObject.AddComponent<Engine::UI::ScrollView>();
    view.SetDirections(false, true);
    GameObject& content = CreateUIObject(viewObject, "Content");
    auto& rect = RectOf(content);
    // The content is pinned to the top edge at full width with no height of its own; the size
    // fitter below gives it the grid's height. Five cards make three rows: 3 * 300 + 2 * 12 + 16
    // of padding = 940. Without the fitter the view would have a content of zero height and
    // nothing to scroll.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0, 0});
    rect.SetOffsets({0, 0}, {0, 0});
    auto& grid = content.AddComponent<Engine::UI::GridLayoutGroup>();
    grid.SetCellSize({StoreCardWidth, StoreCardHeight});
    grid.SetSpacing({StoreCardSpacing, StoreCardSpacing});
    grid.SetConstraint(Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount, 2);
    grid.SetChildAlignment(Engine::UI::TextAnchor::UpperCenter);
    grid.SetPadding({0, 0, 0, 16});
    content.AddComponent<Engine::UI::ContentSizeFitter>().SetFit(Engine::UI::ContentSizeFitter::Fit::Unconstrained,
                                                                 Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    view.SetContent(&rect);
    tab.scrollView = &view;
    tab.storeCardsPanel = &content;
    // These fields hold functions that build a card on each call, not shared template objects.
    // Chests and resources look alike and use the same one.
    tab.resourceCardPrefab = [](GameObject& p) -> Detail::StoreCard& { return Detail::BuildSingleCard(p); };
    tab.chestCardPrefab = tab.resourceCardPrefab;
    tab.demonStoreCardPrefab = [](GameObject& p) -> Detail::StoreCard& { return Detail::BuildDemonCard(p); };
    tab.bundleStoreCardPrefab = [](GameObject& p) -> Detail::StoreCard& { return Detail::BuildBundleCard(p); };
    return tab;
}

// The store's cards cover most of the screen and its page scrolls, so the screen's panel is
// drawn as opaque fills (a body and a gold rim) rather than the translucent panel sprite: on a
// software renderer a translucent full-screen sprite is blended pixel by pixel, every frame,
// while opaque fills are copied straight into the frame. The look stays the panel's.
void StoreOpaqueBackground(GameObject& screen) {
    // The panel is found by name, so renaming it where the screen is made leaves the old look in
    // place without an error. The rim is the 2 units that the body, a child of the panel, does not
    // cover.
    GameObject* panel = screen.FindChild("Background");
    if (panel == nullptr) return;
    auto* image = panel->GetComponent<Engine::UI::Image>();
    if (image == nullptr) return;
    image->SetSprite("");
    image->SetColor(StoreScreenRim);
    Factory::Panel(*panel, "Body", "", StoreScreenBody, {2, 2, 2, 2}).SetRaycastTarget(false);
}

}  // namespace

// Adds the contents component to the store screen, then builds the row of buttons and their pages
// inside the frame's content. It fills both the contents' tabs and the screen's own tab fields, so
// the two refer to the same pages. The popups pointer is stored as given and not used here.
Detail::StoreScreenContents& BuildStoreContent(UIStoreScreen& store, const ScreenFrame& frame, StorePopups* popups) {
    GameObject& content = *frame.content;
    auto& contents = store.Object().AddComponent<Detail::StoreScreenContents>();
    StoreOpaqueBackground(store.Object());
    contents.storeScreen = &store;
    contents.popups = popups;

    GameObject& row = CreateUIObject(content, "TabRow");
    RectOf(row).Place({0, 0}, {0, 0}, {0, 0}, {0, StoreTabRowHeight});
    RectOf(row).SetAnchors({0, 0}, {1, 0});
    RectOf(row).SetOffsets({0, 0}, {0, StoreTabRowHeight});
    auto& layout = row.AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout.SetSpacing(4);
    layout.SetControlChildSize(true, true);
    layout.SetChildForceExpand(true, true);

    // Indexed by the StoreTabs value, so the entries must stay in the order of that enum. A
    // mismatch would still compile and would open the wrong page for a button.
    Engine::GameObject** slots[] = {&store.dailyDealTab, &store.specialOffersTab, &store.chestsTab, &store.rubiesTab,
                                    &store.resourcesTab};
    // Inside the loop the name layout means the table row and hides the layout group declared
    // above.
    for (const StoreTabLayout& layout : StoreTabLayouts) {
        Factory::ButtonParts parts;
        auto& button = Factory::Button<StoreTabButton>(row, layout.button, "tab", layout.key, layout.icon, &parts, true);
        button.contents = &contents;
        button.tab = layout.tab;
        if (parts.label != nullptr) {
            // The icon fills y = 4 to 34 of the button and the label takes the rest below it, on
            // one line so that a long translation cannot push into the icon.
            RectOf(parts.label->Object()).Stretch({2, 34, 2, 2});
            parts.label->SetFontSize(Style::SmallSize);
            parts.label->SetWrap(false);
        }
        if (parts.icon != nullptr) RectOf(parts.icon->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 4}, {30, 30});
        auto& tab = StoreBuildTab(content, layout, layout.tab == StoreTabs::DailyDeal);
        // The marker is the background of the tab's own button, which lets the page colour its
        // button when it is selected.
        tab.tabMarker = parts.background;
        tab.selectedColor = Style::White;
        // The daily deals are the one tab with a daily purchase limit, and also the one with the
        // countdown.
        tab.limitPurchasesPerDay = layout.tab == StoreTabs::DailyDeal;
        contents.tabs[static_cast<size_t>(layout.tab)] = &tab;
        *slots[static_cast<size_t>(layout.tab)] = &tab.Object();
    }
    // Done after the loop, when the screen's tab fields already point at their pages.
    store.SetTargetTab(StoreTabs::DailyDeal);
    return contents;
}

namespace {

// A popup's panel: a dim over everything and a frame. `keepStrip`: the reward popup, which
// leaves the currencies in sight and stays up for seconds at a time, in the frame's opaque cut
// (copied, not blended, on a software renderer).
GameObject& StorePopupPanel(GameObject& parent, std::string name, Vec2 size, GameObject*& frame,
                            bool keepStrip = false) {
    GameObject& root = CreateUIObject(parent, std::move(name));
    RectOf(root).Stretch();
    auto& dim = Factory::Dim(root);
    if (keepStrip) RectOf(dim.Object()).Stretch({0, Style::HudHeight, 0, 0});
    auto& framed = Factory::Panel(root, "Frame", keepStrip ? "reward_frame" : "popup_frame");
    // The frame moves down by half the strip's height, which centres it in the space under the
    // strip rather than on the whole screen.
    RectOf(framed.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, keepStrip ? Style::HudHeight / 2 : 0}, size);
    frame = &framed.Object();
    // The root is returned still active. The caller hides it or leaves that to the component that
    // owns it.
    return root;
}

UtilityButton& StoreCloseButton(GameObject& frame, std::string name) {
    Factory::ButtonParts parts;
    auto& close = Factory::Button<UtilityButton>(frame, std::move(name), "button_round", "", "icon_close", &parts);
    // The button's centre sits 18 units inside the frame's top right corner; being 52 wide, it
    // sticks out 8 units past both edges.
    RectOf(*parts.object).Place({1, 0}, {0.5f, 0.5f}, {-18, 18}, {52, 52});
    return close;
}

// The components sit on the root that covers the screen, while the widgets go into the frame, so
// hiding the root hides the dim as well. From top to bottom the name ends at 84, the description
// takes 88 to 152, the items 164 to 364 and the price button 420 to 480 of the 520 units.
Detail::ProductPopup& StoreBuildProductPopup(GameObject& parent) {
    GameObject* frame = nullptr;
    GameObject& root = StorePopupPanel(parent, "ProductPopup", {460, 520}, frame);
    auto& popup = root.AddComponent<Detail::ProductPopup>();
    auto& name = Factory::Label(*frame, "ProductName", "", StoreStyle(Style::TitleSize, Style::TitleFont));
    RectOf(name.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {360, 48});
    popup.productNameText = StoreLocOf(name);
    auto& description = Factory::Label(*frame, "Description", "", StoreStyle(Style::BodySize));
    RectOf(description.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 88}, {380, 64});
    popup.descriptionText = StoreLocOf(description);
    GameObject& items = CreateUIObject(*frame, "Items");
    RectOf(items).Place({0.5f, 0}, {0.5f, 0}, {0, 164}, {380, 200});
    auto& grid = items.AddComponent<Engine::UI::GridLayoutGroup>();
    // The cells match the icons built below: 110 wide and 110 + 24 high. Three of them take 350 of
    // the 380 units, so change both numbers together.
    grid.SetCellSize({110, 134});
    grid.SetSpacing({10, 6});
    grid.SetChildAlignment(Engine::UI::TextAnchor::MiddleCenter);
    auto& panel = root.AddComponent<Detail::DisplayItemsPanel>();
    panel.displayPanel = &items;
    panel.iconBuilder = [](GameObject& p) -> Detail::StoreRewardIcon& { return Detail::BuildRewardIcon(p, 110); };
    popup.displayPanel = &panel;
    auto& tag = Detail::BuildPriceTag(*frame, "ButtonConfirmPurchase");
    RectOf(tag.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {240, 60});
    popup.priceTag = &tag;
    popup.closeButton = &StoreCloseButton(*frame, "ButtonCloseProduct");
    root.SetActive(false);
    return popup;
}

Detail::PaymentPopup& StoreBuildPaymentPopup(GameObject& parent) {
    GameObject* frame = nullptr;
    GameObject& root = StorePopupPanel(parent, "PaymentPopup", {440, 380}, frame);
    auto& popup = root.AddComponent<Detail::PaymentPopup>();
    auto& title = Factory::PlainLabel(*frame, "Title", "", StoreStyle(Style::SectionSize, Style::TitleFont));
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {340, 72});
    popup.titleText = &title;
    auto& gainIcon = Factory::Icon(*frame, "GainIcon", "bag_gold_1");
    // The pivot is on the icon's right edge, and the amount next to it has its pivot on the left,
    // so they meet around the middle with a gap of 16 whatever the length of the text. Both are
    // centred on y = 170.
    RectOf(gainIcon.Object()).Place({0.5f, 0}, {1, 0}, {-8, 122}, {96, 96});
    auto& gain =
        Factory::PlainLabel(*frame, "CurrencyGain", "", StoreStyle(Style::TitleSize, Style::BoldFont, Style::Glow));
    gain.SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    RectOf(gain.Object()).Place({0.5f, 0}, {0, 0}, {8, 146}, {180, 48});
    popup.currencyGain = &gain;
    auto& tag = Detail::BuildPriceTag(*frame, "ButtonConfirmPayment");
    RectOf(tag.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {220, 60});
    popup.priceTag = &tag;
    popup.closeButton = &StoreCloseButton(*frame, "ButtonClosePayment");
    root.SetActive(false);
    return popup;
}

// The look a card step shares: the item's name, its icon over the rays, its quantity and the
// button that ends the step.
// `covering`: the step lies over another (the chest's) and hides it with a frame of its own.
template <typename S>
S& StoreBuildRewardStep(GameObject& parent, std::string name, std::string buttonName, std::string buttonKey,
                        bool covering = false) {
    // S has to be RewardPopupStep or derived from it. The step fills its parent and hides itself
    // at the end; ShowPopup switches it on. The same builder serves the steps of the popup and
    // those inside the chest step, so a layout change here reaches all four.
    GameObject& root = CreateUIObject(parent, std::move(name));
    RectOf(root).Stretch();
    auto& step = root.AddComponent<S>();
    // Inside the frame's rim, opaque: it hides what is under it at the price of a copy.
    if (covering) Factory::Panel(root, "Cover", "", StoreCardBody, {16, 16, 16, 16});
    auto& rays = Factory::Icon(root, "Rays", "reward_rays");
    rays.SetRaycastTarget(false);
    RectOf(rays.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 250}, {360, 360});
    step.rays = &rays;
    auto& icon = Detail::BuildRewardIcon(root, 200);
    // The icon is 224 high with the quantity line, so centring it on 262 puts its top at 150 and
    // the middle of the 200 unit picture at 250, exactly where the rays and the embers are
    // centred.
    RectOf(icon.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 262}, {200, 224});
    icon.Object().SetActive(true);
    icon.displayText->SetFontSize(Style::TitleSize);
    // Widened to 320 for the larger font; starting at -60 keeps it centred on the 200 unit icon.
    RectOf(icon.displayText->Object()).Place({0, 0}, {0, 0}, {-60, 204}, {320, 40});
    icon.cardRarity->Object().SetActive(false);
    icon.cardRarity = nullptr;
    auto& title = Factory::Label(root, "ItemName", "", StoreStyle(Style::TitleSize, Style::TitleFont));
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {380, 56});
    icon.titleText = StoreLocOf(title);
    auto& rarity = Factory::Label(root, "Rarity", "", StoreStyle(Style::SectionSize, Style::BoldFont));
    RectOf(rarity.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 92}, {300, 30});
    icon.rarityText = StoreLocOf(rarity);
    icon.rarityLabel = &rarity;
    step.rewardIcon = &icon;
    step.celebration = &StoreEmbers(root, 64);
    RectOf(step.celebration->Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 250}, {8, 8});
    step.rewardSound = &root.AddComponent<Audio::AudioEventEmitter>("reward");
    auto& next = StoreButton(root, std::move(buttonName), "button_primary", std::move(buttonKey));
    RectOf(next.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -36}, {260, Style::ButtonHeight});
    // The cooldown runs from the moment the button is enabled and equals the 0.35 second pop-in of
    // Celebrate, so a hurried second tap does not end a step that has only just appeared.
    next.cooldownOnEnable = true;
    next.buttonCooldown = 0.35f;
    step.popupActionButton = &next;
    root.SetActive(false);
    return step;
}

// Unlike a card step this one has no continue button: a tap on the chest drives it. The base
// rewardIcon stays unset here, and the chest picture goes to chestRewardIcon. The two steps that
// present the contents are made last and lie over the chest.
Detail::ChestRewardPopupStep& StoreBuildChestStep(GameObject& parent) {
    GameObject& root = CreateUIObject(parent, "ChestRewardStep");
    RectOf(root).Stretch();
    auto& step = root.AddComponent<Detail::ChestRewardPopupStep>();
    auto& rays = Factory::Icon(root, "Rays", "reward_rays");
    rays.SetRaycastTarget(false);
    RectOf(rays.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 280}, {400, 400});
    step.rays = &rays;
    auto& title = Factory::Label(root, "ChestName", "", StoreStyle(Style::TitleSize, Style::TitleFont));
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {380, 56});
    // The chest, and over it the control a tap opens it with.
    GameObject& chest = CreateUIObject(root, "Chest");
    RectOf(chest).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 280}, {260, 260});
    auto& icon = Detail::BuildRewardIcon(chest, 260);
    // The quantity line is hidden below, so the icon is cut to the square of the picture and lines
    // up with its container.
    RectOf(icon.Object()).Place({0, 0}, {0, 0}, {0, 0}, {260, 260});
    // The clips below address the icon by this name, so the two must change together. The animator
    // sits on the parent and scales only this child, which leaves the tap target at its full size
    // while the chest squashes and stretches.
    icon.Object().SetName("ChestIcon");
    icon.Object().SetActive(true);
    icon.displayOption = Detail::StoreRewardIcon::RewardDisplayOption::onlyIcon;
    icon.displayText->Object().SetActive(false);
    icon.cardRarity->Object().SetActive(false);
    icon.cardRarity = nullptr;
    icon.titleText = StoreLocOf(title);
    step.chestRewardIcon = &icon;
    step.chestLook = &chest.AddComponent<Engine::UI::CanvasGroup>();
    auto& animator = chest.AddComponent<Engine::UI::Animator>();
    using Clip = Engine::UI::AnimationClip;
    // In each clip the last key falls on the clip's length and returns to full size. The looping
    // ones also begin there, so neither a repeat nor a change of state makes the chest jump.
    Clip intro(0.5f, false);
    intro.Scale("ChestIcon", {{0, {0.2f, 0.2f}}, {0.35f, {1.15f, 1.15f}}, {0.5f, {1, 1}}});
    Clip idle(1.2f, true);
    idle.Scale("ChestIcon", {{0, {1, 1}}, {0.6f, {1.05f, 1.05f}}, {1.2f, {1, 1}}});
    Clip open(0.45f, false);
    open.Scale("ChestIcon", {{0, {1, 1}}, {0.1f, {1.2f, 0.85f}}, {0.25f, {0.9f, 1.15f}}, {0.45f, {1, 1}}});
    Clip openTap(0.3f, false);
    openTap.Scale("ChestIcon", {{0, {1, 1}}, {0.1f, {1.12f, 1.12f}}, {0.3f, {1, 1}}});
    Clip openIdle(1.0f, true);
    openIdle.Scale("ChestIcon", {{0, {1, 1}}, {0.5f, {1.02f, 1.02f}}, {1.0f, {1, 1}}});
    animator.AddState("intro", std::move(intro));
    animator.AddState("idle", std::move(idle));
    animator.AddState("open", std::move(open));
    animator.AddState("open_tap", std::move(openTap));
    animator.AddState("open_idle", std::move(openIdle));
    // An exit time of 1 lets a clip play to its end before the next state begins. No transition
    // leads into open or open_tap, so those have to be started by code; idle and open_idle repeat
    // until that happens.
    animator.AddTransition("intro", "idle").ExitTime(1);
    animator.AddTransition("open", "open_idle").ExitTime(1);
    animator.AddTransition("open_tap", "open_idle").ExitTime(1);
    step.animatorController = &animator;
    Factory::ButtonParts parts;
    auto& tapTarget = Factory::Button<UtilityButton>(chest, "ButtonOpenChest", "", "", "", &parts);
    // The button has no sprite and a clear colour: it is there to catch taps over the whole chest
    // and shows nothing.
    parts.background->SetColor(Style::Clear);
    RectOf(*parts.object).Stretch();
    tapTarget.cooldownOnEnable = true;
    // As long as the intro clip, so the chest has finished appearing before it can be opened.
    tapTarget.buttonCooldown = 0.5f;
    step.popupActionButton = &tapTarget;
    auto& hint = Factory::Label(root, "TapHint", "reward_tapToOpen",
                                StoreStyle(Style::SectionSize, Style::BoldFont, Style::Glow));
    RectOf(hint.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -48}, {360, 40});
    step.taptapText = &hint.Object();
    step.celebration = &StoreEmbers(root, 96);
    RectOf(step.celebration->Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 280}, {8, 8});
    step.rewardSound = &root.AddComponent<Audio::AudioEventEmitter>("whoosh");
    step.openSound = &root.AddComponent<Audio::AudioEventEmitter>("chest_open");
    // What comes out, over the chest.
    step.demonRewardStep = &StoreBuildRewardStep<Detail::DemonRewardPopupStep>(
        root, "ChestDemonStep", "ButtonRewardNext", "reward_continue", true);
    // These are separate from the popup's own steps. RewardPopup subscribes to its three steps
    // only, so the end of an inner step reaches the chest step's side and does not advance the
    // popup's list.
    step.resourceRewardStep = &StoreBuildRewardStep<Detail::RewardPopupStep>(
        root, "ChestResourceStep", "ButtonRewardNext", "reward_continue", true);
    root.SetActive(false);
    return step;
}

}  // namespace

// Builds everything under one stretched root and returns the two components a caller needs. The
// reward popup is made after the product and payment popups so that it lies above them.
StorePopupParts BuildStorePopups(GameObject& parent) {
    StorePopupParts parts;
    GameObject& root = CreateUIObject(parent, "StorePopups");
    RectOf(root).Stretch();
    auto& popups = root.AddComponent<StorePopups>();
    popups.productPopup = &StoreBuildProductPopup(root);
    popups.paymentPopup = &StoreBuildPaymentPopup(root);
    parts.popups = &popups;

    // The host stays active because RewardPopup watches its queue in Update; only the panel under
    // it is shown and hidden. That is also why the panel is not switched off here: Awake does it.
    GameObject& host = CreateUIObject(root, "RewardPopup");
    RectOf(host).Stretch();
    auto& reward = host.AddComponent<RewardPopup>();
    GameObject* frame = nullptr;
    GameObject& panel = StorePopupPanel(host, "Panel", {480, 640}, frame, true);
    reward.panel = &panel;
    // The steps have to be assigned before RewardPopup wakes, since Awake subscribes just to those
    // that are set. A step added later would show but never move on.
    reward.demonRewardPopup = &StoreBuildRewardStep<Detail::DemonRewardPopupStep>(
        *frame, "DemonRewardStep", "ButtonRewardNext", "reward_continue");
    reward.resourceRewardPopup = &StoreBuildRewardStep<Detail::RewardPopupStep>(*frame, "ResourceRewardStep",
                                                                                "ButtonRewardNext", "reward_continue");
    reward.chestRewardPopup = &StoreBuildChestStep(*frame);

    GameObject& summary = CreateUIObject(*frame, "Summary");
    RectOf(summary).Stretch();
    auto& heading =
        Factory::Label(summary, "SummaryTitle", "reward_summary", StoreStyle(Style::TitleSize, Style::TitleFont));
    RectOf(heading.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {380, 56});
    GameObject& items = CreateUIObject(summary, "Items");
    RectOf(items).Place({0.5f, 0}, {0.5f, 0}, {0, 110}, {420, 400});
    auto& grid = items.AddComponent<Engine::UI::GridLayoutGroup>();
    // Icons of 88 plus the 24 unit quantity line. Four take 4 * 88 + 3 * 12 = 388 of the 420 units
    // across, and three rows take 352 of the 400 down, so twelve rewards fit.
    grid.SetCellSize({88, 112});
    grid.SetSpacing({12, 8});
    grid.SetChildAlignment(Engine::UI::TextAnchor::UpperCenter);
    auto& display = summary.AddComponent<Detail::DisplayItemsPanel>();
    display.displayPanel = &items;
    display.iconBuilder = [](GameObject& p) -> Detail::StoreRewardIcon& { return Detail::BuildRewardIcon(p, 88); };
    reward.displayPanel = &display;
    auto& done = StoreButton(summary, "ButtonRewardDone", "button_primary", "reward_done");
    RectOf(done.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -36}, {260, Style::ButtonHeight});
    done.cooldownOnEnable = true;
    done.buttonCooldown = 0.35f;
    reward.summary = &summary;
    reward.summaryButton = &done;
    // Hidden until ShowSummary, which leaves it closed when there is just one reward to list.
    summary.SetActive(false);
    parts.reward = &reward;
    return parts;
}

}  // namespace UI
