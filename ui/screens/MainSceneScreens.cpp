// The objects the screens add to the main scene: the map, the loading screen and the popups.
#include <utility>
#include <vector>

#include "accounts/localization/LocalizationText.h"
#include "audio/AudioEventEmitter.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OrthographicCamera.h"
#include "ui/collectables/AirplanesManager.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/map/CameraController.h"
#include "ui/store/RealMoneyProducts.h"
#include "ui/map/CameraShake.h"
#include "ui/map/InputManager.h"
#include "ui/map/MapCoordinates.h"
#include "ui/map/MapGrid.h"
#include "ui/map/MapLayer.h"
#include "ui/map/MapParticlesManager.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/Popups.h"
#include "ui/screens/UIContainer.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreenManager.h"
#include "ui/screens/UtilityButton.h"

namespace UI {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;
using Engine::UI::Vec2;

namespace {

// Makes one top-level object of the scene that carries a canvas and the container with the values
// shared on it. The sort order, not the order of creation, ranks the canvases against each other,
// so AddMainSceneObjects may create them in whatever order the wiring needs.
Engine::GameObject& CanvasRoot(Engine::Scene& scene, const char* name, int sortOrder, UIContainer::Values values) {
    Engine::GameObject& root = scene.CreateObject(name);
    root.AddComponent<Engine::UI::Canvas>().SetSortOrder(sortOrder);
    root.AddComponent<UIContainer>(values);
    return root;
}

// Ambient effects start at points spread over the land of the grid (map units), a few per
// region, so two in a row land far apart.
std::vector<Vec2> MapAmbientSpawnPoints() {
    // Gives 4 rows of 6 points, 24 in all, listed row by row. Columns start at 7 and step by 13,
    // rows start at 5 and step by 10, and odd rows shift right by 4 cells so the points do not
    // line up. For example row 1, column 2 is cell (7 + 26 + 4, 15) = (37, 15).
    std::vector<Vec2> points;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            points.push_back(MapCoordinates::CellCenter(7 + column * 13 + (row % 2) * 4, 5 + row * 10));
    return points;
}

// Builds two full-size siblings: the layer object, with the grid, particles and drawing, and the
// view object, with the camera, input and shake. The parts refer to each other by plain pointers
// set here, so a component has to exist before it is handed to another; this is why MapLayer,
// which needs the camera, the grid and the particles, comes after them.
void BuildMap(Engine::GameObject& root, MainSceneScreens& made) {
    // The world picture and the cells, behind the view: what is placed under the view (in map
    // units) draws over the cells.
    Engine::GameObject& layerObject = CreateUIObject(root, "MapLayer");
    RectOf(layerObject).Stretch();
    Engine::GameObject& viewObject = CreateUIObject(root, "MapView");
    RectOf(viewObject).Stretch();
    auto& view = viewObject.AddComponent<Engine::UI::CameraView>();
    view.SetColor(Style::Clear);

    made.shake = &viewObject.AddComponent<CameraShake>();
    // The shake and the controller work on the same camera, the one owned by the view.
    made.shake->camera = &view.Camera();
    made.input = &viewObject.AddComponent<UmbrakInput::InputManager>();
    made.camera = &viewObject.AddComponent<CameraController>();
    made.camera->input = made.input;
    made.camera->camera = &view.Camera();
    // The map zooms only while the home screen (the map screen) is shown.
    // The manager is looked up again only while there is none (the UI scene loading), so a
    // steady frame does not search the scenes.
    auto homeShown = [&root, manager = Engine::Ref<UIScreenManager>()]() mutable {
        if (!manager) manager = root.GetScene().App().Scenes().FindObjectOfType<UIScreenManager>();
        // While no manager is found the home screen counts as not shown, so the map does not react
        // during loading.
        return manager && manager->IsHomeScreenActive();
    };
    made.camera->mapScreenActive = homeShown;

    made.grid = &layerObject.AddComponent<MapGrid>();
    made.grid->homeScreenActive = homeShown;
    // The two zone sounds get a child object each, so that each object carries one emitter with
    // its own event.
    Engine::GameObject& added = Engine::UI::CreateUIObject(layerObject, "OnZonesAddedSFX");
    made.grid->onZonesAddedSFX = &added.AddComponent<Audio::AudioEventEmitter>("whoosh");
    Engine::GameObject& destroyed = Engine::UI::CreateUIObject(layerObject, "OnZonesDestroyedSFX");
    made.grid->OnZonesDestroyedSFX = &destroyed.AddComponent<Audio::AudioEventEmitter>("explosion");
    made.mapParticles = &layerObject.AddComponent<MapParticlesManager>();
    made.mapParticles->positions = MapAmbientSpawnPoints();
    made.mapParticles->particlePrefabs = {MapEffectKind::Wisps, MapEffectKind::Embers, MapEffectKind::Smoke};
    made.mapLayer = &layerObject.AddComponent<MapLayer>();
    made.mapLayer->camera = &view.Camera();
    made.mapLayer->view = &view;
    made.mapLayer->grid = made.grid;
    made.mapLayer->particles = made.mapParticles;
    AddAirplanes(root, view.Camera(), homeShown);
}

// The pieces are stacked back to front: dark background, key art, bar frame, then the fill inside
// the frame. The background covers the whole canvas, so the art can keep its proportions without
// the scene showing at its sides.
void BuildKeyart(Engine::GameObject& root, MainSceneScreens& made) {
    Engine::GameObject& art = CreateUIObject(root, "KeyartPopup");
    RectOf(art).Stretch();
    art.AddComponent<Engine::UI::CanvasGroup>();
    auto& background = art.AddComponent<Engine::UI::Image>();
    background.SetColor(Style::PanelDark);
    auto& keyart = Factory::Panel(art, "Keyart", "loading_keyart");
    keyart.SetPreserveAspect(true);
    auto& frame = Factory::Panel(art, "LoadingBar", "loading_bar_frame");
    // Anchor and pivot are both the bottom centre, and y grows downwards, so -160 lifts the bar
    // 160 units above the lower edge.
    RectOf(frame.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -160}, {360, 28});
    auto& fill = Factory::Panel(frame.Object(), "Fill", "loading_bar_fill", Style::White, {3, 3, 3, 3});
    // KeyartPopup gets this image as its progress bar; a horizontal fill lets it show progress
    // through the fill amount instead of by resizing.
    fill.SetFill(Engine::UI::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);

    made.keyart = &art.AddComponent<KeyartPopup>();
    made.keyart->progressBarFill = &fill;
    made.keyart->dissolveComponents.push_back(&art.AddComponent<DissolveEffect>());
}

// A dimmed popup: the dim takes every touch behind it; the frame sits in the middle.
Engine::GameObject& PopupFrame(Engine::GameObject& root, const char* name, Vec2 size, Engine::GameObject** frameOut) {
    // Returns the dim object, which is the popup's root: the popup component goes on it, and
    // switching it on or off shows or hides dim and frame together. The frame comes back through
    // frameOut for the content. The popup starts inactive, so nothing shows until something
    // activates it.
    auto& dim = Factory::Dim(root, name);
    auto& frame = Factory::Panel(dim.Object(), "Frame", "popup_frame");
    RectOf(frame.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    *frameOut = &frame.Object();
    dim.Object().SetActive(false);
    return dim.Object();
}

UtilityButton& CloseButton(Engine::GameObject& frame, const char* name, Engine::GameObject& popup) {
    auto& button = Factory::Button<UtilityButton>(frame, name, "button_round", "", "icon_close");
    RectOf(button.Object()).Place({1, 0}, {1, 0}, {-8, 8}, {Style::TouchTarget, Style::TouchTarget});
    // The handler holds a reference to the popup, which is an ancestor of the button's frame. It
    // switches the panel off directly, without going through the popup's component.
    button.OnSubmitted.Add([&popup] { popup.SetActive(false); });
    return button;
}

Engine::UI::Text& Body(Engine::GameObject& frame, const char* name, std::string key, Engine::UI::Insets margins,
                       bool localized = true) {
    // A localized text is given a key to look up, a plain one is given the text itself. Only one
    // branch of the choice runs, so the key is moved once.
    Factory::LabelStyle style;
    auto& text = localized ? Factory::Label(frame, name, std::move(key), style)
                           : Factory::PlainLabel(frame, name, std::move(key), style);
    RectOf(text.Object()).Stretch(margins);
    return text;
}

Engine::UI::Text& Title(Engine::GameObject& frame, std::string key) {
    Factory::LabelStyle style;
    style.font = Style::TitleFont;
    style.size = Style::SectionSize + 4;
    style.color = Style::Glow;
    auto& text = Factory::Label(frame, "Title", std::move(key), style);
    RectOf(text.Object()).Place({0.5f, 0}, {0.5f, 0}, {0, 20}, {360, 40});
    return text;
}

void BuildPopups(Engine::GameObject& root, UIMessageManager& manager, const ScreensOptions& options) {
    // Each PopupFrame call below overwrites this pointer, so a popup's content must be added
    // before the next popup is begun. Lambdas must capture the popup or its component, not this
    // variable.
    Engine::GameObject* frame = nullptr;

    // Texts that may show before the title's texts arrive carry no localized chrome: the close
    // control is an icon.
    Engine::GameObject& message = PopupFrame(root, "MessagePopup", {440, 240}, &frame);
    auto& messagePopup = message.AddComponent<MessagePopup>();
    messagePopup.messageText = &Body(*frame, "MessageText", "", {28, 28, 28, 28}, false);
    // The close button itself is the exit panel, so DisplayMessage can hide it and leave the
    // player with a message that has no close control.
    messagePopup.exitPanel = &CloseButton(*frame, "ButtonCloseMessage", message).Object();
    manager.messagePopup = &messagePopup;

    Engine::GameObject& error = PopupFrame(root, "ErrorMessagePopup", {440, 240}, &frame);
    auto& errorPopup = error.AddComponent<ErrorMessagePopup>();
    errorPopup.messageText = &Body(*frame, "ErrorText", "", {28, 28, 28, 28});
    // The lookup has to succeed, because the next line uses the result without a null check; the
    // text is therefore built in its localized form.
    errorPopup.messageLocalization = errorPopup.messageText->GetComponent<Localization::LocalizationText>();
    // The key is still empty here. With the redraw on enable switched off, activating the panel
    // does not replace a finished text; DisplayErrorMessage turns it on again when it shows a key.
    errorPopup.messageLocalization->SetOnEnableTextUpdate(false);
    CloseButton(*frame, "ButtonCloseError", error);
    manager.errorMessagePopup = &errorPopup;

    Engine::GameObject& info = PopupFrame(root, "InfoPopup", {460, 340}, &frame);
    auto& infoPopup = info.AddComponent<InfoPopup>();
    // Title and description start with empty keys; InitializePopup sets the real ones each time
    // the popup is filled.
    infoPopup.titleText = &Title(*frame, "");
    infoPopup.descriptionText = &Body(*frame, "DescriptionText", "", {28, 72, 28, 28});
    // Not made with CloseButton, because InfoPopup adds its own Close handler in Awake and would
    // otherwise have two handlers hiding the same panel.
    auto& infoClose = Factory::Button<UtilityButton>(*frame, "ButtonCloseInfo", "button_round", "", "icon_close");
    RectOf(infoClose.Object()).Place({1, 0}, {1, 0}, {-8, 8}, {Style::TouchTarget, Style::TouchTarget});
    // The tap that opened the popup must not close it.
    infoClose.cooldownOnEnable = true;
    infoClose.buttonCooldown = 0.3f;
    infoPopup.closeButton = &infoClose;
    manager.infoPopup = &infoPopup;

    Engine::GameObject& debug = PopupFrame(root, "DebugPopup", {500, 720}, &frame);
    auto& debugPopup = debug.AddComponent<DebugPopup>();
    Factory::LabelStyle small;
    small.size = Style::SmallSize;
    small.alignment = Engine::UI::TextAnchor::UpperLeft;
    // Starts with the log's initial text, so the label and debugLog agree before the first AddLog,
    // which redraws the whole log.
    debugPopup.messageText = &Factory::PlainLabel(*frame, "DebugText", debugPopup.debugLog, small);
    RectOf(debugPopup.messageText->Object()).Stretch({20, 60, 20, 20});
    CloseButton(*frame, "ButtonCloseDebug", debug);
    manager.debugPopup = &debugPopup;
    manager.debugEnabled = options.debugEnabled;

    Engine::GameObject& rate = PopupFrame(root, "AppRatePopup", {460, 320}, &frame);
    auto& ratePopup = rate.AddComponent<AppRatePopup>();
    Title(*frame, "popup_enjoyingUmbrak");
    Body(*frame, "RateText", "popup_ratingUmbrak", {28, 72, 28, 96});
    auto& later = Factory::Button<UtilityButton>(*frame, "ButtonLater", "button_secondary", "word_later", "");
    RectOf(later.Object()).Place({0, 1}, {0, 1}, {24, -24}, {190, Style::ButtonHeight});
    // Only hides the popup; nothing is stored about the choice.
    later.OnSubmitted.Add([&rate] { rate.SetActive(false); });
    auto& rateNow = Factory::Button<UtilityButton>(*frame, "ButtonRate", "button_primary", "word_yes!", "");
    RectOf(rateNow.Object()).Place({1, 1}, {1, 1}, {-24, -24}, {190, Style::ButtonHeight});
    // Opens the store page first and then hides the popup. Both captured objects belong to the
    // same panel as the button.
    rateNow.OnSubmitted.Add([&rate, &ratePopup] {
        ratePopup.OpenGooglePlayStore();
        rate.SetActive(false);
    });
    manager.appRatePopup = &ratePopup;

    Engine::GameObject& terms = PopupFrame(root, "AcceptConditionsPopup", {460, 340}, &frame);
    auto& termsPopup = terms.AddComponent<AcceptConditionsPopup>();
    Title(*frame, "popup_termsTitle");
    Body(*frame, "TermsText", "popup_termsText", {28, 72, 28, 96});
    auto& accept = Factory::Button<UtilityButton>(*frame, "ButtonAccept", "button_primary", "word_accept", "");
    RectOf(accept.Object()).Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {240, Style::ButtonHeight});
    // The same guard as on the info popup's close button: a tap made just as the panel appears
    // must not accept the terms.
    accept.cooldownOnEnable = true;
    accept.buttonCooldown = 0.3f;
    // No SetActive here, since Accept hides the panel itself after storing the answer. There is no
    // close button either, so this is the one control on the popup.
    accept.OnSubmitted.Add([&termsPopup] { termsPopup.Accept(); });
    manager.acceptConditionsPopup = &termsPopup;

    // Last, so it lies over every popup: while it is up nothing can be tapped.
    auto& lock = Factory::Panel(root, "LockScreen", "", Style::Clear);
    auto& spinner = Factory::Icon(lock.Object(), "LockGlow", "glow");
    RectOf(spinner.Object()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    lock.Object().SetActive(false);
    manager.lockScreenPopup = &lock.Object();
}

}  // namespace

// Adds the products, the three canvases and, when cheats are on, the debug overlay. The popups
// canvas comes first because the message manager lives on it and the other containers need that
// manager; the popups' own content is filled in later. The returned struct holds plain pointers to
// components that belong to the scene.
MainSceneScreens AddMainSceneObjects(Engine::Scene& scene, const ScreensOptions& options) {
    MainSceneScreens made;
    // The store screen sells these; the platform store learns them when the scene is injected.
    ConfigureRealMoneyProducts(scene);
    Engine::GameObject& popupsRoot =
        CanvasRoot(scene, "PopupsCanvas", Style::PopupsSortOrder, UIContainer::Values{options.audio, nullptr, nullptr});
    made.messages = &popupsRoot.AddComponent<UIMessageManager>();
    // The container was created before the manager that sits on the same object, so it began with
    // a null here and is completed now. The map and loading canvases get the finished values from
    // the start.
    popupsRoot.GetComponent<UIContainer>()->Held().messages = made.messages;
    const UIContainer::Values values{options.audio, nullptr, made.messages};

    BuildMap(CanvasRoot(scene, "MapCanvas", Style::MapSortOrder, values), made);
    BuildKeyart(CanvasRoot(scene, "LoadingCanvas", Style::LoadingSortOrder, values), made);
    BuildPopups(popupsRoot, *made.messages, options);
    if (options.cheats) AddDebugOverlay(scene, options.audio);
    return made;
}

}  // namespace UI
