/*
 * Draws the text of one key on a widget of the same object. Key changes other than SetKey go on to
 * Draw, which resolves the widget and the manager anew each time, as either may have been
 * destroyed. Nothing here listens for table changes, so a shown text stays until the next draw.
 */
#include "accounts/localization/LocalizationText.h"

#include <utility>

#include "accounts/localization/ITextWidget.h"
#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationReference.h"
#include "engine/core/InjectionContext.h"

namespace Localization {

LocalizationText::LocalizationText(std::string textKey, bool onEnableTextUpdate)
    : textKey(std::move(textKey)), onEnableTextUpdate(onEnableTextUpdate) {}

void LocalizationText::Inject(LocalizationManager* localizationManager) {
    manager = Engine::Ref<LocalizationManager>(localizationManager);
    FindTextWidget();
}

void LocalizationText::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &LocalizationText::Inject);
}

void LocalizationText::OnEnable() {
    if (TextWidget() == nullptr) FindTextWidget();
    // Arguments from an earlier SetKeyAndUpdate are not kept, so this draws the text with its
    // placeholders unfilled.
    if (onEnableTextUpdate) Draw({}, false);
}

void LocalizationText::SetKey(std::string newKey) {
    textKey = std::move(newKey);
}

void LocalizationText::SetKeyAndUpdate(std::string newKey) {
    textKey = std::move(newKey);
    Draw({}, false);
}

void LocalizationText::SetKeyAndUpdate(std::string newKey, std::span<const std::string> args) {
    textKey = std::move(newKey);
    Draw(args, true);
}

std::string LocalizationText::GetStringFromKey(std::string_view key) const {
    const LocalizationManager* m = Manager();
    return m != nullptr ? m->GetTextFromKey(key) : std::string(LocalizationManager::NotFoundText);
}

std::string LocalizationText::GetStringFromKey(std::string_view key, std::span<const std::string> args) const {
    return TextFormat::Format(GetStringFromKey(key), args);
}

void LocalizationText::FindTextWidget() {
    // The widget is kept as a component reference so that a widget destroyed on its own is
    // noticed instead of written through a dangling pointer.
    auto* widget = GetComponent<ITextWidget>();
    // The cast crosses from the interface to the component base of the same object; a missing
    // widget passes through as null.
    textWidget = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(widget));
}

ITextWidget* LocalizationText::TextWidget() const {
    return dynamic_cast<ITextWidget*>(textWidget.Get());
}

const LocalizationManager* LocalizationText::Manager() const {
    // Once the injected manager is destroyed, lookups move to the registered one, which may also
    // be null.
    if (const LocalizationManager* injected = manager.Get()) return injected;
    return LocalizationReference::GetLocalizationManager();
}

void LocalizationText::Draw(std::span<const std::string> args, bool format) {
    ITextWidget* widget = TextWidget();
    // The key is already stored, so a later OnEnable that finds a widget can still show it.
    if (widget == nullptr) return;
    if (textKey.empty()) {
        widget->SetText(std::string(NoKeyText));
        return;
    }
    // The flag separates a plain draw from one with an empty argument list: a plain draw bypasses
    // TextFormat and shows {0} as written.
    widget->SetText(format ? GetStringFromKey(textKey, args) : GetStringFromKey(textKey));
}

}  // namespace Localization
