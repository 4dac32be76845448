/*
 * Builds the shared frame of titled screens, the placeholder content, the status strip and the
 * home screen in code. Each builder creates child objects, places them by anchor, pivot and offset
 * with y growing downwards, and wires their components through plain pointers. The objects belong
 * to their parents, so what the builders return is only for further wiring and must not outlive
 * them.
 */
#include "ui/screens/ScreenBuilders.h"

#include <utility>

#include "ui/screens/CurrenciesPanel.h"
#include "ui/screens/NavigationButtons.h"
#include "ui/screens/PlayerLevelPanel.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::TextAnchor;
using Engine::UI::Vec2;

// Makes everything a titled screen has in common and hands back the title label and an empty
// content object for the screen to fill. The background is created first so that the header,
// content and buttons lie over it.
ScreenFrame Detail::TitledScreenLook(Engine::GameObject& object, std::string titleKey) {
    ScreenFrame frame;
    // The top inset leaves the status strip uncovered.
    RectOf(object).Stretch({0, Style::HudHeight, 0, 0});
    // The panel takes every touch on the screen, so nothing reaches the map behind it.
    Factory::Panel(object, "Background", "panel", Style::White, {8, 0, 8, 8});

    auto& header = Factory::Panel(object, "Header", "panel_header");
    RectOf(header.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 4}, {500, 60});
    Factory::LabelStyle titleStyle;
    titleStyle.size = Style::TitleSize;
    titleStyle.font = Style::TitleFont;
    titleStyle.wrap = false;
    frame.title = &Factory::Label(header.Object(), "Title", std::move(titleKey), titleStyle);
    RectOf(frame.title->Object()).Stretch({16, 4, 16, 4});

    frame.content = &CreateUIObject(object, "Content");
    // The header ends at 4 + 60 = 64, so a top inset of 76 leaves a gap of 12. The bottom inset of
    // 96 reserves room for the two navigation buttons; change them together.
    RectOf(*frame.content).Stretch({20, 76, 20, 96});

    // Back and home sit in the bottom third, where the thumb reaches.
    auto& back = Factory::Button<PreviousScreenButton>(object, "PreviousScreenButton", "button_secondary",
                                                       "word_back", "icon_back");
    RectOf(back.Object()).Place({0, 1}, {0, 1}, {24, -20}, {200, Style::ButtonHeight});
    auto& home = Factory::Button<HomeButton>(object, "HomeButton", "button_secondary", "word_home", "icon_home");
    RectOf(home.Object()).Place({1, 1}, {1, 1}, {-24, -20}, {200, Style::ButtonHeight});
    return frame;
}

void BuildPlaceholderContent(Engine::GameObject& content) {
    auto& icon = Factory::Icon(content, "PlaceholderIcon", "icon_lock");
    // Icon and text share an anchor at 40% of the height. The icon hangs above it by its bottom
    // edge and the text below it by its top edge, 8 units each, which leaves 16 between them
    // whatever the screen's height.
    RectOf(icon.Object()).Place({0.5f, 0.4f}, {0.5f, 1}, {0, -8}, {64, 64});
    Factory::LabelStyle style;
    style.color = Style::TextMuted;
    auto& text = Factory::Label(content, "ComingSoon", "screen_comingSoon", style);
    RectOf(text.Object()).Place({0.5f, 0.4f}, {0.5f, 0}, {0, 8}, {420, 72});
}

namespace {

// The parts of one balance counter that the strip wires up later: the number, the icon that serves
// as a sink, and the background that gives the position.
struct Counter {
    Engine::UI::Text* value = nullptr;
    Engine::GameObject* icon = nullptr;
    Engine::GameObject* object = nullptr;
};

// Makes one balance box at the given x, 64 units down and 40 high, with an icon and a number that
// reads 0 until the currencies panel sets it.
Counter MakeCounter(Engine::GameObject& parent, const char* name, const char* icon, float x, float width) {
    Counter c;
    auto& background = Factory::Panel(parent, name, "panel_inner");
    c.object = &background.Object();
    RectOf(*c.object).Place({0, 0}, {0, 0}, {x, 64}, {width, 40});
    auto& image = Factory::Icon(*c.object, "Icon", icon);
    c.icon = &image.Object();
    RectOf(*c.icon).Place({0, 0.5f}, {0, 0.5f}, {4, 0}, {30, 30});
    Factory::LabelStyle style;
    style.font = Style::BoldFont;
    style.alignment = TextAnchor::MiddleLeft;
    style.wrap = false;
    c.value = &Factory::PlainLabel(*c.object, "Value", "0", style);
    // The left inset of 38 clears the icon, which ends at 4 + 30 = 34.
    RectOf(c.value->Object()).Stretch({38, 2, 6, 2});
    return c;
}

// Makes the label for a balance change, hidden until it is needed. The parent must be the
// counter's own parent, because the position is copied from the counter's coordinates.
Engine::UI::Text& ChangeLabel(Engine::GameObject& parent, const char* name, const Counter& counter) {
    Factory::LabelStyle style;
    style.font = Style::BoldFont;
    style.color = Style::Positive;
    style.wrap = false;
    auto& label = Factory::PlainLabel(parent, name, "", style);
    // Same left edge and width as the counter, just under it: the counter ends at 64 + 40 = 104,
    // so the label starts at 106. For gold this gives x 12 and width 112. Reading the values this
    // way relies on the counter being anchored and pivoted at the top left.
    const Engine::UI::Rect r = {RectOf(*counter.object).OffsetMin().x, 106, RectOf(*counter.object).SizeDelta().x, 24};
    RectOf(label.Object()).PlaceTopLeft({r.x, r.y}, {r.w, r.h});
    label.Object().SetActive(false);
    return label;
}

}  // namespace

// Builds the level badge with its bar and the four balances, and returns the two panel components
// for the caller to wire.
StatusStrip BuildStatusStrip(Engine::GameObject& safeArea) {
    StatusStrip strip;
    Engine::GameObject& hud = CreateUIObject(safeArea, "StatusStrip");
    RectOf(hud).Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {540, Style::HudHeight});

    // The player's level: badge, number, experience bar.
    Engine::GameObject& level = CreateUIObject(hud, "PlayerLevel");
    RectOf(level).PlaceTopLeft({10, 6}, {230, 56});
    strip.level = &level.AddComponent<PlayerLevelPanel>();
    auto& badge = Factory::Icon(level, "LevelBadge", "level_badge");
    RectOf(badge.Object()).PlaceTopLeft({0, 0}, {56, 56});
    Factory::LabelStyle levelStyle;
    // Lato's lining figures: the title face's old-style zero reads as a letter o.
    levelStyle.font = Style::BoldFont;
    levelStyle.size = Style::SectionSize;
    levelStyle.wrap = false;
    strip.level->levelText = &Factory::PlainLabel(badge.Object(), "LevelText", "0", levelStyle);
    auto& bar = Factory::Panel(level, "ExperienceBar", "bar_frame");
    RectOf(bar.Object()).PlaceTopLeft({62, 20}, {160, 18});
    auto& fill = Factory::Panel(bar.Object(), "Fill", "bar_fill_exp", Style::White, {2, 2, 2, 2});
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    // Empty until the level panel's first update sets the real amount.
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    strip.level->experienceFill = &fill;

    // The balances.
    Engine::GameObject& panel = CreateUIObject(hud, "CurrenciesPanel");
    RectOf(panel).Stretch();
    auto& currencies = panel.AddComponent<CurrenciesPanel>();
    strip.currencies = &currencies;
    // The boxes are set by hand with gaps of 6: gold ends at 124, rubies run from 130 to 234, mana
    // from 240 to 412 and souls from 418 to 528, inside the strip's 540. Widening one means moving
    // those after it.
    const Counter gold = MakeCounter(panel, "GoldCounter", "icon_gold", 12, 112);
    const Counter rubies = MakeCounter(panel, "RubiesCounter", "icon_ruby", 130, 104);
    const Counter mana = MakeCounter(panel, "ManaCounter", "icon_mana", 240, 172);
    const Counter souls = MakeCounter(panel, "SoulsCounter", "icon_souls", 418, 110);
    currencies.goldText = gold.value;
    currencies.rubyText = rubies.value;
    currencies.soulsText = souls.value;
    currencies.manaText = mana.value;
    // Balance and cap read as one "1 000/1K": the balance ends where the cap begins.
    RectOf(mana.value->Object()).Stretch({38, 2, 64, 2});
    mana.value->SetAlignment(TextAnchor::MiddleRight);
    Factory::LabelStyle small;
    small.size = Style::SmallSize;
    small.color = Style::TextMuted;
    small.alignment = TextAnchor::MiddleLeft;
    small.wrap = false;
    currencies.manaCapText = &Factory::PlainLabel(*mana.object, "ManaCap", "", small);
    RectOf(currencies.manaCapText->Object()).Stretch({109, 2, 4, 2});
    // On the mana counter's right end, on its own dark tab so it reads over the map (under
    // the strip a full screen begins).
    auto& regenTab = Factory::Panel(panel, "ManaRegenTab", "panel_inner");
    // Right-aligned with the mana box: 326 + 86 = 412. It ends at 37 + 26 = 63, one unit above the
    // box.
    RectOf(regenTab.Object()).PlaceTopLeft({326, 37}, {86, 26});
    regenTab.SetRaycastTarget(false);
    small.alignment = TextAnchor::MiddleCenter;
    currencies.manaRegenText = &Factory::PlainLabel(regenTab.Object(), "ManaRegen", "", small);
    RectOf(currencies.manaRegenText->Object()).Stretch({4, 1, 4, 1});
    // Gold, rubies and mana get a sink and a change label; souls have just the number.
    currencies.goldSink = gold.icon;
    currencies.rubiesSink = rubies.icon;
    currencies.manaSink = mana.icon;
    currencies.goldBalanceChange = &ChangeLabel(panel, "GoldChangeAmount", gold);
    currencies.rubiesBalanceChange = &ChangeLabel(panel, "RubiesChangeAmount", rubies);
    currencies.manaBalanceChange = &ChangeLabel(panel, "ManaChangeAmount", mana);

    // The panel's store control.
    auto& more = Factory::Button<UtilityButton>(panel, "ButtonAddCurrency", "button_round", "", "icon_plus");
    RectOf(more.Object()).PlaceTopLeft({482, 10}, {Style::TouchTarget, Style::TouchTarget});
    more.OnSubmitted.Add([&currencies] { currencies.SetStoreScreen(); });
    return strip;
}

// Builds the map screen: its sounds and the bar of seven buttons that lead to the other screens.
// It has no background panel, so the map stays visible behind it.
UIScreen& BuildHomeScreen(Engine::GameObject& parent, const HomeTargets& targets) {
    Engine::GameObject& object = CreateUIObject(parent, "HomeScreen");
    RectOf(object).Stretch({0, Style::HudHeight, 0, 0});
    UIScreen& home = object.AddComponent<UIScreen>();
    // The map's music and ambience; the music emitter's name keeps it from restarting each time
    // the player comes back to the map.
    Engine::GameObject& music = CreateUIObject(object, "Map_Screen");
    home.musicEventEmitter = &music.AddComponent<Audio::AudioEventEmitter>("music_main", true);
    Engine::GameObject& ambience = CreateUIObject(object, "MapAmbience");
    home.ambienceEventEmitter = &ambience.AddComponent<Audio::AudioEventEmitter>("ambience_map", true);

    Engine::GameObject& bar = CreateUIObject(object, "NavigationBar");
    RectOf(bar).Place({0.5f, 1}, {0.5f, 1}, {0, -12}, {520, 208});
    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        UIScreen* target;
    };
    // The order carries meaning: the first entry becomes the store button, the first four fill the
    // upper row and the rest the lower one. A new entry also needs the loop count and the row
    // sizes below changed.
    const Entry entries[] = {
        {"ButtonStore", "icon_store", "menu_store", targets.store},
        {"ButtonDemons", "icon_demons", "menu_demons", targets.demons},
        {"ButtonPlayer", "icon_player", "menu_player", targets.player},
        {"ButtonChallenges", "icon_challenges", "menu_challenges", targets.challenges},
        {"ButtonTrophyRoad", "icon_trophy", "menu_trophyRoad", targets.trophyRoad},
        {"ButtonLeaderboards", "icon_leaderboard", "menu_leaderboards", targets.leaderboards},
        {"ButtonSettings", "icon_settings", "menu_settings", targets.settings},
    };
    constexpr float width = 122;
    constexpr float height = 98;
    constexpr float gap = 8;
    for (int i = 0; i < 7; ++i) {
        const Entry& e = entries[i];
        // Four across on the upper row, three centred below.
        const int row = i < 4 ? 0 : 1;
        const int column = row == 0 ? i : i - 4;
        const int inRow = row == 0 ? 4 : 3;
        // Centres each row on the bar. With a step of 122 + 8 = 130, the upper row sits at -195,
        // -65, 65 and 195, and the lower one at -130, 0 and 130. The upper row is 512 wide and
        // both rows are 204 high, which fits the bar's 520 by 208.
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2) * (width + gap);
        const float y = static_cast<float>(row) * (height + gap);
        Factory::ButtonParts parts;
        if (i == 0) {
            auto& button = Factory::Button<SetStoreTabScreenButton>(bar, e.name, "button_primary", e.key, e.icon,
                                                                    &parts, true);
            // A null target is allowed here, because this button looks for a store screen in
            // Start; the other buttons do nothing without one.
            button.targetScreen = e.target;
            // The store's front page; the currency panel's "+" keeps the gold tab.
            button.targetTab = StoreTabs::DailyDeal;
        } else {
            auto& button = Factory::Button<SetScreenButton>(bar, e.name, "button_secondary", e.key, e.icon, &parts, true);
            button.targetScreen = e.target;
        }
        // Both branches fill parts, so the two button types share this placement.
        RectOf(*parts.object).Place({0.5f, 0}, {0.5f, 0}, {x, y}, {width, height});
    }
    return home;
}

}  // namespace UI
