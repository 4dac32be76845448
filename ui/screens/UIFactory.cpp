/*
 * Builds the basic UI objects: each function creates a child, adds and styles its components, and
 * returns the part to wire. Label and PlainLabel share MakeText and differ in where the text comes
 * from. ButtonLook makes only the visible parts of a button; the Button template in the header
 * then adds the click emitter and the button class.
 */
#include "ui/screens/UIFactory.h"

#include "accounts/localization/LocalizationText.h"
#include "ui/screens/LocalizedLabel.h"

namespace UI::Factory {

using Engine::UI::CreateUIObject;
using Engine::UI::RectOf;

Engine::UI::Image& Panel(Engine::GameObject& parent, std::string name, std::string_view sprite,
                         Engine::UI::Color color, Engine::UI::Insets margins) {
    Engine::GameObject& object = CreateUIObject(parent, std::move(name));
    RectOf(object).Stretch(margins);
    auto& image = object.AddComponent<Engine::UI::Image>();
    if (!sprite.empty()) image.SetSprite(sprite);
    image.SetColor(color);
    return image;
}

Engine::UI::Image& Dim(Engine::GameObject& parent, std::string name) {
    // The default margins are zero, so the dim covers exactly its parent; the parent must fill the
    // screen for the dim to do so. Unlike Icon, it leaves the raycast target on.
    return Panel(parent, std::move(name), "", Style::Dim);
}

Engine::UI::Image& Icon(Engine::GameObject& parent, std::string name, std::string_view sprite) {
    Engine::GameObject& object = CreateUIObject(parent, std::move(name));
    auto& image = object.AddComponent<Engine::UI::Image>();
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    // An icon never takes the touch meant for its button.
    image.SetRaycastTarget(false);
    return image;
}

namespace {
Engine::UI::Text& MakeText(Engine::GameObject& parent, std::string name, const LabelStyle& style) {
    Engine::GameObject& object = CreateUIObject(parent, std::move(name));
    RectOf(object).Stretch();
    auto& text = object.AddComponent<Engine::UI::Text>();
    text.SetFont(style.font);
    text.SetFontSize(style.size);
    text.SetColor(style.color);
    text.SetAlignment(style.alignment);
    text.SetWrap(style.wrap);
    // The style's size is the starting point; best fit may shrink longer text down to
    // SmallestSize.
    text.SetBestFit(true, Engine::UI::Text::SmallestSize);
    return text;
}
}  // namespace

Engine::UI::Text& Label(Engine::GameObject& parent, std::string name, std::string key, LabelStyle style) {
    Engine::UI::Text& text = MakeText(parent, std::move(name), style);
    text.Object().AddComponent<LocalizedLabel>();
    text.Object().AddComponent<Localization::LocalizationText>(std::move(key));
    return text;
}

Engine::UI::Text& PlainLabel(Engine::GameObject& parent, std::string name, std::string value, LabelStyle style) {
    Engine::UI::Text& text = MakeText(parent, std::move(name), style);
    text.SetText(value);
    return text;
}

// Parts that are not asked for stay null in the result, so callers must test icon and label before
// using them.
ButtonParts Detail::ButtonLook(Engine::GameObject& object, std::string_view sprite, std::string labelKey,
                               std::string_view icon, bool iconAbove) {
    ButtonParts parts;
    parts.object = &object;
    parts.background = &object.AddComponent<Engine::UI::Image>();
    parts.background->SetSprite(sprite);
    // Read before labelKey is moved into the label below; the icon's placement depends on it too.
    const bool hasLabel = !labelKey.empty();
    if (!icon.empty()) {
        parts.icon = &Icon(object, "Icon", icon);
        auto& rect = RectOf(parts.icon->Object());
        // An icon without a label is centred at 32 by 32, whatever iconAbove says.
        if (!hasLabel) rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {32, 32});
        else if (iconAbove) rect.Place({0.5f, 0}, {0.5f, 0}, {0, 10}, {40, 40});
        else rect.Place({0, 0.5f}, {0, 0.5f}, {12, 0}, {28, 28});
    }
    if (hasLabel) {
        LabelStyle style;
        style.font = Style::BoldFont;
        style.size = iconAbove ? Style::SmallSize : Style::BodySize;
        parts.label = &Label(object, "Label", std::move(labelKey), style);
        auto& rect = RectOf(parts.label->Object());
        // The insets keep the label clear of the icon: beside it, 12 + 28 = 40, so the text starts
        // at 44; below it, 10 + 40 = 50, the top inset. Changing an icon's size or offset above
        // means changing these too.
        if (parts.icon == nullptr) rect.Stretch({8, 4, 8, 4});
        else if (iconAbove) rect.Stretch({10, 50, 10, 2});
        else rect.Stretch({44, 4, 8, 4});
    }
    return parts;
}

}  // namespace UI::Factory
