/*
 * Builds the object trees of the progression screens in code and gives the component that runs
 * each part raw pointers to the texts, images and objects it drives. Helpers in the unnamed
 * namespace make one row, card or chest under a given parent; the public builders put these on the
 * content object that BuildTitledScreen hands back through ScreenFrame. Offsets run right and down
 * from the anchor, in the parent's units. What is set here, such as zero fills, placeholder texts
 * and hidden objects, is the state that shows until a component writes its own values.
 */
#include "ui/progression/ProgressionBuilders.h"

#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "ui/progression/ChallengeCard.h"
#include "ui/progression/PlayerProgressBar.h"
#include "ui/progression/PlayerScreen.h"
#include "ui/progression/ScrollRectAutoScroll.h"
#include "ui/progression/TrophyRoadCard.h"
#include "ui/progression/TrophyRoadPanel.h"
#include "ui/progression/TrophyRoadRewardButton.h"
#include "ui/progression/UIChallengesScreen.h"
#include "ui/progression/UIDailyChest.h"
#include "ui/progression/UIExperienceScreen.h"
#include "ui/screens/ScreenBuilders.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::TextAnchor;

namespace {

// Indexed in the same order as the backgroundSprites list of BuildChallengeCard: common, rare,
// epic, legendary. The two lists have four entries each and must be reordered or extended
// together, or a card would pair one rarity's background with another's colour.
constexpr Engine::UI::Color ProgressionRarityColors[] = {
    Engine::UI::Color::FromHex("#9AA3AD"), Engine::UI::Color::FromHex("#3D8BFF"),
    Engine::UI::Color::FromHex("#A24DFF"), Engine::UI::Color::FromHex("#FF9F1C")};

// Sets the five style fields that vary between these screens in one expression; other fields of
// LabelStyle keep their defaults. Colour and wrapping come last because many labels here take the
// default colour and a single line.
Factory::LabelStyle ProgressionStyle(float size, const char* font, TextAnchor alignment,
                                     Engine::UI::Color color = Style::TextOnDark, bool wrap = false) {
    Factory::LabelStyle style;
    style.size = size;
    style.font = font;
    style.alignment = alignment;
    style.color = color;
    style.wrap = wrap;
    return style;
}

// One statistic of the player screen: icon, caption, value.
Engine::UI::Text& StatRow(Engine::GameObject& parent, const char* name, const char* icon, const char* captionKey,
                          float y) {
    // The caller gets the value text back, keeps it in the screen and lets the screen rewrite it;
    // until then the row reads "0". In the 480 wide row the icon ends at 70, the caption runs from
    // 84 to 310 and the right-aligned value from 320 to 462, so a long caption wraps before it
    // reaches the number.
    auto& row = Factory::Panel(parent, name, "panel_inner");
    RectOf(row.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, y}, {480, 84});
    auto& image = Factory::Icon(row.Object(), "Icon", icon);
    RectOf(image.Object()).Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {56, 56});
    auto& caption = Factory::Label(row.Object(), "Caption", captionKey,
                                   ProgressionStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted, true));
    RectOf(caption.Object()).Stretch({84, 8, 170, 8});
    auto& value = Factory::PlainLabel(row.Object(), "Value", "0",
                                      ProgressionStyle(Style::SectionSize, Style::BoldFont, TextAnchor::MiddleRight, Style::Glow));
    RectOf(value.Object()).Stretch({320, 8, 18, 8});
    return value;
}

// Builds both faces of one slot under a single card object: ActivePanel for a running challenge
// and InactivePanel for an empty slot. The card gets a pointer to each so that it can swap them.
// The index is zero-based in challengeIndex but one-based in the object name, so index 0 is named
// ChallengeCard1.
ChallengeCard& BuildChallengeCard(Engine::GameObject& parent, int index, float y) {
    Engine::GameObject& object = CreateUIObject(parent, "ChallengeCard" + std::to_string(index + 1));
    RectOf(object).Place({0.5f, 0}, {0.5f, 0}, {0, y}, {500, 196});
    auto& card = object.AddComponent<ChallengeCard>();
    card.challengeIndex = index;
    card.backgroundSprites = {"challenge_card_common", "challenge_card_rare", "challenge_card_epic",
                              "challenge_card_legendary"};
    // Copies the colours into the card, so each card holds its own list and changing one leaves
    // the others and the shared table as they are.
    card.fillColors.assign(std::begin(ProgressionRarityColors), std::end(ProgressionRarityColors));

    // A filled challenge.
    Engine::GameObject& active = CreateUIObject(object, "ActivePanel");
    RectOf(active).Stretch();
    card.activePanel = &active;
    card.backgroundImage = &Factory::Panel(active, "Background", "challenge_card_common");
    card.titleText = &Factory::PlainLabel(active, "Title", "",
                                          ProgressionStyle(Style::SectionSize, Style::TitleFont, TextAnchor::MiddleLeft));
    // The top line is laid out by hand across the 500 wide card: title from 18 to 348, experience
    // icon from 364 to 394, amount from 398 to 488. Widening one of them means moving its
    // neighbours.
    RectOf(card.titleText->Object()).PlaceTopLeft({18, 10}, {330, 34});
    auto& xpIcon = Factory::Icon(active, "XPIcon", "icon_exp");
    RectOf(xpIcon.Object()).PlaceTopLeft({364, 12}, {30, 30});
    card.xpReward = &Factory::PlainLabel(active, "XPReward", "",
                                         ProgressionStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleLeft, Style::Glow));
    RectOf(card.xpReward->Object()).PlaceTopLeft({398, 10}, {90, 34});
    card.descriptionText = &Factory::PlainLabel(
        active, "Description", "", ProgressionStyle(Style::BodySize, Style::BodyFont, TextAnchor::UpperLeft, Style::TextMuted, true));
    RectOf(card.descriptionText->Object()).PlaceTopLeft({18, 46}, {400, 46});
    auto& reward = Factory::Icon(active, "RewardIcon", "icon_chest");
    RectOf(reward.Object()).PlaceTopLeft({430, 48}, {52, 52});
    card.rewardIcon = &reward;

    auto& bar = Factory::Panel(active, "ProgressBar", "bar_frame");
    RectOf(bar.Object()).PlaceTopLeft({18, 104}, {300, 28});
    // The fill is a child of the frame, inset by 3 on each side, so in the 300 by 28 frame it
    // covers 294 by 22 and leaves the border visible. Progress is shown through the fill amount
    // and not by resizing; 0 is an empty bar.
    auto& fill = Factory::Panel(bar.Object(), "Fill", "bar_fill", Style::White, {3, 3, 3, 3});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    card.progressFill = &fill;
    card.percentageText = &Factory::PlainLabel(bar.Object(), "Percentage", "0%",
                                               ProgressionStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter));

    // The text has a parent of its own so that the card can show or hide the whole time line
    // through timePanel without touching the rest of the active face.
    Engine::GameObject& time = CreateUIObject(active, "TimePanel");
    RectOf(time).PlaceTopLeft({18, 144}, {300, 36});
    card.timePanel = &time;
    card.timeLeftText = &Factory::PlainLabel(time, "TimeLeft", "",
                                             ProgressionStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, Style::Glow));

    Factory::ButtonParts parts;
    // Button returns the component and fills parts with the object and background it made. The
    // object is needed here for placing, and the background goes to the card, which can then
    // change the sprite together with the button's state.
    auto& claim = Factory::Button<UtilityButton>(active, "ButtonClaimChallenge", "button_primary", "challenge_claim", "",
                                                 &parts);
    RectOf(*parts.object).PlaceTopLeft({332, 122}, {150, Style::ButtonHeight});
    // A new card has nothing to claim yet, so the button starts disabled. The sprite is set
    // separately to match; code that enables the button has to change the background through
    // claimBackground as well.
    claim.SetInteractable(false);
    parts.background->SetSprite("button_disabled");
    card.utilityButton = &claim;
    card.claimBackground = parts.background;
    auto& glow = Factory::Icon(active, "ClaimGlow", "glow");
    RectOf(glow.Object()).PlaceTopLeft({316, 108}, {182, 84});
    // The glow covers the whole button and reaches 16 units past its left and right sides (316 to
    // 498 against 332 to 482). Taking it out of raycasts keeps it from catching the taps meant for
    // the button below.
    glow.SetRaycastTarget(false);
    glow.Object().SetActive(false);
    card.claimRewardPanel = &glow.Object();

    // An empty slot: when the next challenge comes.
    auto& inactive = Factory::Panel(object, "InactivePanel", "panel_inner");
    card.inactivePanel = &inactive.Object();
    auto& lock = Factory::Icon(inactive.Object(), "Icon", "icon_challenge_wait");
    RectOf(lock.Object()).Place({0, 0.5f}, {0, 0.5f}, {24, 0}, {64, 64});
    card.timeUntilAvailableText = &Factory::PlainLabel(
        inactive.Object(), "TimeUntilAvailable", "",
        ProgressionStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted, true));
    RectOf(card.timeUntilAvailableText->Object()).Stretch({104, 12, 20, 12});
    // Only one face may show at a time. The card starts on its active face, with empty texts and
    // an empty bar, until its component decides which one applies.
    inactive.Object().SetActive(false);
    return card;
}

// The index goes only into the object name. Every card is placed at the road's top left corner,
// and BuildTrophyRoadScreen does not move it either, so the position along the road has to be
// given to the card later.
TrophyRoadCard& BuildTrophyRoadCard(Engine::GameObject& road, int index, float height) {
    Engine::GameObject& object = CreateUIObject(road, "TrophyRoadCard" + std::to_string(index + 1));
    RectOf(object).PlaceTopLeft({0, 0}, {170, height});
    auto& card = object.AddComponent<TrophyRoadCard>();
    Factory::Panel(object, "Background", "trophy_card", Style::White, {4, 0, 4, 0});

    auto& badge = Factory::Icon(object, "LevelBadge", "level_badge");
    RectOf(badge.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 18}, {64, 64});
    // Lato's lining figures: the title face's old-style one and zero read as letters.
    card.levelText = &Factory::PlainLabel(badge.Object(), "LevelText", "1",
                                          ProgressionStyle(Style::SectionSize, Style::BoldFont, TextAnchor::MiddleCenter));

    // The reward: its contents, whether it can be claimed now, whether it was.
    Factory::ButtonParts parts;
    // The button is made without a caption because its contents are built below as children of
    // parts.object. Images added there that take no part in raycasts leave the tap to the button.
    auto& button = Factory::Button<TrophyRoadRewardButton>(object, "TrophyRoadRewardButton", "button_secondary", "", "",
                                                           &parts);
    RectOf(*parts.object).Place({0.5f, 0}, {0.5f, 0}, {0, 96}, {144, 164});
    Engine::GameObject& rewards = CreateUIObject(*parts.object, "RewardPanel");
    RectOf(rewards).PlaceTopLeft({8, 10}, {128, 112});
    for (int i = 0; i < ProgressionLayout::RewardIconSlots; ++i) {
        auto& icon = Factory::Icon(rewards, "RewardIcon" + std::to_string(i + 1), "icon_chest");
        // Fills a grid two columns wide, row by row: i = 3 gives column 1, row 1 and so the offset
        // (64, 56). The four slots end at 124 by 110, inside the 128 by 112 panel; a fifth would
        // start at y = 112, outside it, so raising RewardIconSlots needs a new layout here.
        RectOf(icon.Object()).PlaceTopLeft({static_cast<float>(i % 2) * 64, static_cast<float>(i / 2) * 56}, {60, 54});
        icon.SetRaycastTarget(false);
        // Slots start hidden, so a reward with fewer items than slots leaves no stray chest icons.
        // They are pushed in grid order, which makes the position in rewardIcons the position on
        // the card.
        icon.Object().SetActive(false);
        button.rewardIcons.push_back(&icon);
    }
    auto& action = Factory::Icon(*parts.object, "ActionIcon", "icon_claim");
    // Anchored to the button's top right corner but placed by its own centre, 10 in and 10 down.
    // Being 40 wide, the icon sticks out 10 units past both edges, like a badge.
    RectOf(action.Object()).Place({1, 0}, {0.5f, 0.5f}, {-10, 10}, {40, 40});
    action.SetRaycastTarget(false);
    action.Object().SetActive(false);
    button.actionIcon = &action;
    auto& claimed = Factory::Icon(*parts.object, "ClaimedIcon", "icon_claimed");
    RectOf(claimed.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 24}, {80, 80});
    claimed.SetRaycastTarget(false);
    claimed.Object().SetActive(false);
    button.claimedIcon = &claimed;
    button.rewardClaimText = &Factory::PlainLabel(*parts.object, "RewardClaimText", "",
                                                  ProgressionStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter, Style::Glow, true));
    // Keeps the text in the strip below the reward icons: from 120 down to 4 above the bottom of
    // the 164 high button, which leaves 40 units for wrapped text.
    RectOf(button.rewardClaimText->Object()).Stretch({6, 120, 6, 4});
    card.rewardButton = &button;

    // The experience from the level below to this one, with the player's marker on the next.
    auto& bar = Factory::Panel(object, "ProgressBar", "bar_frame");
    RectOf(bar.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 284}, {150, 22});
    auto& fill = Factory::Panel(bar.Object(), "Fill", "bar_fill_exp", Style::White, {2, 2, 2, 2});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    card.progressBarFill = &fill;
    auto& marker = Factory::Icon(fill.Object(), "PositionIndicator", "trophy_marker");
    // The anchor is the left middle of the fill and the pivot the marker's centre, so an x of 0
    // centres the marker on the start of the bar. TrophyRoadCard::UpdateParameters later changes
    // only x and keeps the y set here.
    RectOf(marker.Object()).Place({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {34, 34});
    marker.SetRaycastTarget(false);
    marker.Object().SetActive(false);
    card.positionIndicator = &marker.Object();
    return card;
}

// The daily chest: locked with its summons and countdown, or open to take.
void BuildDailyChest(Engine::GameObject& parent, float y) {
    auto& frame = Factory::Panel(parent, "UIDailyChest", "panel_inner");
    RectOf(frame.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, y}, {480, 150});
    // The component sits on the frame itself, so it shares the frame's lifetime and active state,
    // and everything it is given below is a descendant of its own object.
    auto& chest = frame.Object().AddComponent<UIDailyChest>();

    Engine::GameObject& buttonObject = CreateUIObject(frame.Object(), "ButtonOpenChest");
    RectOf(buttonObject).PlaceTopLeft({12, 12}, {126, 126});
    auto& face = buttonObject.AddComponent<Engine::UI::Image>();
    // The button needs a graphic as its target, but the chest icon and the glow are the visible
    // parts. A fully clear image over the whole 126 by 126 area serves as that graphic without
    // drawing anything.
    face.SetColor(Style::Clear);
    auto& button = buttonObject.AddComponent<UtilityButton>();
    button.SetTargetGraphic(&face);
    // Starts disabled so that the chest cannot be opened before UIDailyChest has set its state.
    // The glow, the lock and the exclamation icon are all left active here; choosing between them
    // is up to the component that holds the pointers.
    button.SetInteractable(false);
    chest.openButton = &button;
    auto& glow = Factory::Icon(buttonObject, "OpenChest", "glow");
    RectOf(glow.Object()).Stretch({-10, -10, -10, -10});
    chest.openChest = &glow.Object();
    auto& icon = Factory::Icon(buttonObject, "ChestIcon", "icon_chest");
    RectOf(icon.Object()).Stretch({14, 8, 14, 20});
    auto& locked = Factory::Icon(buttonObject, "LockedChest", "icon_lock");
    RectOf(locked.Object()).Place({1, 1}, {1, 1}, {-4, -4}, {44, 44});
    chest.lockedChest = &locked.Object();
    auto& exclamation = Factory::Icon(buttonObject, "ExclamationIcon", "icon_claim");
    RectOf(exclamation.Object()).Place({1, 0}, {1, 0}, {0, 0}, {40, 40});
    chest.exclamationIcon = &exclamation.Object();
    chest.openChestText = &Factory::Label(buttonObject, "OpenChestText", "chest_open",
                                          ProgressionStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleCenter, Style::Glow));
    RectOf(chest.openChestText->Object()).Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {126, 28});

    auto& title = Factory::Label(frame.Object(), "Title", "chest_title",
                                 ProgressionStyle(Style::SectionSize, Style::TitleFont, TextAnchor::MiddleLeft));
    RectOf(title.Object()).PlaceTopLeft({152, 12}, {316, 32});
    auto& summon = Factory::Icon(frame.Object(), "SummonIcon", "icon_demons");
    // The summons line is split by hand: icon from 152 to 184, bar from 192 to 392, count from 402
    // to 472 in a frame 480 wide. The three are siblings with separate pointers, so hiding the bar
    // does not hide the icon or the count.
    RectOf(summon.Object()).PlaceTopLeft({152, 54}, {32, 32});
    chest.summonIcon = &summon.Object();
    auto& bar = Factory::Panel(frame.Object(), "ChestBarOutline", "bar_frame");
    RectOf(bar.Object()).PlaceTopLeft({192, 58}, {200, 24});
    bar.SetRaycastTarget(false);
    chest.chestBarOutline = &bar.Object();
    auto& fill = Factory::Panel(bar.Object(), "Fill", "bar_fill", Style::White, {2, 2, 2, 2});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    chest.progressBarFill = &fill;
    chest.summonsCountText = &Factory::PlainLabel(frame.Object(), "SummonsCount", "0/5",
                                                  ProgressionStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleLeft));
    RectOf(chest.summonsCountText->Object()).PlaceTopLeft({402, 54}, {70, 32});
    // An object of its own around the countdown lets the component show or hide that line as a
    // whole through frameNextRewardIn.
    Engine::GameObject& next = CreateUIObject(frame.Object(), "FrameNextRewardIn");
    RectOf(next).PlaceTopLeft({152, 96}, {316, 40});
    chest.frameNextRewardIn = &next;
    chest.timeUntilNextReward = &Factory::PlainLabel(next, "TimeUntilNextReward", "",
                                                     ProgressionStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft, Style::TextMuted, true));
}

}  // namespace

UIScreen& BuildPlayerScreen(Engine::GameObject& parent) {
    // BuildTitledScreen fills frame with the parts it created, so frame.content may be used only
    // after that call. The rows are 84 high and 96 apart, which leaves 12 between them; the daily
    // chest starts at 404, 24 below the last row.
    ScreenFrame frame;
    auto& screen = BuildTitledScreen<PlayerScreen>(parent, "PlayerScreen", "menu_player", &frame);
    screen.levelText = &StatRow(*frame.content, "LevelRow", "level_badge", "player_level", 8);
    // The level's experience under its caption.
    Engine::GameObject& levelRow = *screen.levelText->Object().Parent();
    // The row is reached as the parent of the value text, which relies on StatRow putting that
    // text directly on the row. With another object in between, the bar would land inside that
    // object instead.
    auto& progress = levelRow.AddComponent<PlayerProgressBar>();
    auto& bar = Factory::Panel(levelRow, "ExperienceBar", "bar_frame");
    RectOf(bar.Object()).PlaceTopLeft({170, 28}, {170, 28});
    bar.SetRaycastTarget(false);
    auto& fill = Factory::Panel(bar.Object(), "Fill", "bar_fill_exp", Style::White, {2, 2, 2, 2});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    progress.xpFill = &fill;
    progress.xpText = &Factory::PlainLabel(bar.Object(), "XPText", "", ProgressionStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleCenter));
    screen.soulsCollected = &StatRow(*frame.content, "SoulsRow", "icon_souls", "player_soulsCollected", 104);
    screen.demonsUsed = &StatRow(*frame.content, "DemonsRow", "icon_demons", "player_demonsUsed", 200);
    screen.gohsAnihilated = &StatRow(*frame.content, "GatesRow", "icon_gate_destroyed", "player_gohsAnihilated", 296);
    BuildDailyChest(*frame.content, 404);
    return screen;
}

UIScreen& BuildChallengesScreen(Engine::GameObject& parent) {
    ScreenFrame frame;
    auto& screen = BuildTitledScreen<UIChallengesScreen>(parent, "UIChallengesScreen", "menu_challenges", &frame);
    // Cards are 196 high and start at 6, 218 and 430, so 16 units separate them. They are pushed
    // in index order, which keeps challengesCards[i] and challengeIndex i the same slot.
    for (int i = 0; i < ProgressionLayout::ChallengeSlots; ++i)
        screen.challengesCards.push_back(&BuildChallengeCard(*frame.content, i, 6 + 212.0f * static_cast<float>(i)));
    return screen;
}

UIScreen& BuildTrophyRoadScreen(Engine::GameObject& parent) {
    ScreenFrame frame;
    // A plain UIScreen is enough here: the behaviour comes from TrophyRoadPanel on the road and
    // ScrollRectAutoScroll on the view, not from the screen.
    auto& screen = BuildTitledScreen<UIScreen>(parent, "UITrophyRoadScreen", "menu_trophyRoad", &frame);
    Engine::GameObject& viewObject = CreateUIObject(*frame.content, "TrophyRoadScroll");
    RectOf(viewObject).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 330});
    auto& view = viewObject.AddComponent<Engine::UI::ScrollView>();
    view.SetDirections(true, false);
    Engine::GameObject& road = CreateUIObject(viewObject, "TrophyRoad");
    // The content is sized for the largest road, 30 cards of 175 or 5250 units, behind a window
    // 500 wide. Cards are 170 wide, so each has 5 units to spare in its share.
    RectOf(road).PlaceTopLeft({0, 0}, {175.0f * ProgressionLayout::MaxTrophyRoadCards, 330});
    view.SetContent(&RectOf(road));
    auto& panel = road.AddComponent<TrophyRoadPanel>();
    for (int i = 0; i < ProgressionLayout::MaxTrophyRoadCards; ++i) {
        auto& card = BuildTrophyRoadCard(road, i, 330);
        // All cards are created up front and hidden, so the road can show up to MaxTrophyRoadCards
        // milestones without building objects later. trCards keeps them in road order.
        card.Object().SetActive(false);
        panel.trCards.push_back(&card);
    }
    // Must be on the same object as the ScrollView, because ScrollRectAutoScroll::Apply looks the
    // view up on its own object and does nothing when there is none.
    auto& scroll = viewObject.AddComponent<ScrollRectAutoScroll>();
    scroll.isTrophyRoadScroll = true;
    scroll.scrollTime = 1.2f;
    return screen;
}

void BuildExperienceScreen(Engine::GameObject& parent) {
    Engine::GameObject& holder = CreateUIObject(parent, "ExperienceSequence");
    RectOf(holder).Stretch();
    // The component lives on the holder and not on the screen it shows. The screen can therefore
    // be switched off between sequences while the component stays active and able to switch it on
    // again.
    auto& sequence = holder.AddComponent<UIExperienceScreen>();
    Engine::GameObject& screen = CreateUIObject(holder, "UIExperienceScreen");
    RectOf(screen).Stretch();
    sequence.screen = &screen;
    Factory::Dim(screen);
    // A tap anywhere ends the sequence once the bar has filled.
    Engine::GameObject& tapArea = CreateUIObject(screen, "ButtonCloseExperience");
    RectOf(tapArea).Stretch();
    auto& tapImage = tapArea.AddComponent<Engine::UI::Image>();
    // Clear, so it draws nothing over the dimmed background, yet it gives the button a target
    // graphic that covers the whole screen.
    tapImage.SetColor(Style::Clear);
    auto& tap = tapArea.AddComponent<UtilityButton>();
    tap.SetTargetGraphic(&tapImage);
    sequence.closeButton = &tap;

    auto& panel = Factory::Panel(screen, "Panel", "popup_frame");
    RectOf(panel.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {440, 300});
    // The panel lies over the middle of the tap area. Without this it would catch the taps there,
    // and only those beside the panel would close the sequence.
    panel.SetRaycastTarget(false);
    // Lets the panel fade together with its children: the entrance clip below animates the alpha
    // of "Panel" as one value.
    panel.Object().AddComponent<Engine::UI::CanvasGroup>();
    auto& burst = Factory::Icon(panel.Object(), "LevelUpParticles", "glow");
    // Shares its centre with the badge, so the 220 wide glow shows as an even ring of 58 units
    // around the 104 wide badge.
    RectOf(burst.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 84}, {220, 220});
    burst.Object().SetActive(false);
    sequence.levelUpParticles = &burst.Object();
    auto& badge = Factory::Icon(panel.Object(), "Badge", "level_badge");
    RectOf(badge.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 84}, {104, 104});
    sequence.levelText = &Factory::PlainLabel(badge.Object(), "LevelText", "0",
                                              ProgressionStyle(Style::TitleSize, Style::BoldFont, TextAnchor::MiddleCenter));
    auto& bar = Factory::Panel(panel.Object(), "Bar", "bar_frame");
    RectOf(bar.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 160}, {360, 34});
    bar.SetRaycastTarget(false);
    auto& fill = Factory::Panel(bar.Object(), "Fill", "bar_fill_exp", Style::White, {3, 3, 3, 3});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    sequence.barFill = &fill;
    // Under the bar, not on it: the full bar is too bright for the cream text.
    sequence.xpText = &Factory::PlainLabel(panel.Object(), "XPText", "", ProgressionStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleCenter, Style::Glow));
    RectOf(sequence.xpText->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 198}, {360, 30});
    auto& hint = Factory::Label(panel.Object(), "TapToContinue", "experience_tapToContinue",
                                ProgressionStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleCenter, Style::TextMuted));
    RectOf(hint.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 240}, {380, 40});

    // The panel rises in; every level reached pulses the badge.
    auto& animator = screen.AddComponent<Engine::UI::Animator>();
    Engine::UI::AnimationClip entrance(0.3f, false);
    // Track paths are object names relative to the animator's own object, here the screen.
    // Renaming "Panel" or "Badge" above without changing the clips would leave the tracks without
    // a target.
    entrance.Alpha("Panel", {{0, 0}, {0.3f, 1}});
    entrance.Scale("Panel", {{0, {0.85f, 0.85f}}, {0.3f, {1, 1}}});
    animator.AddState("Entrance", std::move(entrance));
    animator.AddState("Idle");
    Engine::UI::AnimationClip levelUp(0.45f, false);
    // Grows the badge to 1.35 in the first 0.15 seconds and takes 0.30 to shrink back. It ends at
    // the scale it began with, so returning to Idle causes no jump.
    levelUp.Scale("Panel/Badge", {{0, {1, 1}}, {0.15f, {1.35f, 1.35f}}, {0.45f, {1, 1}}});
    animator.AddState("LevelUp", std::move(levelUp));
    // The triggers are the component's own members, so the sequence decides when the entrance ends
    // and when a level pulses. LevelUp goes back to Idle by exit time and needs no trigger.
    animator.AddTransition("Entrance", "Idle").When(sequence.finishEntranceTrigger);
    animator.AddTransition("", "LevelUp").When(sequence.levelUpTrigger);
    animator.AddTransition("LevelUp", "Idle").ExitTime(1);
    sequence.animator = &animator;
    // Hides only the inner screen, once everything is wired; the holder stays active.
    screen.SetActive(false);
}

}  // namespace UI
