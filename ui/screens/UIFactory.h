// UIFactory: the small builders every screen is made of — panels, labels (a localization key
// drawn through LocalizationText, best fit down to 14 points so Spanish fits), buttons of any
// game button class with their click sound, icons and the dim behind a popup. Builders are our
// prefabs: each makes objects and components and returns the part the caller wires.
//
// Call only while a scene or template is being built (or on the main thread between frames);
// everything made here awakes with the tree.
#pragma once

#include <string>
#include <string_view>

#include "audio/AudioEventEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIStyle.h"

namespace UI::Factory {

struct LabelStyle {
    float size = Style::BodySize;
    const char* font = Style::BodyFont;
    Engine::UI::Color color = Style::TextOnDark;
    Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter;
    bool wrap = true;
};

// An image stretched over its parent (inset by `margins`); no sprite: a filled rect.
Engine::UI::Image& Panel(Engine::GameObject& parent, std::string name, std::string_view sprite,
                         Engine::UI::Color color = Style::White, Engine::UI::Insets margins = {});
// A full-screen dim that takes every touch behind it.
Engine::UI::Image& Dim(Engine::GameObject& parent, std::string name = "Dim");
Engine::UI::Image& Icon(Engine::GameObject& parent, std::string name, std::string_view sprite);
// A label showing the text of `key` (localized); stretched over its parent.
Engine::UI::Text& Label(Engine::GameObject& parent, std::string name, std::string key, LabelStyle style = {});
// A label showing `text` as it is (numbers, names).
Engine::UI::Text& PlainLabel(Engine::GameObject& parent, std::string name, std::string text, LabelStyle style = {});

// The parts of a button the builder made.
struct ButtonParts {
    Engine::GameObject* object = nullptr;
    Engine::UI::Image* background = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Text* label = nullptr;
};

// A game button of class B (a UIButtonBase) on a new child: a background sprite, an optional
// icon (left of the label, or centred above it when `iconAbove`), an optional label key, and
// the click sound. Place it with RectOf(*parts.object).
template <typename B>
B& Button(Engine::GameObject& parent, std::string name, std::string_view sprite, std::string labelKey,
          std::string_view icon, ButtonParts* parts = nullptr, bool iconAbove = false);

namespace Detail {
ButtonParts ButtonLook(Engine::GameObject& object, std::string_view sprite, std::string labelKey,
                       std::string_view icon, bool iconAbove);
}

template <typename B>
B& Button(Engine::GameObject& parent, std::string name, std::string_view sprite, std::string labelKey,
          std::string_view icon, ButtonParts* parts, bool iconAbove) {
    Engine::GameObject& object = Engine::UI::CreateUIObject(parent, std::move(name));
    ButtonParts made = Detail::ButtonLook(object, sprite, std::move(labelKey), icon, iconAbove);
    object.AddComponent<Audio::AudioEventEmitter>("click");
    B& button = object.AddComponent<B>();
    button.SetTargetGraphic(made.background);
    if (parts != nullptr) *parts = made;
    return button;
}

}  // namespace UI::Factory
