/*
 * Assembles the UI scene's object tree in one pass and wires its parts together by pointer.
 * Creation order matters twice: siblings added later draw over earlier ones, and a part must exist
 * before another can point to it. So the target screens come before the home screen that links to
 * them, the overlays follow the screens, and the screen manager comes last, when the screens it
 * needs are known. The manager is then put into the scene's container.
 */
#include "ui/screens/UIScene.h"

#include "engine/core/Injector.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/account/AccountBuilders.h"
#include "ui/demons/DemonBuilders.h"
#include "ui/demons/DemonScreenManager.h"
#include "ui/gate/GateScreenBuilder.h"
#include "ui/gate/UIAttackScreen.h"
#include "ui/gate/UIGoHCard.h"
#include "ui/progression/ProgressionBuilders.h"
#include "ui/screens/NavigationButtons.h"
#include "ui/screens/ScreenBuilders.h"
#include "ui/demons/SelectDemonScreen.h"
#include "ui/screens/SettingsButtons.h"
#include "ui/screens/UIContainer.h"
#include "ui/screens/UIGoHCard.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UIStoreScreen.h"
#include "ui/store/StoreBuilders.h"
#include "ui/store/StoreScreenContents.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;

int RegisterUIScene(Engine::Application& app, ScreensOptions options) {
    // The options are captured by value because the builder runs when the scene is loaded, after
    // this call has returned.
    return app.Scenes().AddScene(UISceneName, [options](Engine::Scene& scene) { BuildUIScene(scene, options); });
}

namespace {

UIStoreScreen& BuildStoreScreen(Engine::GameObject& parent) {
    ScreenFrame frame;
    auto& store = BuildTitledScreen<UIStoreScreen>(parent, "UIStoreScreen", "store_title", &frame);
    BuildStoreContent(store, frame, nullptr);
    return store;
}

void BuildSettingsContent(Engine::GameObject& content) {
    Factory::ButtonParts parts;
    auto& mute = Factory::Button<MuteButton>(content, "ButtonSound", "button_secondary", "menu_sound",
                                             "icon_sound_on", &parts);
    mute.icon = parts.icon;
    RectOf(*parts.object).Place({0.5f, 0}, {0.5f, 0}, {0, 24}, {280, Style::ButtonHeight});
    Engine::GameObject& account = CreateUIObject(content, "AccountMenu");
    // The 96 is a literal, not derived from Style::ButtonHeight, so changing the button height
    // does not move the account menu.
    RectOf(account).Stretch({0, 96, 0, 0});
    BuildAccountMenu(account);
}

}  // namespace

void BuildUIScene(Engine::Scene& scene, const ScreensOptions& options) {
    Engine::GameObject& root = scene.CreateObject("UICanvas");
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortOrder(Style::ScreensSortOrder);
    // The message manager is taken from the static instance at build time, so it must have been
    // injected before this scene is built; otherwise the container gets null. The screen manager
    // does not exist yet and is filled in at the end.
    auto& container = root.AddComponent<UIContainer>(UIContainer::Values{options.audio, nullptr, UIMessageManager::Instance()});
    root.AddComponent<Engine::InjectOnAwake>(true, true);
    Engine::GameObject& safeArea = canvas.CreateSafeArea();

    Engine::GameObject& screens = CreateUIObject(safeArea, "Screens");
    RectOf(screens).Stretch();

    BuildAccountServices(screens);
    const DemonScreens demons = BuildDemonScreens(screens);

    ScreenFrame frame;
    auto& gate = Gate::BuildGateScreen(screens);
    auto& attacks = Gate::BuildAttackScreen(screens);
    auto& store = BuildStoreScreen(screens);
    // The home screen takes pointers to these screens, so each of them is built before it.
    HomeTargets targets;
    targets.store = &store;
    targets.demons = demons.collection;
    targets.player = &BuildPlayerScreen(screens);
    targets.challenges = &BuildChallengesScreen(screens);
    targets.trophyRoad = &BuildTrophyRoadScreen(screens);
    targets.leaderboards = &BuildLeaderboardsScreen(screens);
    targets.settings = &BuildTitledScreen<UIScreen>(screens, "UISettingsScreen", "menu_settings", &frame);
    // BuildTitledScreen has just filled the frame, so its content pointer is valid only from here
    // on.
    BuildSettingsContent(*frame.content);
    // First among the screens' objects, so every other screen draws over it.
    UIScreen& home = BuildHomeScreen(screens, targets);
    Gate::BuildAttackScreenButton(home.Object(), attacks);

    BuildStatusStrip(safeArea);
    // Over the screens and the strip: the store's popups (product, payment) and the reward popup
    // after every grant; the experience sequence and the demons' overlay come over them.
    const StorePopupParts storePopups = BuildStorePopups(safeArea);
    // The store screen was built before its popups, so they are linked here; without a
    // StoreScreenContents component nothing is linked.
    if (auto* contents = store.Object().GetComponent<Detail::StoreScreenContents>()) contents->popups = storePopups.popups;
    // Over the screens and the strip: the experience sequence covers both.
    BuildExperienceScreen(safeArea);
    // Over every screen and the status strip: the demons' level-up popup and summon effect.
    BuildDemonOverlay(safeArea);

    // A child of the canvas root rather than of the safe area, so the cover spans the whole
    // canvas, and added after the safe area, so it draws over the screens.
    Engine::GameObject& managerObject = CreateUIObject(root, "UIScreenManager");
    RectOf(managerObject).Stretch();
    // The cover of the gate's destroy sequence: never takes a touch, invisible at rest.
    auto& cover = Factory::Panel(managerObject, "TransitionCover", "", Style::PanelDark);
    cover.SetRaycastTarget(false);
    cover.Object().AddComponent<Engine::UI::CanvasGroup>().SetAlpha(0);
    auto& animator = managerObject.AddComponent<Engine::UI::Animator>();
    animator.AddState("Idle");
    Engine::UI::AnimationClip fade(0.7f, false);
    // Keys are time, then alpha: the cover is opaque from 0.25 to 0.45 and clear again at 0.7, the
    // clip's end. The name must match the panel created above.
    fade.Alpha("TransitionCover", {{0, 0}, {0.25f, 1}, {0.45f, 1}, {0.7f, 0}});
    animator.AddState("Transition", std::move(fade));
    animator.AddState(UIScreenManager::TransitionOverState);
    animator.AddTransition("", "Transition").When(UIScreenManager::TransitionTrigger);
    // Needs no trigger. UIScreenManager::TransitionCompleted compares the current state with this
    // one, so the sequence must end here and not in Idle.
    animator.AddTransition("Transition", UIScreenManager::TransitionOverState).ExitTime(1);

    auto& manager = managerObject.AddComponent<UIScreenManager>();
    manager.homeScreen = &home;
    manager.selectDemonsScreen = demons.select;
    manager.goHScreen = &gate;
    manager.storeScreen = &store;
    container.Held().screenManager = &manager;
}

}  // namespace UI
