/*
 * Assembles the gate screen, the attack screen and the home screen's button to the attacks as
 * trees of objects with fixed positions. Small helpers create and place one part; the builders
 * store pointers to these parts in the components that later fill, show and hide them. Taps come
 * back through the handlers added here, which call the card or toggle a panel. In BuildGateScreen
 * the order matters: GateActions and the payment popup must exist before the slots that point to
 * them, and the slot card before its tech panel.
 */
#include "ui/gate/GateScreenBuilder.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "audio/AudioEventEmitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/techs/TechPreviewInfo.h"
#include "ui/demons/DemonBuilders.h"
#include "ui/demons/UITechPanel.h"
#include "ui/gate/AttackScreenButton.h"
#include "ui/gate/AttackScreenCard.h"
#include "ui/gate/ButtonAssignDemon.h"
#include "ui/gate/GateActions.h"
#include "ui/gate/GateLook.h"
#include "ui/gate/GatePaymentPopup.h"
#include "ui/gate/GoHAssignDemonPanel.h"
#include "ui/gate/GoHRewardButton.h"
#include "ui/gate/GoHTechButton.h"
#include "ui/gate/UIAttackScreen.h"
#include "ui/gate/UIGoHCard.h"
#include "ui/gate/UIGoHSlotCard.h"
#include "ui/gate/UIGoHTechPanel.h"
#include "ui/mapscreen/UIGohKillParticleHandler.h"
#include "ui/screens/NavigationButtons.h"
#include "ui/screens/ScreenBuilders.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UtilityButton.h"

namespace UI::Gate {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::TextAnchor;
using Engine::UI::Vec2;

namespace {

// BuildGateScreen makes this many slots, and their indices 0 to 2 become the suffixes of the
// object names and the order of the assign panel's list.
constexpr int GateSlotButtons = 3;
// The inner panels' dark, opaque.
constexpr Engine::UI::Color InsetColor = Engine::UI::Color::FromHex("#120E17");
constexpr int AttackCardPool = 8;
// The gate screen's content, top part (from the top) and bottom part (from the bottom).
constexpr float SlotRowHeight = 180;
constexpr float SlotCardHeight = 112;
constexpr float SlotWidth = 156;
// Three slots fill the 500 wide row exactly: 3 * 156 + 2 * 16 = 500. A change to the count, the
// width or the gap has to keep that sum, or the last slot leaves the row.
constexpr float SlotGap = 16;

// The arguments are positional, so a caller that wants another colour must also spell out size,
// font, alignment and wrap. Fields of LabelStyle not set here keep their own defaults.
Factory::LabelStyle GateStyle(float size = Style::SmallSize, const char* font = Style::BodyFont,
                              TextAnchor alignment = TextAnchor::MiddleLeft, bool wrap = false,
                              Engine::UI::Color color = Style::TextOnDark) {
    Factory::LabelStyle style;
    style.size = size;
    style.font = font;
    style.alignment = alignment;
    style.wrap = wrap;
    style.color = color;
    return style;
}

// For text that comes from a localization key. The Text is returned, and callers that need to
// change the key or its arguments later fetch the localization component from it through LocOf or
// FormattedLoc.
Engine::UI::Text& KeyLabel(Engine::GameObject& parent, const char* name, const char* key, Vec2 at, Vec2 size,
                           Factory::LabelStyle style = GateStyle()) {
    auto& text = Factory::Label(parent, name, key, style);
    RectOf(text.Object()).PlaceTopLeft(at, size);
    return text;
}

// For text that a component writes directly, such as a number or a countdown: it starts empty and
// has no key, so a change of its content has to come from the component that holds the pointer.
Engine::UI::Text& NumberLabel(Engine::GameObject& parent, const char* name, Vec2 at, Vec2 size,
                              Factory::LabelStyle style = GateStyle(Style::SmallSize, Style::BoldFont)) {
    auto& text = Factory::PlainLabel(parent, name, "", style);
    RectOf(text.Object()).PlaceTopLeft(at, size);
    return text;
}

// Gives null when the text carries no LocalizationText. Callers store the result in component
// fields without a check, so this suits labels made by KeyLabel or a Factory button with a key,
// not those of NumberLabel.
Localization::LocalizationText* LocOf(Engine::UI::Text& text) {
    return text.GetComponent<Localization::LocalizationText>();
}

// A label whose text is filled with arguments: enabling it must not draw the bare key again.
Localization::LocalizationText* FormattedLoc(Engine::UI::Text& text) {
    auto* loc = LocOf(text);
    // From here on the owner must write the text with its arguments itself; showing the object
    // again will not refresh it.
    if (loc != nullptr) loc->SetOnEnableTextUpdate(false);
    return loc;
}

// A bar: frame and a horizontal fill in the bar's colour.
Engine::UI::Image& Bar(Engine::GameObject& parent, const char* name, const char* fillSprite, Vec2 at, Vec2 size) {
    // The returned image is the fill, a child of the frame, because the fill amount is what the
    // owners change. Position and size belong to the frame; the fill follows it, 2 inside each
    // edge, and starts at 0 so the bar is empty until a value arrives.
    auto& frame = Factory::Panel(parent, name, "bar_frame");
    RectOf(frame.Object()).PlaceTopLeft(at, size);
    frame.SetRaycastTarget(false);
    auto& fill = Factory::Panel(frame.Object(), "Fill", fillSprite, Style::White, {2, 2, 2, 2});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    return fill;
}

// Many of these icons lie on top of buttons. With the raycast target off, a tap on the icon
// reaches the button under it instead of being swallowed; keeping the aspect lets a sprite of
// another shape fit the rectangle undistorted.
Engine::UI::Image& NoTouchIcon(Engine::GameObject& parent, const char* name, const char* sprite, Vec2 at, Vec2 size) {
    auto& icon = Factory::Icon(parent, name, sprite);
    RectOf(icon.Object()).PlaceTopLeft(at, size);
    icon.SetRaycastTarget(false);
    icon.SetPreserveAspect(true);
    return icon;
}

// The gate's name, level, event, and its bars.
void BuildGateValues(Engine::GameObject& panel, UIGoHCard& card) {
    card.gohRing = &NoTouchIcon(panel, "GoHRing", "gate_ring_common", {0, 0}, {72, 72});
    // The turn's kills rise over the portal.
    Engine::GameObject& popup = CreateUIObject(panel, "KillsPopup");
    // Centred across the 72 wide ring: -6 + 84 / 2 = 36, which is 72 / 2. The extra width leaves
    // room for longer numbers.
    RectOf(popup).PlaceTopLeft({-6, 24}, {84, 28});
    popup.AddComponent<Engine::UI::CanvasGroup>().SetBlocksRaycasts(false);
    auto& kills =
        NumberLabel(popup, "KillsCount", {0, 0}, {84, 28},
                    GateStyle(Style::SectionSize, Style::BoldFont, TextAnchor::MiddleCenter, false, Style::Negative));
    popup.SetActive(false);
    // The handler sits on the card's object, not on the popup, so it does not go inactive together
    // with the popup it shows.
    auto& handler = card.Object().AddComponent<UIGohKillParticleHandler>();
    handler.killsCountText = &kills;
    handler.killsCountParticle = &popup;
    card.killParticleHandler = &handler;
    card.gohLevelText = FormattedLoc(
        KeyLabel(panel, "GoHLevel", "goh_level", {84, 0}, {200, 24}, GateStyle(Style::BodySize, Style::BoldFont)));
    auto& time = NumberLabel(panel, "TimeLeft", {290, 0}, {210, 24},
                             GateStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleRight));
    card.timeLeftText = &time;
    // This label takes a whole key rather than arguments, so it goes through LocOf and keeps its
    // update on enable; the key given here only holds the place until the card sets another.
    card.eventText =
        LocOf(KeyLabel(panel, "EventText", "empty", {84, 26}, {416, 52},
                       GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::UpperLeft, true, Style::TextMuted)));

    // The target is the address of a field of the card, so the loop below can store each new fill
    // in the right field without a branch per bar.
    struct Row {
        const char* name;
        const char* key;
        const char* fill;
        Engine::UI::Image** target;
    };
    // The order here is the order on the screen. The population row has to stay first, because its
    // numbers are placed further down at the fixed height 80, where the loop starts.
    const Row rows[] = {
        {"PopulationBar", "goh_population", "bar_fill_population", &card.populationFill},
        {"HeatBar", "goh_heat", "bar_fill_heat", &card.heatFill},
        {"CorruptionBar", "goh_corruption", "bar_fill_corruption", &card.corruptionFill},
        {"TimeBar", "goh_timeLeft", "bar_fill", &card.timeFill},
        {"NextAttackBar", "goh_nextAttack", "bar_fill_exp", &card.nextAttackFill},
    };
    // Five rows of 28 take y from 80 to 220. The defence line then covers 222 to 246, and the
    // rewards start at 248, a height BuildGateScreen passes as a fixed number. A sixth bar would
    // therefore need the rewards and the techs moved down too.
    float y = 80;
    for (const Row& row : rows) {
        // The label is 24 high and the bar 18, so the bar's offset of 3 centres it on its label: 3
        // + 18 + 3 = 24.
        KeyLabel(panel, (std::string(row.name) + "Label").c_str(), row.key, {0, y}, {150, 24});
        *row.target = &Bar(panel, row.name, row.fill, {156, y + 3}, {344, 18});
        y += 28;
    }
    // The population's numbers over its bar.
    card.populationText = &CreateUIObject(panel, "PopulationText");
    // The same x and width as the bars, and created after them so the numbers are drawn over the
    // fill. The text hangs on an object of its own, whose pointer the card gets as well, so the
    // numbers can be hidden without the bar.
    RectOf(*card.populationText).PlaceTopLeft({156, 80}, {344, 24});
    card.populationValueText =
        &Factory::PlainLabel(*card.populationText, "PopulationValue", "",
                             GateStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter));

    // The defences of the gate's zones.
    card.gohDefenseText = FormattedLoc(KeyLabel(panel, "GoHDefense", "goh_defensePower", {0, y + 2}, {252, 24}));
    // Right alignment makes each word end just before its number: the military label runs from 254
    // to 330 and its value starts at 334; the culture label ends at 448 and its value runs from
    // 452 to 500, the panel's edge.
    const auto muted = GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleRight, false, Style::TextMuted);
    KeyLabel(panel, "MilitaryLabel", "goh_military", {254, y + 2}, {76, 24}, muted);
    card.militaryText = &NumberLabel(panel, "MilitaryValue", {334, y + 2}, {42, 24});
    KeyLabel(panel, "CultureLabel", "goh_culture", {376, y + 2}, {72, 24}, muted);
    card.cultureText = &NumberLabel(panel, "CultureValue", {452, y + 2}, {48, 24});
}

// Reward tiers and the claim.
void BuildRewards(Engine::GameObject& panel, UIGoHCard& card, GateActions& actions, float y) {
    KeyLabel(panel, "RewardTiersLabel", "goh_rewardTiers", {0, y + 10}, {100, 24});
    for (int i = 0; i < UIGoHCard::RewardTiers; ++i) {
        Engine::GameObject& tier = CreateUIObject(panel, "RewardTier_" + std::to_string(i));
        // Tier i starts at 104 + 44 * i, so tier 2 covers 192 to 232 and stops short of the claim
        // button at 240. One more tier would reach 276 and run under that button.
        RectOf(tier).PlaceTopLeft({104 + static_cast<float>(i) * 44, y + 4}, {40, 40});
        auto& locked = NoTouchIcon(tier, "Locked", "reward_tier_locked", {0, 0}, {40, 40});
        auto& earned = NoTouchIcon(tier, "Earned", ("reward_tier_" + std::to_string(i)).c_str(), {0, 0}, {40, 40});
        card.unavailableRewardIcons[static_cast<size_t>(i)] = &locked.Object();
        card.availableRewardIcons[static_cast<size_t>(i)] = &earned.Object();
        // The two icons of a tier share one place, so only one of them should show. A tier starts
        // locked, and the card swaps the pair through the two arrays, which use the same index.
        earned.Object().SetActive(false);
    }
    Factory::ButtonParts parts;
    auto& reward = Factory::Button<GoHRewardButton>(panel, "GoHRewardButton", "button_primary", "word_claimReward",
                                                    "icon_chest", &parts);
    RectOf(*parts.object).PlaceTopLeft({240, y}, {260, 48});
    reward.displayText = LocOf(*parts.label);
    // A button can come without an icon, in which case the indicator stays null.
    reward.claimIndicator = parts.icon != nullptr ? &parts.icon->Object() : nullptr;
    // The claim button gets the same GateActions as the slots, so the guard against repeated
    // actions is kept in one list for the whole screen.
    reward.actions = &actions;
    card.rewardButton = &reward;
    parts.object->SetActive(false);
}

// The gate's techs: one button per tech.
void BuildGateTechs(Engine::GameObject& panel, UIGoHCard& card, float y) {
    card.gohCountersText = FormattedLoc(
        KeyLabel(panel, "GoHCounters", "goh_locationCounters", {0, y}, {500, 20},
                 GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, false, Style::TextMuted)));
    Engine::GameObject& row = CreateUIObject(panel, "UIGoHTechPanel");
    RectOf(row).PlaceTopLeft({0, y + 22}, {500, 52});
    auto& techs = row.AddComponent<UIGoHTechPanel>();
    for (int i = 0; i < UIGoHTechPanel::TierCount; ++i) {
        Factory::ButtonParts parts;
        auto& button = Factory::Button<GoHTechButton>(row, "GoHTech_" + std::to_string(i), "", "", "", &parts);
        // An opaque fill: written straight into the frame, never blended.
        parts.background->SetColor(InsetColor);
        // Steps of 169 with a width of 162 leave gaps of 7, and three buttons end exactly at the
        // row's edge: 2 * 169 + 162 = 500.
        RectOf(*parts.object).PlaceTopLeft({static_cast<float>(i) * 169, 0}, {162, 52});
        button.stateImage = &NoTouchIcon(*parts.object, "State", GoHTechButton::LockedSprite, {6, 10}, {32, 32});
        auto& name = KeyLabel(*parts.object, "Name", "empty", {42, 2}, {116, 48},
                              GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, true));
        button.nameLabel = LocOf(name);
        techs.techButtons[static_cast<size_t>(i)] = &button;
    }
    card.gohTechPanel = &techs;
}

// The slot is itself a button whose background serves as the rarity frame. Its parts are stacked:
// the countdown and the gold text share one rectangle, and so do the accelerate and collect
// buttons. Nothing is hidden here; choosing which of each pair shows is left to ButtonAssignDemon,
// which receives pointers to them all.
ButtonAssignDemon& BuildSlot(Engine::GameObject& row, int index, GateActions& actions, GatePaymentPopup& payment) {
    const std::string suffix = std::to_string(index);
    Factory::ButtonParts parts;
    auto& slot =
        Factory::Button<ButtonAssignDemon>(row, "ButtonAssignDemon_" + suffix, "slot_frame_common", "", "", &parts);
    Engine::GameObject& object = *parts.object;
    RectOf(object).PlaceTopLeft({static_cast<float>(index) * (SlotWidth + SlotGap), 0}, {SlotWidth, SlotRowHeight});
    Engine::GameObject& roar = CreateUIObject(object, "Roar");
    slot.roarSound = &roar.AddComponent<Audio::AudioEventEmitter>("roar");
    Engine::GameObject& summon = CreateUIObject(object, "Summon");
    slot.summonSound = &summon.AddComponent<Audio::AudioEventEmitter>("summon");

    // Created before the demon's image so it is drawn behind it, and centred on the same axis: 18
    // + 120 / 2 = 78 and 42 + 72 / 2 = 78, half the slot's width.
    slot.readyGlow = &NoTouchIcon(object, "ReadyGlow", "glow", {18, -6}, {120, 100}).Object();
    slot.demonImage = &NoTouchIcon(object, "DemonImage", ButtonAssignDemon::BaseSprite, {42, 6}, {72, 72});
    slot.frameImage = parts.background;
    slot.summoningDurationText = &NumberLabel(object, "Countdown", {4, 80}, {SlotWidth - 8, 20},
                                              GateStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter));
    slot.collectGoldText =
        &NumberLabel(object, "CollectGold", {4, 80}, {SlotWidth - 8, 20},
                     GateStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter, false, Style::Gold));

    Engine::GameObject& stats = CreateUIObject(object, "Stats");
    RectOf(stats).PlaceTopLeft({8, 100}, {SlotWidth - 16, 22});
    NoTouchIcon(stats, "DestructionIcon", "emblem_destroyer", {0, 1}, {20, 20});
    slot.demonDestructionText = &NumberLabel(stats, "Destruction", {22, 0}, {48, 22});
    NoTouchIcon(stats, "CorruptionIcon", "emblem_corruptor", {72, 1}, {20, 20});
    slot.demonCorruptionText = &NumberLabel(stats, "Corruption", {94, 0}, {46, 22});
    // The row is handed over as one object, so the slot can hide both icons and both numbers in
    // one call.
    slot.statsRow = &stats;

    Factory::ButtonParts accelerate;
    slot.accelerateDemonButton =
        &Factory::Button<UtilityButton>(object, "ButtonAccelerate_" + suffix, "button_primary", "", "", &accelerate);
    // The stats row ends at 122 and the button covers 126 to 174, inside the slot's height of 180.
    // The margin of 8 on both sides leaves it 140 wide, and the cost label, from 46 to 136, has to
    // fit in that.
    RectOf(*accelerate.object).PlaceTopLeft({8, 126}, {SlotWidth - 16, 48});
    NoTouchIcon(*accelerate.object, "Ruby", "icon_ruby", {14, 10}, {28, 28});
    slot.accelerateCostText = &NumberLabel(*accelerate.object, "Cost", {46, 0}, {SlotWidth - 66, 48},
                                           GateStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleCenter));
    Factory::ButtonParts collect;
    slot.collectButton = &Factory::Button<UtilityButton>(object, "ButtonCollect_" + suffix, "button_primary",
                                                         "goh_collect", "icon_gold", &collect);
    RectOf(*collect.object).PlaceTopLeft({8, 126}, {SlotWidth - 16, 48});

    auto& closed = Factory::Panel(object, "ClosedCover", "", Style::Dim, {4, 4, 4, 4});
    // The cover only dims the slot: taps pass through it to the slot and its buttons, so refusing
    // an action at a closed gate is up to the code behind them, not to this panel.
    closed.SetRaycastTarget(false);
    NoTouchIcon(closed.Object(), "Lock", "icon_lock", {50, 50}, {48, 48});
    slot.closedCover = &closed.Object();
    slot.actions = &actions;
    // The slots share one popup, which holds a single callback: a question asked from another slot
    // replaces the one still waiting.
    slot.paymentPopup = &payment;
    return slot;
}

void BuildSlotCard(Engine::GameObject& parent, UIGoHCard& card) {
    auto& background = Factory::Panel(parent, "UIGoHSlotCard", "", InsetColor);
    Engine::GameObject& object = background.Object();
    // Anchored to the bottom left of the slots' area, which is 180 + 8 + 112 = 300 high, so the
    // card covers y 188 to 300. The select and closed messages are placed from the top at 180 + 8
    // = 188 and land on the same rectangle.
    RectOf(object).Place({0, 1}, {0, 1}, {0, 0}, {500, SlotCardHeight});
    auto& slotCard = object.AddComponent<UIGoHSlotCard>();
    slotCard.demonImage = &NoTouchIcon(object, "DemonImage", "demon_silhouette", {8, 8}, {96, 96});
    slotCard.nameText = FormattedLoc(KeyLabel(object, "Name", "goh_playerSkills", {112, 6}, {236, 26},
                                              GateStyle(Style::BodySize, Style::TitleFont)));
    slotCard.rarityText =
        &NumberLabel(object, "Rarity", {112, 32}, {150, 22},
                     GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, false, Style::TextMuted));
    // Level and name both end at x 348 (264 + 84 and 112 + 236), which leaves the right of the
    // card free for the techs button that BuildSlotTechs adds at 352.
    slotCard.levelText = FormattedLoc(
        KeyLabel(object, "Level", "goh_level", {264, 32}, {84, 22}, GateStyle(Style::SmallSize, Style::BoldFont)));
    KeyLabel(object, "SquadLabel", "goh_squad", {112, 58}, {236, 20},
             GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, false, Style::TextMuted));
    NoTouchIcon(object, "DestructionIcon", "emblem_destroyer", {112, 80}, {24, 24});
    slotCard.destructionSquadText =
        &NumberLabel(object, "SquadDestruction", {140, 80}, {80, 24}, GateStyle(Style::BodySize, Style::BoldFont));
    NoTouchIcon(object, "CorruptionIcon", "emblem_corruptor", {228, 80}, {24, 24});
    slotCard.corruptionSquadText =
        &NumberLabel(object, "SquadCorruption", {256, 80}, {80, 24}, GateStyle(Style::BodySize, Style::BoldFont));
    object.SetActive(false);
    card.uiSlotCard = &slotCard;
}

// The selected slot's demon's techs, over the gate's values (same place and size), shown with
// the slot card: preview a tech, buy it with mana.
void BuildSlotTechs(Engine::GameObject& gate, UIGoHSlotCard& slotCard) {
    // Hangs on the gate panel and not on the slot card, because it covers the values at the top
    // while the card lies at the bottom. Its size must follow that of GateValues, 500 by 380, or
    // parts of the values show around it.
    auto& area = Factory::Panel(gate, "SlotTechs", "", InsetColor);
    RectOf(area.Object()).Place({0, 0}, {0, 0}, {0, 0}, {500, 380});
    KeyLabel(area.Object(), "SlotTechsTitle", "goh_slotTechs", {12, 6}, {476, 28},
             GateStyle(Style::BodySize, Style::TitleFont, TextAnchor::MiddleLeft));
    // Back to the gate's values; the slot stays selected.
    auto& close = Factory::Button<UtilityButton>(area.Object(), "ButtonCloseSlotTechs", "button_round", "", "icon_close");
    RectOf(close.Object()).Place({1, 0}, {1, 0}, {-6, 2}, {Style::TouchTarget, Style::TouchTarget});
    // The handler keeps a reference to the area, which is an ancestor of this button and so is
    // still there whenever the button is tapped. The open button's handler below holds the same
    // reference from outside the area, so the two must be kept in one screen.
    close.OnSubmitted.Add([&area] { area.Object().SetActive(false); });
    Engine::GameObject& tree = CreateUIObject(area.Object(), "Tree");
    RectOf(tree).Stretch({6, 44, 6, 6});
    UITechPanel& panel = BuildTechPanel(tree, true);
    slotCard.techPanel = &panel;
    slotCard.techArea = &area.Object();
    // The card's own control opens them.
    auto& open = Factory::Button<UtilityButton>(slotCard.Object(), "ButtonSlotTechs", "button_secondary", "goh_slotTechsButton", "");
    RectOf(open.Object()).PlaceTopLeft({352, 30}, {140, Style::ButtonHeight});
    open.OnSubmitted.Add([&area] { area.Object().SetActive(true); });
    // The card shows the previewed stats first and raises its own event afterwards, so listeners
    // outside find the card already up to date. They subscribe to the card and need not know the
    // tech panel.
    panel.OnTechPreview.Add([&slotCard](const Utility::TechPreviewInfo& info) {
        slotCard.PreviewStats(info);
        slotCard.OnTechPreview.Raise(info);
    });
    // Mirrors the preview: the card drops its previewed stats before it tells its listeners.
    panel.OnPreviewCancel.Add([&slotCard] {
        slotCard.CancelPreview();
        slotCard.OnPreviewCancel.Raise();
    });
    area.Object().SetActive(false);
}

GatePaymentPopup& BuildPaymentPopup(Engine::GameObject& screen) {
    auto& dim = Factory::Dim(screen, "GatePaymentPopup");
    auto& frame = Factory::Panel(dim.Object(), "Frame", "popup_frame");
    RectOf(frame.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 260});
    // The component sits on the dim object, the parent of the frame, so when the popup switches
    // its own object on or off, the dimming, the question and the buttons go together.
    auto& popup = dim.Object().AddComponent<GatePaymentPopup>();
    auto& prompt = KeyLabel(frame.Object(), "Prompt", "msg_speedUpDemon", {28, 28}, {384, 88},
                            GateStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true));
    popup.prompt = FormattedLoc(prompt);
    NoTouchIcon(frame.Object(), "GoldIcon", "icon_gold", {150, 122}, {28, 28});
    popup.goldText =
        &NumberLabel(frame.Object(), "Gold", {184, 122}, {140, 28},
                     GateStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleLeft, false, Style::Gold));
    popup.cancelButton =
        &Factory::Button<UtilityButton>(frame.Object(), "ButtonCancelPayment", "button_secondary", "word_no", "");
    RectOf(popup.cancelButton->Object()).Place({0, 1}, {0, 1}, {24, -24}, {180, Style::ButtonHeight});
    popup.confirmButton = &Factory::Button<UtilityButton>(frame.Object(), "ButtonConfirmPayment", "button_primary",
                                                          "word_yes!", "icon_ruby");
    // Two buttons of 180 with margins of 24 in a 440 wide frame cover 24 to 204 and 236 to 416,
    // leaving 32 between yes and no.
    RectOf(popup.confirmButton->Object()).Place({1, 1}, {1, 1}, {-24, -24}, {180, Style::ButtonHeight});
    // The tap that opened it must not answer it.
    popup.confirmButton->cooldownOnEnable = true;
    // Only the confirming button waits. A stray tap on the cancelling one closes the popup and
    // spends nothing.
    popup.confirmButton->buttonCooldown = 0.3f;
    dim.Object().SetActive(false);
    return popup;
}

// The titled screen's translucent panel, as opaque fills: the same dark panel (the map showed
// through it at a tenth) inside a thin gold frame. A full-screen translucent panel is blended
// pixel by pixel on every frame; opaque fills are written straight into the frame (about 3 ms
// of a 540x960 frame on the software renderer).
void SolidBackdrop(Engine::GameObject& screen) {
    // The panel is found by its name in the tree BuildTitledScreen made. If the child or its image
    // is absent, the function returns quietly and the screen keeps the look it had.
    Engine::GameObject* background = screen.FindChild("Background");
    if (background == nullptr) return;
    auto* panel = background->GetComponent<Engine::UI::Image>();
    if (panel == nullptr) return;
    panel->SetSprite("");
    panel->SetColor(Engine::UI::Color::FromHex("#1B1522"));
    struct Edge {
        const char* name;
        Vec2 anchorMin, anchorMax;
        Engine::UI::Insets margins;
    };
    constexpr float inset = 3;
    constexpr float line = 2;
    // Each line is anchored to one side, both anchors sharing the coordinate across it, and is
    // shortened by the inset at its ends. The top line starts at x 3 and the left one at y 3, so
    // they meet in the corner from 3 to 5.
    const Edge edges[] = {
        {"FrameTop", {0, 0}, {1, 0}, {inset, inset, inset, 0}},
        {"FrameBottom", {0, 1}, {1, 1}, {inset, 0, inset, inset}},
        {"FrameLeft", {0, 0}, {0, 1}, {inset, inset, 0, inset}},
        {"FrameRight", {1, 0}, {1, 1}, {0, inset, inset, inset}},
    };
    for (const Edge& e : edges) {
        auto& edge = Factory::Panel(*background, e.name, "", Style::Gold);
        edge.SetRaycastTarget(false);
        auto& rect = RectOf(edge.Object());
        rect.SetAnchors(e.anchorMin, e.anchorMax);
        // Equal y in both anchors means a top or bottom line; the coordinate they share, 0 or 1,
        // then tells which side it belongs to.
        const bool horizontal = e.anchorMin.y == e.anchorMax.y;
        const float along = horizontal ? e.anchorMin.y : e.anchorMin.x;
        // A line `line` thick, `inset` in from its side, along the whole side.
        const float from = along == 0 ? inset : -inset - line;
        // For the near side the line lies at 3 to 5 from the edge. For the far side `from` is -3 -
        // 2 = -5, so it lies at -5 to -3, the same distance inward.
        if (horizontal) {
            rect.SetOffsets({e.margins.left, from}, {-e.margins.right, from + line});
        } else {
            rect.SetOffsets({from, e.margins.top}, {from + line, -e.margins.bottom});
        }
    }
}

}  // namespace

// Builds the whole screen under `screens` and returns its card. Only the pointers between the
// parts are set here; GateActions gets its data manager, wallet and popups later by injection, so
// no action can run yet.
UIGoHCard& BuildGateScreen(Engine::GameObject& screens) {
    ScreenFrame frame;
    auto& card = BuildTitledScreen<UIGoHCard>(screens, "UIGoHCard", "screen_gate", &frame);
    Engine::GameObject& screen = card.Object();
    SolidBackdrop(screen);
    // The frame's title doubles as the gate's name, so the card replaces the screen's own title
    // text when it writes this field.
    card.nameText = LocOf(*frame.title);
    // The header's arrows, around the gate's name.
    RectOf(frame.title->Object()).Stretch({56, 4, 56, 4});
    // The arrows go into whatever object holds the title, so they rely on BuildTitledScreen
    // placing the title directly in the header.
    Engine::GameObject& header = *frame.title->Object().Parent();
    auto& previous = Factory::Button<UtilityButton>(header, "ButtonPreviousGoH", "button_round", "", "icon_back");
    RectOf(previous.Object()).Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {Style::TouchTarget, Style::TouchTarget});
    previous.OnSubmitted.Add([&card] { card.PreviousGoH(); });
    auto& next = Factory::Button<UtilityButton>(header, "ButtonNextGoH", "button_round", "", "icon_next");
    RectOf(next.Object()).Place({1, 0.5f}, {1, 0.5f}, {-8, 0}, {Style::TouchTarget, Style::TouchTarget});
    next.OnSubmitted.Add([&card] { card.NextGoH(); });

    // One component for the whole screen, made before the rewards and the slots because both take
    // it by reference. A second one would keep its own list of running actions and miss those
    // started through the first.
    auto& actions = screen.AddComponent<GateActions>();
    card.actions = &actions;

    Engine::GameObject& content = *frame.content;
    Engine::GameObject& gate = CreateUIObject(content, "GatePanel");
    RectOf(gate).Stretch();
    // Everything that needs a gate hangs under this panel, while the message for having no gate is
    // its sibling in the content. The card can therefore swap the two without touching the parts
    // inside.
    card.gatePanel = &gate;

    Engine::GameObject& top = CreateUIObject(gate, "GateValues");
    RectOf(top).Place({0, 0}, {0, 0}, {0, 0}, {500, 380});
    BuildGateValues(top, card);
    // The heights chain together: the claim button covers 248 to 296, the techs' counters start at
    // 302, and their row of buttons runs from 324 to 376, within the 380 of this panel.
    BuildRewards(top, card, actions, 248);
    BuildGateTechs(top, card, 302);

    // The slots and the slot card sit at the bottom, where the thumb reaches.
    Engine::GameObject& bottom = CreateUIObject(gate, "Slots");
    // This block is 300 high from the bottom and the values take 380 from the top, so the content
    // must be at least 680 high or the two overlap.
    RectOf(bottom).Place({0, 1}, {0, 1}, {0, 0}, {500, SlotRowHeight + 8 + SlotCardHeight});
    auto& assign = bottom.AddComponent<GoHAssignDemonPanel>();
    card.assignButtonPanel = &assign;
    // Made before the slots, which keep a pointer to it, but attached to the screen and not to the
    // content, so it can cover the header as well.
    auto& payment = BuildPaymentPopup(screen);
    Engine::GameObject& row = CreateUIObject(bottom, "SlotButtons");
    RectOf(row).PlaceTopLeft({0, 0}, {500, SlotRowHeight});
    // Buttons are appended in index order, so position i in the list is the button built for slot
    // i.
    for (int i = 0; i < GateSlotButtons; ++i) assign.assignDemonButtons.push_back(&BuildSlot(row, i, actions, payment));

    // This message, the closed message and the slot card share one rectangle. Only this one starts
    // visible, and whoever shows another has to hide it.
    auto& select =
        KeyLabel(bottom, "SelectDemonsPanel", "goh_selectDemons", {0, SlotRowHeight + 8}, {500, SlotCardHeight},
                 GateStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true, Style::TextMuted));
    card.selectDemonsPanel = &select.Object();
    auto& closed = KeyLabel(bottom, "ClosedGohPanel", "goh_closed", {0, SlotRowHeight + 8}, {500, SlotCardHeight},
                            GateStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true, Style::Glow));
    closed.Object().SetActive(false);
    card.closedGohPanel = &closed.Object();
    BuildSlotCard(bottom, card);
    // BuildSlotCard has just set uiSlotCard, which is dereferenced here, so the two calls cannot
    // change places.
    BuildSlotTechs(gate, *card.uiSlotCard);
    assign.slotDisplayCard = card.uiSlotCard;

    auto& none =
        KeyLabel(content, "NoGatePanel", "goh_noGate", {0, 200}, {500, 120},
                 GateStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true, Style::TextMuted));
    none.Object().SetActive(false);
    card.noGatePanel = &none.Object();
    // Last, so it lies over the screen's controls.
    payment.Object().GetComponent<Engine::UI::RectTransform>()->Stretch();
    return card;
}

// Creates a fixed pool of hidden cards in a vertical list, so showing a gate means filling and
// activating a card rather than building one.
UIAttackScreen& BuildAttackScreen(Engine::GameObject& screens) {
    ScreenFrame frame;
    auto& screen = BuildTitledScreen<UIAttackScreen>(screens, "UIAttackScreen", "attack_title", &frame);
    SolidBackdrop(screen.Object());
    Engine::GameObject& viewObject = CreateUIObject(*frame.content, "AttackCards");
    RectOf(viewObject).Stretch();
    auto& view = viewObject.AddComponent<Engine::UI::ScrollView>();
    view.SetDirections(false, true);
    Engine::GameObject& column = view.CreateContent("AttackCardsPanel");
    if (auto* layout = column.GetComponent<Engine::UI::VerticalLayoutGroup>()) layout->SetSpacing(10);
    for (int i = 0; i < AttackCardPool; ++i) {
        auto& background = Factory::Panel(column, "AttackScreenCard_" + std::to_string(i), "panel_inner");
        Engine::GameObject& object = background.Object();
        RectOf(object).PlaceTopLeft({0, 0}, {500, 156});
        // The rectangle alone would not hold inside a layout group, which sizes its children by
        // their preferred size. With all eight cards active the list is 8 * 156 + 7 * 10 = 1318
        // high and scrolls.
        object.AddComponent<Engine::UI::LayoutElement>().SetPreferredSize({500, 156});
        auto& card = object.AddComponent<AttackScreenCard>();
        card.rarityImg = &NoTouchIcon(object, "Rarity", "gate_ring_common", {10, 10}, {64, 64});
        card.titleLoc = LocOf(
            KeyLabel(object, "Title", "empty", {84, 8}, {300, 28}, GateStyle(Style::SectionSize, Style::TitleFont)));
        card.levelLoc = FormattedLoc(KeyLabel(object, "Level", "goh_level", {390, 8}, {100, 28},
                                              GateStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleRight)));
        card.timeRemainingLoc =
            FormattedLoc(KeyLabel(object, "TimeRemaining", "attack_timeRemaining", {84, 38}, {406, 22}));
        // Lies exactly over the remaining time. The summoned count and the summon prompt overlap
        // in the same way, as do the enter and claim buttons, so one of each pair has to be hidden
        // when the card is filled.
        card.claimRemainingLoc = FormattedLoc(
            KeyLabel(object, "ClaimRemaining", "attack_claimRemaining", {84, 38}, {406, 22},
                     GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, false, Style::Glow)));
        card.summonedDemonsLoc =
            FormattedLoc(KeyLabel(object, "SummonedDemons", "attack_summoned", {84, 62}, {150, 22}));
        card.summonDemonsText =
            &KeyLabel(object, "SummonDemons", "attack_summon", {84, 62}, {240, 22},
                      GateStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, false, Style::TextMuted))
                 .Object();
        for (int t = 0; t < AttackScreenCard::DemonTokens; ++t) {
            // An ember glow behind each token, so a dark silhouette still reads on the dark card.
            Engine::GameObject& token = CreateUIObject(object, "DemonToken_" + std::to_string(t));
            // Token t starts at 236 + 38 * t, just after the summoned count, which ends at 234.
            // The summon prompt reaches 324 and would lie under the first tokens, so the two are
            // not meant to show together.
            RectOf(token).PlaceTopLeft({236 + static_cast<float>(t) * 38, 56}, {36, 36});
            NoTouchIcon(token, "Glow", "glow", {0, 0}, {36, 36});
            card.demonTokens[static_cast<size_t>(t)] =
                &NoTouchIcon(token, "Portrait", "demon_silhouette", {3, 3}, {30, 30});
            // Keeping the token's object as well as its portrait lets the card hide the glow and
            // the picture at once.
            card.tokenObjects[static_cast<size_t>(t)] = &token;
        }
        card.progressFill = &Bar(object, "Population", "bar_fill_population", {10, 96}, {260, 18});
        card.populationNumberText =
            &NumberLabel(object, "PopulationNumber", {10, 116}, {260, 24},
                         GateStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter));
        card.enterButton = &Factory::Button<AttackScreenButton>(object, "ButtonEnterGoH", "button_primary",
                                                                "attack_enter", "icon_map");
        RectOf(card.enterButton->Object()).Place({1, 1}, {1, 1}, {-10, -10}, {200, Style::ButtonHeight});
        card.claimButton = &Factory::Button<AttackScreenButton>(object, "ButtonClaimGoH", "button_primary",
                                                                "word_claimReward", "icon_chest");
        RectOf(card.claimButton->Object()).Place({1, 1}, {1, 1}, {-10, -10}, {200, Style::ButtonHeight});
        // The lock covers the lower right quarter of the rarity ring: both end at 74, as 42 + 32
        // and 10 + 64.
        auto& closed = NoTouchIcon(object, "ClosedPanel", "icon_lock", {42, 42}, {32, 32});
        card.closedPanel = &closed.Object();
        object.SetActive(false);
        // The pool keeps the order in which the cards were added to the column, so filling it from
        // the front keeps the list in order from top to bottom.
        screen.cardPool.push_back(&card);
    }
    // Placed in the content beside the scroll view, not in its column, so it can be read when no
    // card is active and does not scroll.
    auto& next =
        KeyLabel(*frame.content, "NextGohOpensPanel", "attack_nextGate", {0, 200}, {500, 96},
                 GateStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true, Style::TextMuted));
    screen.nextGohOpensPanel = &next.Object();
    screen.nextGohOpensLoc = FormattedLoc(next);
    next.Object().SetActive(false);
    return screen;
}

// The attack screen must be built first, because the button keeps a pointer to it as the screen to
// open.
void BuildAttackScreenButton(Engine::GameObject& homeScreen, UIScreen& attackScreen) {
    Factory::ButtonParts parts;
    auto& button = Factory::Button<SetScreenButton>(homeScreen, "ButtonAttacks", "button_secondary", "attack_title",
                                                    "icon_map", &parts);
    // Top right, under the status strip: away from the navigation bar and the thumb's taps on the map.
    RectOf(*parts.object).Place({1, 0}, {1, 0}, {-12, 28}, {170, Style::ButtonHeight});
    button.targetScreen = &attackScreen;
}

}  // namespace UI::Gate
