#include "ui/screens/BootScene.h"

#include "engine/core/LoadNextSceneAfterTime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIFactory.h"
#include "ui/screens/UIStyle.h"

namespace UI {

int RegisterBootScene(Engine::Application& app) {
    return app.Scenes().AddScene(BootSceneName, [](Engine::Scene& scene) {
        Engine::GameObject& root = scene.CreateObject("BootCanvas");
        root.AddComponent<Engine::UI::Canvas>();
        auto& background = root.AddComponent<Engine::UI::Image>();
        background.SetColor(Style::PanelDark);
        // The same art as the loading screen that follows, so the start reads as one picture.
        Factory::Panel(root, "Keyart", "loading_keyart").SetPreserveAspect(true);
        // The game's name where the art leaves room for it, in the title face.
        Factory::LabelStyle title;
        title.font = Style::TitleFont;
        title.size = 64;
        title.color = Style::Glow;
        auto& name = Factory::PlainLabel(root, "GameTitle", "Umbrak", title);
        Engine::UI::RectOf(name.Object()).Place({0.5f, 0.22f}, {0.5f, 0.5f}, {0, 0}, {480, 96});
        scene.CreateObject("Boot").AddComponent<Engine::LoadNextSceneAfterTime>();
    });
}

}  // namespace UI
