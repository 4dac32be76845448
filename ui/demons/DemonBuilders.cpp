/*
 * Builds the demon screens, their card and their popups in code: the builders create objects,
 * place them at sizes in points and store pointers to the parts in the public fields of the
 * component that drives them. Small helpers make styles, images, buttons, badges and sparks, and
 * the larger builders assemble these. BuildDemonScreens and BuildDemonOverlay put the whole
 * together. Grid cells are not made at that time: the screens receive builder functions as prefabs
 * and can call them for each cell. Cards and popups are switched off once they are wired, and some
 * object names matter because animation clips find their targets by path.
 */
#include "ui/demons/DemonBuilders.h"

#include <string>

#include "accounts/localization/LocalizationText.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/demons/DemonButton.h"
#include "ui/demons/DemonLevelUpPopup.h"
#include "ui/demons/DemonProgressBar.h"
#include "ui/demons/DemonScreenActions.h"
#include "ui/demons/DemonScreenManager.h"
#include "ui/demons/LevelUpDemonButton.h"
#include "ui/demons/SelectDemonScreen.h"
#include "ui/demons/SubmitDemonButton.h"
#include "ui/demons/SummonAnimationController.h"
#include "ui/demons/SummonDemonPopup.h"
#include "ui/demons/TechButton.h"
#include "ui/demons/TechConfirmation.h"
#include "ui/demons/UIDemonCard.h"
#include "ui/demons/UITechPanel.h"
#include "ui/screens/ScreenBuilders.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::TextAnchor;
using Engine::UI::Vec2;

namespace {

// A demon button or popup in the grid, in points.
constexpr Vec2 DemonCell{150, 232};

// Wrapping is off unless asked for, so longer texts such as the descriptions and the select hint
// pass true. Colour is not a parameter: callers that need another one set it on the finished
// label.
Factory::LabelStyle BuildersStyle(float size, const char* font = Style::BodyFont,
                                  TextAnchor alignment = TextAnchor::MiddleCenter, bool wrap = false) {
    Factory::LabelStyle style;
    style.size = size;
    style.font = font;
    style.alignment = alignment;
    style.wrap = wrap;
    return style;
}

// The anchor also serves as the pivot, so position is the offset between the same point of parent
// and image. Anchor {1, 0.5f} with position {-36, 0} puts the image's right edge 36 points inside
// the parent's right edge. Raycasts are off so that the image does not take a touch from the
// button it decorates. Rarity frames, tech states and doors pass false for preserveAspect, to fill
// the given size exactly.
Engine::UI::Image& BuildersImage(Engine::GameObject& parent, const char* name, std::string_view sprite, Vec2 anchor,
                                 Vec2 position, Vec2 size, bool preserveAspect = true) {
    auto& image = Factory::Icon(parent, name, sprite);
    RectOf(image.Object()).Place(anchor, anchor, position, size);
    image.SetPreserveAspect(preserveAspect);
    image.SetRaycastTarget(false);
    return image;
}

// Places a button with its anchor as pivot, as BuildersImage does. The parts are always collected,
// because placing needs the object, and are copied out only for a caller that wants to adjust the
// label or the icon.
UtilityButton& BuildersButton(Engine::GameObject& parent, const char* name, const char* sprite, const char* key,
                              const char* icon, Vec2 anchor, Vec2 position, Vec2 size, Factory::ButtonParts* parts = nullptr) {
    Factory::ButtonParts made;
    auto& button = Factory::Button<UtilityButton>(parent, name, sprite, key, icon, &made);
    RectOf(*made.object).Place(anchor, anchor, position, size);
    if (parts != nullptr) *parts = made;
    return button;
}

// The level badge in a corner: the badge sprite with the number on it.
Engine::UI::Text& BuildersLevelBadge(Engine::GameObject& parent, Vec2 position, float size) {
    auto& badge = BuildersImage(parent, "LevelBadge", "level_badge", {0, 0}, position, {size, size});
    auto& text = Factory::PlainLabel(badge.Object(), "LevelText", "1", BuildersStyle(Style::BodySize, Style::BoldFont));
    text.SetRaycastTarget(false);
    return text;
}

// A burst of sparks that stays still until Emit.
Engine::UI::ParticleSystem& BuildersSparks(Engine::GameObject& parent, const char* name, Engine::UI::Color colour) {
    Engine::GameObject& object = CreateUIObject(parent, name);
    RectOf(object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& sparks = object.AddComponent<Engine::UI::ParticleSystem>();
    sparks.SetCapacity(96);
    sparks.SetSprite("particle_spark");
    auto& settings = sparks.Configure();
    settings.lifetime = {0.5f, 1.1f};
    settings.speed = {140, 420};
    settings.gravity = {0, 260};
    settings.startSize = 22;
    settings.endSize = 6;
    // The callers that pass Style::Glow get sparks of one colour for their whole life; those over
    // the level-up portrait start gold and turn to Glow.
    settings.startColor = colour;
    settings.endColor = Style::Glow;
    settings.spin = {-180, 180};
    sparks.Stop();
    return sparks;
}

// Builds one cell of the collection grid and fills the fields its DemonButton works with. Down the
// 232 points of the cell, the rarity frame covers y 4 to 172 and the progress bar 178 to 222. The
// demon image, y 12 to 164, lies inside the frame and is made after it, so that it is drawn on
// top.
DemonButton& BuildDemonButton(Engine::GameObject& parent) {
    Factory::ButtonParts parts;
    auto& button = Factory::Button<DemonButton>(parent, "DemonButton", "", "", "", &parts);
    Engine::GameObject& object = *parts.object;
    // The rarity frame is the look; the button's own image only takes the touch (a clear image
    // is never drawn: a list of these stays cheap to draw on a software renderer).
    parts.background->SetColor(Style::Clear);
    RectOf(object).PlaceTopLeft({0, 0}, DemonCell);
    button.rarityFrame = &BuildersImage(object, "RarityFrame", "demon_frame_common", {0.5f, 0}, {0, 4}, {142, 168}, false);
    button.demonImage = &BuildersImage(object, "DemonImage", "demon_silhouette_1", {0.5f, 0}, {0, 12}, {132, 152});
    button.levelText = &BuildersLevelBadge(object, {4, 4}, 40);
    Engine::GameObject& bar = CreateUIObject(object, "ProgressBar");
    RectOf(bar).Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {136, 44});
    button.progressBar = &BuildDemonProgressBar(bar);
    return button;
}

// Builds one cell of the select screen's grid. Several parts share a place on purpose of the
// layout: the two badges cover each other, the level-up and info buttons cover each other, and the
// button panel covers the progress bar. The badges and the panel therefore start switched off, and
// whoever shows one of a pair has to hide the other.
SummonDemonPopup& BuildSummonPopup(Engine::GameObject& parent) {
    Factory::ButtonParts parts;
    auto& popup = Factory::Button<SummonDemonPopup>(parent, "SummonPopup", "panel_inner", "", "", &parts);
    Engine::GameObject& object = *parts.object;
    RectOf(object).PlaceTopLeft({0, 0}, DemonCell);
    popup.rarityFrame = &BuildersImage(object, "RarityFrame", "demon_frame_common", {0.5f, 0}, {0, 4}, {142, 132}, false);
    popup.demonImage = &BuildersImage(object, "DemonImage", "demon_figure_1", {0.5f, 0}, {0, 10}, {112, 120});
    popup.levelText = &BuildersLevelBadge(object, {4, 4}, 40);

    // Makes a badge across the portrait and returns its object, switched off. Both badges get the
    // same rectangle, so if both were active the banned one, made second, would hide the summoned
    // one.
    auto badge = [&](const char* name, const char* key, Engine::UI::Color colour) {
        auto& back = Factory::Panel(object, name, "panel_header", colour);
        RectOf(back.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 100}, {140, 30});
        back.SetRaycastTarget(false);
        Factory::Label(back.Object(), "Label", key, BuildersStyle(Style::SmallSize, Style::BoldFont)).SetRaycastTarget(false);
        back.Object().SetActive(false);
        return &back.Object();
    };
    popup.summonedBagde = badge("SummonedBadge", "demon_summoned", Engine::UI::Color::FromHex("#B03AB0"));
    popup.bannedBadge = badge("BannedBadge", "demon_banned", Style::Negative);

    Engine::GameObject& bar = CreateUIObject(object, "ProgressBar");
    RectOf(bar).Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {136, 44});
    popup.progressBar = &BuildDemonProgressBar(bar);

    Engine::GameObject& buttons = CreateUIObject(object, "ButtonsPanel");
    // Anchored 4 points above the bottom, the panel covers y 132 to 228 of the cell and so lies
    // over the progress bar at 178 to 222. Its two rows of buttons fit into the 96 points without
    // overlapping only while Style::TouchTarget is at most 48.
    RectOf(buttons).Place({0.5f, 1}, {0.5f, 1}, {0, -4}, {146, 96});
    popup.buttonsPanel = &buttons;
    popup.summonButton = &BuildersButton(buttons, "ButtonSummon", "button_primary", "word_summon", "", {0.5f, 0}, {0, 0},
                                         {146, Style::TouchTarget});
    Factory::ButtonParts level;
    popup.levelUpButton = &BuildersButton(buttons, "ButtonReadyToLevelUp", "button_secondary", "demon_levelUp", "",
                                          {0.5f, 1}, {0, 0}, {146, Style::TouchTarget}, &level);
    // The right inset of 62 keeps the label clear of the price. On the 146 points of the button
    // the label ends at 84, the currency icon covers 90 to 110, and the right-aligned price ends
    // at 140.
    RectOf(level.label->Object()).Stretch({6, 2, 62, 2});
    level.label->SetFontSize(Style::SmallSize);
    // This is the whole level-up button and not a separate tag: switching priceTag off takes the
    // button away with its price.
    popup.priceTag = level.object;
    popup.priceIcon = &BuildersImage(*level.object, "CurrencyIcon", "icon_gold", {1, 0.5f}, {-36, 0}, {20, 20});
    popup.priceText = &Factory::PlainLabel(*level.object, "Price", "0",
                                           BuildersStyle(Style::SmallSize, Style::BoldFont, TextAnchor::MiddleRight));
    RectOf(popup.priceText->Object()).Place({1, 0.5f}, {1, 0.5f}, {-6, 0}, {32, 30});
    // Has the same rectangle as the level-up button and is made after it, so it would cover that
    // button if both were active.
    popup.infoButton = &BuildersButton(buttons, "ButtonDemonInfo", "button_secondary", "demon_info", "icon_info",
                                       {0.5f, 1}, {0, 0}, {146, Style::TouchTarget});
    buttons.SetActive(false);
    return popup;
}

// A scroll view with inertia over `parent` (below `top` points), its content a grid of demon cells.
Engine::GameObject& BuildDemonGrid(Engine::GameObject& parent, float top) {
    Engine::GameObject& list = CreateUIObject(parent, "DemonList");
    RectOf(list).Stretch({0, top, 0, 0});
    auto& view = list.AddComponent<Engine::UI::ScrollView>();
    view.SetDirections(false, true);
    view.SetInertia(true);
    Engine::GameObject& content = CreateUIObject(list, "Content");
    auto& rect = RectOf(content);
    // Anchored along the whole top edge, the content takes its width from the list, while its
    // height comes from the size fitter below. With the pivot at the top left it grows downwards
    // as cells are added, and the first row stays at the top.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0, 0});
    rect.SetOffsets({0, 0}, {0, 0});
    auto& grid = content.AddComponent<Engine::UI::GridLayoutGroup>();
    grid.SetCellSize(DemonCell);
    grid.SetSpacing({12, 12});
    // Three cells of 150 with two gaps of 12 need 474 points of width. A wider cell or a fourth
    // column has to be checked against the width of the screen's content.
    grid.SetConstraint(Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount, 3);
    grid.SetChildAlignment(TextAnchor::UpperCenter);
    grid.SetPadding({0, 4, 0, 16});
    content.AddComponent<Engine::UI::ContentSizeFitter>().SetFit(Engine::UI::ContentSizeFitter::Fit::Unconstrained,
                                                                Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    view.SetContent(&rect);
    return content;
}

// Builds the level-up popup in layers: a full-size dim that takes the taps, a centred frame with
// the texts, portrait, stats and close button, and an animator on the outer object. The pointers
// go into the popup's fields, and the object is switched off at the end. Down the 520 points of
// the frame, the portrait covers y 132 to 332 and the stats row 344 to 428.
DemonLevelUpPopup& BuildLevelUpPopup(Engine::GameObject& overlay) {
    Engine::GameObject& object = CreateUIObject(overlay, "DemonLevelUpPopup");
    RectOf(object).Stretch();
    auto& popup = object.AddComponent<DemonLevelUpPopup>();
    // The dim behind the frame catches every tap (step 2 closes).
    Engine::GameObject& dim = CreateUIObject(object, "LevelUpTapCatcher");
    RectOf(dim).Stretch();
    auto& dimImage = dim.AddComponent<Engine::UI::Image>();
    dimImage.SetColor(Style::Dim);
    popup.tapCatcher = &dim.AddComponent<UtilityButton>();
    popup.tapCatcher->SetTargetGraphic(&dimImage);

    auto& frame = Factory::Panel(object, "Frame", "popup_frame");
    RectOf(frame.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 520});
    // With its own raycasts off, the frame does not keep a tap from the catcher behind it.
    frame.SetRaycastTarget(false);
    Engine::GameObject& f = frame.Object();
    auto& title = Factory::Label(f, "Title", "demon_levelUpTitle", BuildersStyle(Style::TitleSize, Style::TitleFont));
    RectOf(title.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 24}, {380, 40});
    title.SetColor(Style::Glow);
    popup.nameText = &Factory::Label(f, "LevelUpDemonName", "empty", BuildersStyle(Style::SectionSize, Style::BoldFont));
    RectOf(popup.nameText->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 66}, {380, 30});
    // This lookup relies on Factory::Label having put a LocalizationText on the object. If the
    // name were made with PlainLabel, as the rarity below is, the popup could be left without the
    // component through which a key is set.
    popup.nameLocalization = popup.nameText->Object().GetComponent<Localization::LocalizationText>();
    popup.rarityText = &Factory::PlainLabel(f, "RarityText", "", BuildersStyle(Style::BodySize));
    RectOf(popup.rarityText->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 96}, {380, 24});

    Engine::GameObject& glowObject = BuildersImage(f, "Glow", "glow", {0.5f, 0}, {0, 112}, {260, 260}).Object();
    Engine::GameObject& portraitObject = BuildersImage(f, "Portrait", "demon_portrait_1", {0.5f, 0}, {0, 132}, {200, 200}).Object();
    popup.portrait = portraitObject.GetComponent<Engine::UI::Image>();
    // The sparks are a child of the portrait, so they are centred on it and drawn over it.
    popup.sparks = &BuildersSparks(portraitObject, "Sparks", Style::Gold);

    // Level and the two stats in a row under the portrait.
    Engine::GameObject& row = CreateUIObject(f, "Stats");
    RectOf(row).Place({0.5f, 0}, {0.5f, 0}, {0, 344}, {400, 84});
    // Makes one cell of the row and returns its value text, the only part that changes later.
    // Icon, value and label are stacked at y 0, 32 and 64. Cells of 128 points at x 4, 136 and 268
    // leave gaps of 4 and end at 396 in the row of 400.
    auto stat = [&](const char* name, const char* key, const char* icon, float x) {
        Engine::GameObject& cell = CreateUIObject(row, name);
        RectOf(cell).Place({0, 0}, {0, 0}, {x, 0}, {128, 84});
        BuildersImage(cell, "Icon", icon, {0.5f, 0}, {0, 0}, {32, 32});
        auto& value = Factory::PlainLabel(cell, "Value", "0", BuildersStyle(Style::TitleSize, Style::BoldFont));
        RectOf(value.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 32}, {128, 32});
        auto& label = Factory::Label(cell, "Label", key, BuildersStyle(Style::SmallSize, Style::BodyFont));
        RectOf(label.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 64}, {128, 20});
        label.SetColor(Style::TextMuted);
        return &value;
    };
    popup.demonLevel = stat("Level", "demon_level", "level_badge", 4);
    popup.diseaseText = stat("Corruption", "demon_corruption", "stat_corruption", 136);
    popup.destructionText = stat("Destruction", "demon_destruction", "stat_destruction", 268);

    popup.closeButton = &BuildersButton(f, "ButtonCloseLevelUp", "button_primary", "word_accept", "", {0.5f, 1}, {0, -20},
                                        {240, Style::ButtonHeight});

    // Step 1 holds the old values; "next" pops the portrait and brings the new ones in.
    auto& animator = object.AddComponent<Engine::UI::Animator>();
    // The clip paths start below the object that carries the animator and must match the names
    // given above: renaming Frame, Glow, Portrait or Stats means changing them here too. The glow
    // begins and ends at 0.9, so there is no jump when the clip repeats.
    Engine::UI::AnimationClip idle(0.6f, true);
    idle.Scale("Frame/Glow", {{0, {0.9f, 0.9f}}, {0.3f, {1.0f, 1.0f}}, {0.6f, {0.9f, 0.9f}}});
    animator.AddState("Idle", std::move(idle));
    // Both tracks return to scale 1, so the portrait and the stats are left at their normal size
    // after the pop.
    Engine::UI::AnimationClip next(0.5f, false);
    next.Scale("Frame/Portrait", {{0, {1, 1}}, {0.15f, {1.25f, 1.25f}}, {0.5f, {1, 1}}});
    next.Scale("Frame/Stats", {{0, {1, 1}}, {0.2f, {1.15f, 1.15f}}, {0.5f, {1, 1}}});
    animator.AddState("Next", std::move(next));
    // The trigger is a member of the popup, so the popup moves the animator on without knowing the
    // names of its states.
    animator.AddTransition("", "Next").When(popup.nextTrigger);
    popup.levelUpAnimator = &animator;
    (void)glowObject;
    object.SetActive(false);
    return popup;
}

// Builds the summon effect. The controller sits on the outer object, which stays active, and only
// the inner SummonPanel is switched off. Hiding the effect therefore does not deactivate the
// controller that has to show it again. Glow, demon and sparks share one centre and are made in
// that order, from back to front.
SummonAnimationController& BuildSummonAnimation(Engine::GameObject& overlay) {
    Engine::GameObject& object = CreateUIObject(overlay, "SummonAnimation");
    RectOf(object).Stretch();
    auto& controller = object.AddComponent<SummonAnimationController>();
    Engine::GameObject& panel = CreateUIObject(object, "SummonPanel");
    RectOf(panel).Stretch();
    auto& dim = Factory::Panel(panel, "Dim", "", Engine::UI::Color::FromHex("#00000066"));
    // Unlike the dim of the level-up popup, this one takes no touches: they pass on to what lies
    // below.
    dim.SetRaycastTarget(false);
    BuildersImage(panel, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {420, 420});
    auto& demon = BuildersImage(panel, "SummonedDemon", "demon_portrait_1", {0.5f, 0.5f}, {0, 0}, {256, 256});
    controller.animationPanel = &panel;
    controller.summonAnimationDemon = &demon;
    controller.sparks = &BuildersSparks(panel, "Sparks", Style::Glow);
    panel.SetActive(false);
    return controller;
}

void BuildCollectionContent(DemonScreenManager& collection, Engine::GameObject& content) {
    auto& count = Factory::PlainLabel(content, "DemonCount", "0/0", BuildersStyle(Style::SectionSize, Style::BoldFont));
    RectOf(count.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {240, 30});
    count.SetColor(Style::Gold);
    collection.demonCountText = &count;
    // The count covers y 0 to 30, so the grid starts at 36 to leave a gap of 6.
    collection.demonButtonPanel = &BuildDemonGrid(content, 36);
    // The reference return type has to be written out: without it the lambda would return a
    // DemonButton by value and not the component on the new object.
    collection.demonButtonPrefab = [](Engine::GameObject& parent) -> DemonButton& { return BuildDemonButton(parent); };
}

}  // namespace

// Builds the bar shared by the grid cells, the summon popup and the demon card. It fills its
// parent, so the caller decides the size. The layers for progress, complete and maximum level lie
// on top of each other in one place, as do their three texts; they are all created here and handed
// to DemonProgressBar through its fields. Nothing is hidden here, so which of them show is up to
// that component.
DemonProgressBar& BuildDemonProgressBar(Engine::GameObject& parent) {
    Engine::GameObject& object = CreateUIObject(parent, "DemonProgressBar");
    RectOf(object).Stretch();
    auto& bar = object.AddComponent<DemonProgressBar>();
    // The bar fills the lower half; the texts sit over it.
    Engine::GameObject& track = CreateUIObject(object, "Track");
    RectOf(track).Stretch({0, 0, 0, 0});
    bar.barFrame = &Factory::Panel(track, "BarFrame", "bar_frame");
    bar.background = &Factory::Panel(track, "Background", "", Engine::UI::Color::FromHex("#0B080F99"), {3, 3, 3, 3});
    bar.progressFill = &Factory::Panel(track, "ProgressFill", "bar_fill_corruption", Style::White, {3, 3, 3, 3});
    // Only this layer is filled by amount, from one side to the other; the complete and maximum
    // layers are drawn whole.
    bar.progressFill->SetFill(Engine::UI::FillMethod::Horizontal);
    bar.progressFillComplete = &Factory::Panel(track, "ProgressFillComplete", "bar_fill_population", Style::White, {3, 3, 3, 3});
    bar.maxLvlBackground = &Factory::Panel(track, "MaxLevelBackground", "bar_fill", Style::Gold, {3, 3, 3, 3});
    // The bar usually lies on a button, so none of its layers may take the touch from it. The
    // texts get the same treatment below.
    for (auto* image : {bar.background, bar.progressFill, bar.progressFillComplete, bar.maxLvlBackground, bar.barFrame})
        image->SetRaycastTarget(false);
    bar.progressText = &Factory::PlainLabel(track, "ProgressText", "0 / 0", BuildersStyle(Style::SmallSize, Style::BoldFont));
    bar.upgradeText = &Factory::Label(track, "UpgradeText", "demon_upgrade", BuildersStyle(Style::SmallSize, Style::BoldFont));
    bar.maxLevelText = &Factory::Label(track, "MaxLevelText", "demon_maxLevel", BuildersStyle(Style::SmallSize, Style::BoldFont));
    bar.maxLevelText->SetColor(Engine::UI::Color::FromHex("#2A1E14"));
    for (auto* text : {bar.progressText, bar.upgradeText, bar.maxLevelText}) {
        RectOf(text->Object()).Stretch({4, 0, 4, 0});
        text->SetRaycastTarget(false);
    }
    // Sits on the outer object and not on the track, so hiding the track would leave the indicator
    // visible.
    auto& indicator = BuildersImage(object, "LevelUpIndicator", "icon_plus", {1, 0.5f}, {-6, 0}, {24, 24});
    bar.levelUpIndicator = &indicator.Object();
    return bar;
}

// Builds a square tech button whose parts scale with size: at 60 points the type icon is 60 *
// 0.57, about 34 points. The state image, the type icon and the doors are made in drawing order,
// so the doors cover the icon when they are switched on. The button is first centred in its
// parent; BuildTechPanel then gives it its place in the row.
TechButton& BuildTechButton(Engine::GameObject& parent, std::string name, float size) {
    Factory::ButtonParts parts;
    auto& button = Factory::Button<TechButton>(parent, std::move(name), "tech_slot", "", "", &parts);
    RectOf(*parts.object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    button.techStateImage =
        &BuildersImage(*parts.object, "State", "tech_state_available", {0.5f, 0.5f}, {0, 0}, {size, size}, false);
    button.techTypeImage = &BuildersImage(*parts.object, "TypeIcon", "tech_icon_demon", {0.5f, 0.5f}, {0, -4},
                                          {size * 0.57f, size * 0.57f});
    auto& doors = BuildersImage(*parts.object, "Doors", "tech_doors", {0.5f, 0.5f}, {0, 0}, {size, size}, false);
    button.doors = &doors.Object();
    doors.Object().SetActive(false);
    auto& used = BuildersImage(*parts.object, "Used", "particle_spark", {1, 0}, {-10, 10}, {22, 22});
    button.usedParticles = &used.Object();
    used.Object().SetActive(false);
    auto& price = Factory::Panel(*parts.object, "PriceTag", "panel_header");
    // Anchor at the bottom edge and pivot in the middle make the tag straddle the edge, 10 of its
    // 20 points hanging below the button. In a tier of 76 points the button covers y 8 to 68 and
    // the tag 58 to 78, which still ends before the next tier at 80.
    RectOf(price.Object()).Place({0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {58, 20});
    price.SetRaycastTarget(false);
    button.priceTag = &price.Object();
    button.priceText = &Factory::PlainLabel(price.Object(), "Price", "0", BuildersStyle(Style::SmallSize, Style::BoldFont));
    button.priceText->SetRaycastTarget(false);
    return button;
}

// Builds the tech tree and the confirmation box that belongs to it. Each tier is a row with a
// numeral and buttonsPerTier buttons, stored in panel.tiers by row and, within a row, from left to
// right. canActivateTechs is only passed on to the panel; no layout depends on it.
UITechPanel& BuildTechPanel(Engine::GameObject& parent, bool canActivateTechs, int buttonsPerTier) {
    Engine::GameObject& object = CreateUIObject(parent, "TechPanel");
    RectOf(object).Stretch();
    auto& panel = object.AddComponent<UITechPanel>();
    panel.canActivateTechs = canActivateTechs;
    const float buttonSize = 60;
    for (int t = 0; t < TechButtonsTree::Count; ++t) {
        Engine::GameObject& tier = CreateUIObject(object, "Tier" + std::to_string(t + 1));
        // Rows of a fixed height from the top: on a tall screen the tree stays together.
        RectOf(tier).Place({0, 0}, {0, 0}, {0, static_cast<float>(t) * 80}, {500, 76});
        // Every row after the second gets the numeral III, so a fourth tier would need a longer
        // choice here.
        auto& numeral = Factory::PlainLabel(tier, "TierNumber", t == 0 ? "I" : t == 1 ? "II" : "III",
                                            BuildersStyle(Style::SectionSize, Style::TitleFont));
        RectOf(numeral.Object()).Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40});
        numeral.SetColor(Style::Gold);
        for (int b = 0; b < buttonsPerTier; ++b) {
            const std::string name = "TechButton_" + std::to_string(t + 1) + "_" + std::to_string(b + 1);
            auto& button = BuildTechButton(tier, name, buttonSize);
            // The numeral takes the first 40 points. With buttons of 60 and gaps of 10 the columns
            // start at x 44, 114, 184 and so on, which puts the right edge of a third button at
            // 244.
            const float x = 44 + static_cast<float>(b) * (buttonSize + 10);
            RectOf(button.Object()).Place({0, 0.5f}, {0, 0.5f}, {x, 0}, {buttonSize, buttonSize});
            panel.tiers[t].push_back(&button);
        }
    }

    // The confirmation sits beside the tiers, level with them: name, description, cost, buy / cancel.
    auto& box = Factory::Panel(object, "TechConfirmation", "popup_frame");
    // On a panel 500 points wide the box starts at x 264, 20 points right of a third button. More
    // buttons in a tier would run under it.
    RectOf(box.Object()).Place({1, 0}, {1, 0}, {0, 20}, {236, 196});
    auto& confirmation = box.Object().AddComponent<TechConfirmation>();
    auto& name = Factory::Label(box.Object(), "TechName", "empty", BuildersStyle(Style::BodySize, Style::BoldFont));
    RectOf(name.Object()).PlaceTopLeft({12, 10}, {212, 24});
    // The box keeps the localization components of name and description and not their texts, so
    // both have to be made with Factory::Label. The cost is a plain number and keeps its text.
    confirmation.nameText = name.Object().GetComponent<Localization::LocalizationText>();
    auto& description = Factory::Label(box.Object(), "TechDescription", "empty",
                                       BuildersStyle(Style::SmallSize, Style::BodyFont, TextAnchor::UpperLeft, true));
    RectOf(description.Object()).PlaceTopLeft({12, 36}, {212, 62});
    confirmation.descriptionText = description.Object().GetComponent<Localization::LocalizationText>();
    BuildersImage(box.Object(), "ManaIcon", "icon_mana", {0, 0}, {12, 100}, {24, 24});
    confirmation.costText = &Factory::PlainLabel(box.Object(), "TechCost", "0",
                                                 BuildersStyle(Style::BodySize, Style::BoldFont, TextAnchor::MiddleLeft));
    RectOf(confirmation.costText->Object()).PlaceTopLeft({42, 100}, {190, 24});
    // Two buttons of 108 with margins of 10 meet exactly at x 118 in the box of 236, so neither
    // can grow wider. The cost row above ends at y 124, which leaves them 62 points of height.
    confirmation.buyButton = &BuildersButton(box.Object(), "ButtonBuyTech", "button_primary", "tech_buy", "", {0, 1},
                                             {10, -10}, {108, Style::TouchTarget});
    confirmation.cancelButton = &BuildersButton(box.Object(), "ButtonCancelTech", "button_secondary", "word_close", "",
                                                {1, 1}, {-10, -10}, {108, Style::TouchTarget});
    panel.techPopup = &confirmation;
    box.Object().SetActive(false);
    return panel;
}

// Builds the full demon card, switched off, for both screens; withSubmit adds the summon button
// that only the select screen asks for. The sections are placed from the top at fixed heights:
// stage 70 to 320, stats 326 to 386, description 392 to 448, progress 454 to 510, then the tree. A
// change to one height means moving all the sections below it.
UIDemonCard& BuildDemonCard(Engine::GameObject& parent, bool withSubmit) {
    Engine::GameObject& object = CreateUIObject(parent, "UIDemonCard");
    RectOf(object).Stretch();
    auto& card = object.AddComponent<UIDemonCard>();
    Factory::Panel(object, "Background", "panel", Style::White, {8, 0, 8, 8});
    Engine::GameObject& inner = CreateUIObject(object, "Inner");
    RectOf(inner).Stretch({20, 10, 20, 10});

    card.nameTextMesh = &Factory::PlainLabel(inner, "DemonName", "", BuildersStyle(Style::TitleSize, Style::TitleFont));
    RectOf(card.nameTextMesh->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {380, 40});
    card.rarityTextMesh = &Factory::PlainLabel(inner, "RarityText", "", BuildersStyle(Style::BodySize, Style::BoldFont));
    RectOf(card.rarityTextMesh->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {380, 24});
    card.clanEmblem = &BuildersImage(inner, "ClanEmblem", "emblem_destroyer", {0, 0}, {0, 6}, {52, 52});

    // The figure between the arrows, the portrait in its rarity frame over the corner.
    Engine::GameObject& stage = CreateUIObject(inner, "Stage");
    RectOf(stage).Place({0.5f, 0}, {0.5f, 0}, {0, 70}, {500, 250});
    BuildersImage(stage, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {300, 300});
    card.leftFireParticles = &BuildersSparks(stage, "LeftFire", Style::Glow);
    // BuildersSparks centres its object, so the two fires are placed again here, near the bottom
    // corners of the stage and mirrored.
    RectOf(card.leftFireParticles->Object()).Place({0, 1}, {0.5f, 0.5f}, {90, -20}, {10, 10});
    card.rightFireParticles = &BuildersSparks(stage, "RightFire", Style::Glow);
    RectOf(card.rightFireParticles->Object()).Place({1, 1}, {0.5f, 0.5f}, {-90, -20}, {10, 10});
    card.demonImage = &BuildersImage(stage, "DemonImage", "demon_figure_1", {0.5f, 0.5f}, {0, 0}, {220, 250});
    // The offset of 56 is the width of the next button, so the frame ends where that button
    // begins. The portrait is a child of the frame and moves or hides with it.
    card.rarityFrame = &BuildersImage(stage, "PortraitFrame", "demon_frame_common", {1, 0}, {-56, 0}, {96, 112}, false);
    card.demonPortrait = &BuildersImage(card.rarityFrame->Object(), "Portrait", "demon_portrait_1", {0.5f, 0.5f}, {0, -4},
                                        {80, 80});
    card.previousButton = &BuildersButton(stage, "ButtonPreviousDemon", "button_round", "", "icon_back", {0, 0.5f}, {0, 0},
                                          {56, 56});
    Factory::ButtonParts next;
    card.nextButton = &BuildersButton(stage, "ButtonNextDemon", "button_round", "", "icon_back", {1, 0.5f}, {0, 0}, {56, 56}, &next);
    // The next button uses the back arrow, so its icon is turned by half a circle.
    if (next.icon != nullptr) next.icon->SetRotationDegrees(180);

    // Level, corruption, destruction, lifetime.
    Engine::GameObject& stats = CreateUIObject(inner, "Stats");
    RectOf(stats).Place({0.5f, 0}, {0.5f, 0}, {0, 326}, {500, 60});
    // Makes one stat cell of the given width and returns its value text. The four cells start at x
    // 0, 106, 236 and 366 and end at 100, 230, 360 and 500, which fills the row with gaps of 6.
    // The label starts right of the icon and ends 4 points before the cell's edge: in a cell of
    // 100 it has 60 points.
    auto stat = [&](const char* name, const char* key, const char* icon, float x, float width) {
        Engine::GameObject& cell = CreateUIObject(stats, name);
        RectOf(cell).PlaceTopLeft({x, 0}, {width, 60});
        Factory::Panel(cell, "Back", "panel_inner").SetRaycastTarget(false);
        BuildersImage(cell, "Icon", icon, {0, 0}, {6, 6}, {26, 26});
        auto& label = Factory::Label(cell, "Label", key, BuildersStyle(Style::SmallSize, Style::BodyFont, TextAnchor::MiddleLeft));
        RectOf(label.Object()).PlaceTopLeft({36, 6}, {width - 40, 26});
        label.SetColor(Style::TextMuted);
        auto& value = Factory::PlainLabel(cell, "Value", "0", BuildersStyle(Style::SectionSize, Style::BoldFont));
        RectOf(value.Object()).PlaceTopLeft({4, 32}, {width - 8, 26});
        return &value;
    };
    card.levelTextMesh = stat("Level", "demon_level", "level_badge", 0, 100);
    card.corruptionATextMesh = stat("Corruption", "demon_corruption", "stat_corruption", 106, 124);
    card.destructionATextMesh = stat("Destruction", "demon_destruction", "stat_destruction", 236, 124);
    card.lifetimeText = stat("Lifetime", "demon_lifetimeLabel", "icon_clock", 366, 134);

    card.descriptionTextMesh = &Factory::PlainLabel(inner, "Description", "",
                                                    BuildersStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true));
    RectOf(card.descriptionTextMesh->Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 392}, {480, 56});

    // Cards toward the next level and the level-up, side by side.
    Engine::GameObject& progress = CreateUIObject(inner, "Progress");
    RectOf(progress).Place({0.5f, 0}, {0.5f, 0}, {0, 454}, {500, 56});
    Engine::GameObject& barHolder = CreateUIObject(progress, "Bar");
    RectOf(barHolder).PlaceTopLeft({0, 10}, {230, 36});
    card.demonProgressBar = &BuildDemonProgressBar(barHolder);
    Factory::ButtonParts level;
    auto& levelUp = Factory::Button<LevelUpDemonButton>(progress, "ButtonLevelUpDemon", "button_primary", "demon_levelUp", "", &level);
    RectOf(*level.object).PlaceTopLeft({250, 0}, {250, Style::ButtonHeight});
    // The right inset of 96 makes room for the price. On the 250 points of the button the label
    // ends at 154, the icon covers 162 to 186 and the price 190 to 244.
    RectOf(level.label->Object()).Stretch({8, 2, 96, 2});
    levelUp.priceIcon = &BuildersImage(*level.object, "CurrencyIcon", "icon_gold", {1, 0.5f}, {-64, 0}, {24, 24});
    levelUp.priceText = &Factory::PlainLabel(*level.object, "Price", "0", BuildersStyle(Style::BodySize, Style::BoldFont));
    RectOf(levelUp.priceText->Object()).Place({1, 0.5f}, {1, 0.5f}, {-6, 0}, {54, 40});
    card.levelUpButton = &levelUp;
    // The bar gets the whole level-up button object. Only the card sets this field; the bars in
    // the grid cells keep the value they were made with.
    card.demonProgressBar->levelUpButton = level.object;

    // The tree fills what is left above the bottom row.
    Engine::GameObject& tree = CreateUIObject(inner, "TechTree");
    // The tree begins 8 points below the progress row and stops 70 above the bottom, where the
    // back and summon buttons lie. Three tiers reach y 236, so the inner area must be at least 518
    // + 236 + 70 = 824 points high to hold them without overlap.
    RectOf(tree).Stretch({0, 518, 0, 70});
    card.techPanel = &BuildTechPanel(tree, false);

    card.closeButton = &BuildersButton(inner, "ButtonCloseDemonCard", "button_secondary", "word_back", "icon_back", {0, 1},
                                       {0, 0}, {200, Style::ButtonHeight});
    // Without the submit button card.submitButton keeps its initial value, so code that uses the
    // card has to allow for that on the collection screen.
    if (withSubmit) {
        Factory::ButtonParts submit;
        auto& button = Factory::Button<SubmitDemonButton>(inner, "ButtonSubmitDemon", "button_primary", "word_summon", "", &submit);
        RectOf(*submit.object).Place({1, 1}, {1, 1}, {0, 0}, {220, Style::ButtonHeight});
        card.submitButton = &button;
    }
    object.SetActive(false);
    return card;
}

// Builds the select screen and the collection screen under the same parent and returns both. They
// share the grid and card builders and differ in the cell prefab, in the text above the grid and
// in whether the card can submit.
DemonScreens BuildDemonScreens(Engine::GameObject& screens) {
    DemonScreens made;
    screens.AddComponent<DemonScreenActions>();

    ScreenFrame frame;
    auto& select = BuildTitledScreen<SelectDemonScreen>(screens, "SelectDemonScreen", "screen_selectDemon", &frame);
    auto& hint = Factory::Label(*frame.content, "SelectHint", "demon_selectHint",
                                BuildersStyle(Style::BodySize, Style::BodyFont, TextAnchor::MiddleCenter, true));
    RectOf(hint.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {480, 30});
    hint.SetColor(Style::TextMuted);
    select.demonButtonPanel = &BuildDemonGrid(*frame.content, 36);
    select.demonPopupPrefab = [](Engine::GameObject& parent) -> SummonDemonPopup& { return BuildSummonPopup(parent); };
    // The card is a child of the screen itself and not of its content area, and it is made after
    // the grid, so it lies over the list when it is shown.
    select.uiDemonCard = &BuildDemonCard(select.Object(), true);
    made.select = &select;

    // This call fills the same frame again, so everything that belongs in the select screen's
    // content has to be built before it.
    auto& collection = BuildTitledScreen<DemonScreenManager>(screens, "DemonScreenManager", "menu_demons", &frame);
    BuildCollectionContent(collection, *frame.content);
    collection.uiDemonCard = &BuildDemonCard(collection.Object(), false);
    made.collection = &collection;

    return made;
}

// Makes one full-size layer for the effects that play over the demon screens. The level-up popup
// is created second and so lies above the summon animation if both show at once. The layer itself
// stays active; each builder hides its own part.
DemonOverlay BuildDemonOverlay(Engine::GameObject& parent) {
    Engine::GameObject& overlay = CreateUIObject(parent, "DemonOverlay");
    RectOf(overlay).Stretch();
    DemonOverlay made;
    made.summon = &BuildSummonAnimation(overlay);
    made.levelUp = &BuildLevelUpPopup(overlay);
    return made;
}

}  // namespace UI
