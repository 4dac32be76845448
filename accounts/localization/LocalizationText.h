// LocalizationText: shows the text of a localization key on the text widget of its object.
//
// Collaborator (injected): LocalizationManager; without one it uses the process-wide manager.
// Injection also takes the object's text widget (an ITextWidget component); enabling looks for
// it again if it was missing and redraws unless `onEnableTextUpdate` is off. A widget with an
// empty key shows NoKeyText. Main thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "accounts/localization/TextFormat.h"
#include "engine/core/Component.h"

namespace Localization {

class ITextWidget;
class LocalizationManager;

class LocalizationText : public Engine::Component {
public:
    static constexpr std::string_view NoKeyText = "no textKey assigned";

    explicit LocalizationText(std::string textKey = {}, bool onEnableTextUpdate = true);

    void Inject(LocalizationManager* manager);
    void InjectDependencies(Engine::InjectionContext& context) override;

    const std::string& TextKey() const { return textKey; }
    bool OnEnableTextUpdate() const { return onEnableTextUpdate; }
    void SetOnEnableTextUpdate(bool value) { onEnableTextUpdate = value; }

    // Changes the key without redrawing.
    void SetKey(std::string newKey);
    void SetKeyAndUpdate(std::string newKey);
    // Draws the key's text with its placeholders filled from `args`.
    void SetKeyAndUpdate(std::string newKey, std::span<const std::string> args);
    void SetKeyAndUpdate(std::string newKey, const TextArgs& args) {
        SetKeyAndUpdate(std::move(newKey), std::span<const std::string>(args));
    }

    // Texts through this component's manager, without drawing.
    std::string GetStringFromKey(std::string_view key) const;
    std::string GetStringFromKey(std::string_view key, std::span<const std::string> args) const;
    std::string GetStringFromKey(std::string_view key, const TextArgs& args) const {
        return GetStringFromKey(key, std::span<const std::string>(args));
    }

protected:
    void OnEnable() override;

private:
    void FindTextWidget();
    ITextWidget* TextWidget() const;
    const LocalizationManager* Manager() const;
    void Draw(std::span<const std::string> args, bool format);

    std::string textKey;
    bool onEnableTextUpdate;
    Engine::Ref<Engine::Component> textWidget;
    Engine::Ref<LocalizationManager> manager;
};

}  // namespace Localization
