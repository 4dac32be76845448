/*
 * Builds the map screen's overlay and the template for gate buttons. AddMapScreenObjects runs once
 * per scene: it lays out the button layer, the next-gate panel and the away summary, and hands the
 * button manager a template that wraps BuildGoHButton. That template later runs for each gate,
 * assembling an inactive tree of Zoom > Body > widgets and filling in the fields ButtonOpenGoH
 * works with. Three animators share the tree without fighting over a value: the root's drives
 * Body, Zoom's scales Zoom itself, and Body's drives the ring.
 */
#include "ui/mapscreen/MapScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "accounts/localization/LocalizationText.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/gates/GoH.h"
#include "ui/away/AwayEventGatherer.h"
#include "ui/away/AwayPopup.h"
#include "ui/map/CameraController.h"
#include "ui/map/MapCoordinates.h"
#include "ui/mapscreen/ButtonOpenGoH.h"
#include "ui/mapscreen/GoHButtonManager.h"
#include "ui/mapscreen/MapScreenNextGohTextManager.h"
#include "ui/mapscreen/OnMapZoomAnimation.h"
#include "ui/mapscreen/UIGohKillParticleHandler.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIStyle.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::AnimationClip;
using Engine::UI::Animator;
using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::Vec2;

namespace {

// Indexed by rarity and appended to sprite name prefixes, so the order must follow the rarity
// numbers and the spelling must match the art.
constexpr const char* MapScreenRarities[4] = {"common", "rare", "epic", "legendary"};
constexpr Vec2 MapButtonSize{150, 142};
constexpr float MapButtonRing = 80;
constexpr float MapTokenSize = 26;

// Where a gate's button stands: over the first cell of its first zone, else the map's middle.
Vec2 MapButtonWorldPosition(const Gameplay::Detail::GoH& gate) {
    // Null zones and zones without cells are passed over, so a gate whose first zone is empty
    // stands on the next zone that has a cell.
    for (const Gameplay::Detail::MapZone* zone : gate.MapZones())
        if (zone != nullptr && !zone->CellsCoordinates().empty()) {
            const auto& cell = zone->CellsCoordinates().front();
            return MapCoordinates::CellCenter(cell.x, cell.y);
        }
    return {0, 0};
}

// Start leads from hidden to enter, which passes to idle when its clip has played out; the hide
// trigger leads to hide and then gone. The paths are object names below the root, so renaming Zoom
// or Body in BuildGoHButton breaks the clips.
void MapButtonEntrance(Animator& animator) {
    AnimationClip hidden(0.01f, false);
    hidden.Alpha("Zoom/Body", {{0, 0}}).Scale("Zoom/Body", {{0, {0.4f, 0.4f}}});
    AnimationClip enter(0.45f, false);
    // Body is fully opaque at 0.2 s, overshoots to 1.12 at 0.3 s and settles at full size at 0.45
    // s, the pose idle then holds.
    enter.Alpha("Zoom/Body", {{0, 0}, {0.2f, 1}})
        .Scale("Zoom/Body", {{0, {0.4f, 0.4f}}, {0.3f, {1.12f, 1.12f}}, {0.45f, {1, 1}}});
    AnimationClip idle(0.01f, false);
    idle.Alpha("Zoom/Body", {{0, 1}}).Scale("Zoom/Body", {{0, {1, 1}}});
    AnimationClip hide(0.35f, false);
    hide.Alpha("Zoom/Body", {{0, 1}, {0.35f, 0}}).Scale("Zoom/Body", {{0, {1, 1}}, {0.35f, {0.3f, 0.3f}}});
    animator.AddState("hidden", std::move(hidden));
    animator.AddState("enter", std::move(enter));
    animator.AddState(ButtonOpenGoH::IdleState, std::move(idle));
    animator.AddState("hide", std::move(hide));
    animator.AddState("gone");
    animator.AddTransition("hidden", "enter").When(ButtonOpenGoH::StartTrigger);
    animator.AddTransition("enter", ButtonOpenGoH::IdleState).ExitTime(1);
    animator.AddTransition("", "hide").When(ButtonOpenGoH::HideTrigger);
    animator.AddTransition("hide", "gone").ExitTime(1);
    // Unscaled time keeps the animation going when the game's time scale is slowed or stopped.
    animator.SetUnscaledTime(true);
}

// The ring tells the state: dim before opening, breathing while open, grey once closed.
void MapButtonStates(Animator& animator) {
    // A name's position is the GoH_state value that selects it, such as 2 for open, so reordering
    // this list changes which look a gate gets.
    const char* names[5] = {"queued", "created", "open", "closed", "destroyed"};
    for (int i = 0; i < 5; ++i) {
        // The open clip loops over 1.6 s; the others are very short clips that just set a pose.
        AnimationClip clip(i == 2 ? 1.6f : 0.01f, i == 2);
        if (i == 2)
            clip.Scale("Ring", {{0, {1, 1}}, {0.8f, {1.06f, 1.06f}}, {1.6f, {1, 1}}})
                .Tint("Ring", {{0, Style::White}});
        else
            clip.Scale("Ring", {{0, {1, 1}}})
                .Tint("Ring", {{0, i == 1 ? Engine::UI::Color::FromHex("#B8B0C0") : Engine::UI::Color::FromHex("#7A7480")}});
        animator.AddState(names[i], std::move(clip));
    }
    for (int i = 0; i < 5; ++i)
        animator.AddTransition("", names[i]).When(ButtonOpenGoH::StateParameter, Animator::Condition::Equals,
                                                  static_cast<float>(i));
    animator.SetUnscaledTime(true);
}

// Zoomed in, the buttons stand a little larger over the bigger cells.
void MapButtonZoom(Animator& animator) {
    // Each clip starts at the scale where the other ends, so a completed change can be reversed
    // without a jump.
    AnimationClip far(0.2f, false);
    far.Scale("", {{0, {1, 1}}, {0.2f, {0.85f, 0.85f}}});
    AnimationClip near(0.2f, false);
    near.Scale("", {{0, {0.85f, 0.85f}}, {0.2f, {1, 1}}});
    animator.AddState("near", std::move(near));
    animator.AddState("far", std::move(far));
    // Both comparisons are strict: at exactly 0.35 neither transition fires and the current size
    // stays.
    animator.AddTransition("near", "far").When("zoom", Animator::Condition::Less, 0.35f);
    animator.AddTransition("far", "near").When("zoom", Animator::Condition::Greater, 0.35f);
    animator.SetUnscaledTime(true);
}

// The key goes to Factory::Label, whose result carries the LocalizationText that the next-gate
// panel fetches below. Wrapping is off to keep each label on one line.
Engine::UI::Text& MapLabel(Engine::GameObject& parent, const char* name, std::string key, float size, const char* font,
                           Engine::UI::Color color) {
    Factory::LabelStyle style;
    style.size = size;
    style.font = font;
    style.color = color;
    style.wrap = false;
    return Factory::Label(parent, name, std::move(key), style);
}

}  // namespace

// The caller gets the tree inactive and must inject and initialize the button before activating
// it. Layout runs downwards from the top edge: the ring, the level badge over its lower rim, the
// time frame, then the demon tokens.
ButtonOpenGoH& BuildGoHButton(Engine::GameObject& layer, Gameplay::Detail::GoH& gate) {
    Engine::GameObject& root = CreateUIObject(layer, ButtonOpenGoH::NamePrefix + gate.MetaData().Name());
    // Switched off before any component is added, so none of them awakes while the tree is half
    // built and the button has no gate.
    root.SetActive(false);
    // The ring's centre stands on the gate's cell.
    RectOf(root).Place({0, 0}, {0.5f, MapButtonRing * 0.5f / MapButtonSize.y}, {0, 0}, MapButtonSize);
    auto& hit = root.AddComponent<Engine::UI::Image>();
    // Clear but still present: this image gives the whole 150 by 142 rectangle a surface that can
    // be tapped.
    hit.SetColor(Style::Clear);
    root.AddComponent<Audio::AudioEventEmitter>("click");

    Engine::GameObject& zoom = CreateUIObject(root, "Zoom");
    RectOf(zoom).Stretch();
    // The same pivot as the root, here and on Body, makes the zoom and entrance scaling grow about
    // the cell; a central pivot would shift the ring off it.
    RectOf(zoom).SetPivot({0.5f, MapButtonRing * 0.5f / MapButtonSize.y});
    Engine::GameObject& body = CreateUIObject(zoom, "Body");
    RectOf(body).Stretch();
    RectOf(body).SetPivot({0.5f, MapButtonRing * 0.5f / MapButtonSize.y});
    // Lets taps pass through the visible widgets to the root's image; the group also carries the
    // alpha that the entrance clips fade.
    body.AddComponent<Engine::UI::CanvasGroup>().SetBlocksRaycasts(false);

    auto& ring = Factory::Icon(body, "Ring", "gate_ring_common");
    // Pivot in the middle: the open gate's ring breathes about its centre, over the cell.
    RectOf(ring.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, MapButtonRing * 0.5f}, {MapButtonRing, MapButtonRing});

    auto& levelBadge = Factory::Panel(body, "LevelBadge", "gate_level_badge");
    levelBadge.SetRaycastTarget(false);
    RectOf(levelBadge.Object()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, MapButtonRing - 6}, {92, 24});
    auto& level = MapLabel(levelBadge.Object(), "LevelText", "goh_level", Style::SmallSize, Style::BoldFont, Style::TextOnDark);
    RectOf(level.Object()).Stretch({4, 1, 4, 1});

    auto& timeFrame = Factory::Panel(body, "TimeFrame", "gate_time_frame_common");
    timeFrame.SetRaycastTarget(false);
    RectOf(timeFrame.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, MapButtonRing + 8}, {MapButtonSize.x, 28});
    auto& time = MapLabel(timeFrame.Object(), "TimeText", "empty", Style::SmallSize, Style::BodyFont, Style::TextOnDark);
    RectOf(time.Object()).Stretch({8, 2, 8, 2});

    // At least one slot, even for a gate with none: three slots give a row of 3 * 30 - 4 = 86,
    // while zero would give a width of -4.
    const size_t slots = std::max<size_t>(1, gate.SlotList().size());
    Engine::GameObject& tokens = CreateUIObject(body, "Tokens");
    const float rowWidth = static_cast<float>(slots) * (MapTokenSize + 4) - 4;
    RectOf(tokens).Place({0.5f, 0}, {0.5f, 0}, {0, MapButtonRing + 8 + 28 + 4}, {rowWidth, MapTokenSize});

    auto& killsParticle = CreateUIObject(body, "KillsPopup");
    // Hangs by its bottom edge 6 units below the button's top, so it rises above the ring and
    // overlaps it slightly.
    RectOf(killsParticle).Place({0.5f, 0}, {0.5f, 1}, {0, 6}, {96, 30});
    killsParticle.AddComponent<Engine::UI::CanvasGroup>().SetBlocksRaycasts(false);
    auto& killsBadge = Factory::Panel(killsParticle, "Badge", "gate_kills_badge");
    killsBadge.SetRaycastTarget(false);
    Factory::LabelStyle killsStyle;
    killsStyle.size = Style::BodySize;
    killsStyle.font = Style::BoldFont;
    killsStyle.color = Style::Negative;
    killsStyle.wrap = false;
    auto& killsText = Factory::PlainLabel(killsParticle, "KillsCount", "", killsStyle);
    RectOf(killsText.Object()).Stretch({6, 2, 6, 2});
    killsParticle.SetActive(false);

    auto& button = root.AddComponent<ButtonOpenGoH>();
    // The root's own image is invisible, so the ring serves as the button's target graphic.
    button.SetTargetGraphic(&ring);
    button.timeText = &time;
    button.levelText = &level;
    button.timeFrame = &timeFrame;
    button.externalFrame = &ring;
    for (int r = 0; r < 4; ++r) {
        button.timeFrameSprites[static_cast<size_t>(r)] = std::string("gate_time_frame_") + MapScreenRarities[r];
        button.externalFrameSprites[static_cast<size_t>(r)] = std::string("gate_ring_") + MapScreenRarities[r];
    }
    for (size_t i = 0; i < slots; ++i) {
        Engine::GameObject& token = CreateUIObject(tokens, "DemonToken" + std::to_string(i));
        RectOf(token).PlaceTopLeft({static_cast<float>(i) * (MapTokenSize + 4), 0}, {MapTokenSize, MapTokenSize});
        auto& portrait = token.AddComponent<Engine::UI::Image>();
        portrait.SetSprite(ButtonOpenGoH::SilhouetteSprite);
        portrait.SetPreserveAspect(true);
        portrait.SetRaycastTarget(false);
        auto& frame = Factory::Icon(token, "Frame", "gate_token_frame");
        RectOf(frame.Object()).Stretch();
        // Pushed in slot order, so a token's index in demonTokens matches its place in the row
        // from the left.
        button.demonTokens.push_back(&portrait);
    }
    button.worldPosition = MapButtonWorldPosition(gate);

    button.gohButtonAnimator = &root.AddComponent<Animator>();
    MapButtonEntrance(*button.gohButtonAnimator);
    button.statesAnimator = &body.AddComponent<Animator>();
    MapButtonStates(*button.statesAnimator);
    // The feed first, so the animator sees this frame's zoom.
    auto& zoomFeed = zoom.AddComponent<OnMapZoomAnimation>();
    auto& zoomAnimator = zoom.AddComponent<Animator>();
    MapButtonZoom(zoomAnimator);
    // The feed needs this link as well as a cameraController, which the template in
    // AddMapScreenObjects sets after the build.
    zoomFeed.targetAnimator = &zoomAnimator;

    auto& kills = root.AddComponent<UIGohKillParticleHandler>();
    kills.killsCountText = &killsText;
    kills.killsCountParticle = &killsParticle;
    return button;
}

MapScreenObjects AddMapScreenObjects(Engine::Scene& scene, const MainSceneScreens& made,
                                     const std::filesystem::path& contentDir) {
    MapScreenObjects objects;
    // ArtFolder is static and so shared by all gate buttons; an empty contentDir leaves its
    // current value.
    if (!contentDir.empty()) ButtonOpenGoH::ArtFolder = contentDir / "art";
    Engine::GameObject* mapRoot = scene.FindRoot("MapCanvas");
    Engine::GameObject* popupsRoot = scene.FindRoot("PopupsCanvas");
    // Without both canvases nothing is built and the returned pointers are all null, so callers
    // must check them before use.
    if (mapRoot == nullptr || popupsRoot == nullptr) return objects;

    Engine::GameObject& overlay = mapRoot->GetComponent<Engine::UI::Canvas>()->CreateSafeArea("MapOverlay");
    Engine::GameObject& layer = CreateUIObject(overlay, "GoHButtons");
    RectOf(layer).Stretch();
    objects.buttons = &layer.AddComponent<GoHButtonManager>();
    objects.buttons->mapCanvas = &layer;
    objects.buttons->camera = made.camera != nullptr ? made.camera->camera : nullptr;
    objects.buttons->mapGrid = made.grid;
    // With no camera controller focusCamera stays unset, and the manager then skips centring the
    // map.
    if (made.camera != nullptr) {
        // The controller's y points up the map, the world's down the screen.
        objects.buttons->focusCamera = [controller = made.camera](Vec2 world) { controller->SetPosition({world.x, -world.y}); };
    }
    // Copied to a local so the template holds the pointer itself and not the reference `made`,
    // which may be gone when a button is built at run time. The controller must outlive the
    // template.
    CameraController* controller = made.camera;
    objects.buttons->goHButtonPrefab = [controller](Engine::GameObject& parent, Gameplay::Detail::GoH& gate) -> ButtonOpenGoH& {
        ButtonOpenGoH& button = BuildGoHButton(parent, gate);
        // The tree is still inactive here, hence the true passed to the search.
        if (auto* feed = button.Object().GetComponentInChildren<OnMapZoomAnimation>(true)) feed->cameraController = controller;
        return button;
    };

    // Below the status strip, where the eye looks first.
    auto& next = Factory::Panel(overlay, "NextGohTextPanel", "panel_inner");
    next.SetRaycastTarget(false);
    RectOf(next.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, Style::HudHeight + 12}, {380, 44});
    auto& nextText = MapLabel(next.Object(), "NextGohText", "map_nextGateIn", Style::BodySize, Style::BoldFont, Style::Glow);
    RectOf(nextText.Object()).Stretch({12, 4, 12, 4});
    // Starts hidden; CheckValidGoh shows it when a gate is queued and none is active.
    next.Object().SetActive(false);
    // Placed on the overlay and not on the panel it controls: on the inactive panel it would get
    // no updates and could not bring the panel back.
    objects.nextGate = &overlay.AddComponent<MapScreenNextGohTextManager>();
    objects.nextGate->nextGohTextPanel = &next.Object();
    objects.nextGate->nextGohTextLoc = nextText.GetComponent<Localization::LocalizationText>();

    // The gatherer hears the catch-up, which runs before the screens have loaded.
    objects.away = &popupsRoot->AddComponent<AwayEventGatherer>();
    // The popup is built with the gatherer, so the gatherer has to exist first.
    objects.awayPopup = &BuildAwayPopup(*popupsRoot, *objects.away);
    return objects;
}

}  // namespace UI
