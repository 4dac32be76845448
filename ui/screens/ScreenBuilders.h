// ScreenBuilders: the builder functions (our prefabs) of the screens' shared parts.
//
//   BuildTitledScreen<S>   a screen of class S below the status strip: a dark panel, a title
//                          (a localization key), a Content object for the screen's own parts,
//                          and along the bottom (thumb reach) the back (PreviousScreenButton)
//                          and home (HomeButton) buttons. The screens that later work fills
//                          are made with it; only their Content changes.
//   BuildPlaceholderContent  a short "more is coming here" text in a Content object.
//   BuildStatusStrip       the strip at the top of the safe area: the player's level (badge and
//                          experience bar) and the currency panel (gold, rubies, mana with its
//                          cap and regeneration, souls; the "+N" labels; the store control).
//   BuildHomeScreen        the screen over the map: transparent, with the game's navigation
//                          buttons in two rows along the bottom.
// Object names are the names scripts tap and dumps show. Call while the scene is being built.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIScreen.h"

namespace UI {

class CurrenciesPanel;
class PlayerLevelPanel;

struct ScreenFrame {
    UIScreen* screen = nullptr;
    Engine::GameObject* content = nullptr;
    Engine::UI::Text* title = nullptr;
};

namespace Detail {
ScreenFrame TitledScreenLook(Engine::GameObject& object, std::string titleKey);
}

template <typename S>
S& BuildTitledScreen(Engine::GameObject& parent, std::string objectName, std::string titleKey,
                     ScreenFrame* frame = nullptr) {
    Engine::GameObject& object = Engine::UI::CreateUIObject(parent, std::move(objectName));
    S& screen = object.AddComponent<S>();
    ScreenFrame made = Detail::TitledScreenLook(object, std::move(titleKey));
    made.screen = &screen;
    if (frame != nullptr) *frame = made;
    return screen;
}

void BuildPlaceholderContent(Engine::GameObject& content);

struct StatusStrip {
    CurrenciesPanel* currencies = nullptr;
    PlayerLevelPanel* level = nullptr;
};
StatusStrip BuildStatusStrip(Engine::GameObject& safeArea);

// The screens the home screen's buttons open, by button.
struct HomeTargets {
    UIScreen* demons = nullptr;
    UIScreen* player = nullptr;
    UIScreen* challenges = nullptr;
    UIScreen* trophyRoad = nullptr;
    UIScreen* leaderboards = nullptr;
    UIScreen* settings = nullptr;
    UIScreen* store = nullptr;
};
UIScreen& BuildHomeScreen(Engine::GameObject& parent, const HomeTargets& targets);

}  // namespace UI
