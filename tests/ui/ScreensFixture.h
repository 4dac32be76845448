// ScreensFixture: the screens over a small main scene on the headless engine — a scene
// container with the localization manager (the title's screen texts, English or Spanish) and
// the device settings, the screens' main-scene objects (map, loading screen, popups), the UI
// scene registered, a headless display for taps and dumps, and an audio manager on a recording
// device. LoadUIScene lets the loading screen finish and load "MainScene UI".
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "accounts/localization/Language.h"
#include "accounts/localization/LocalizationManager.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/IDeviceSettings.h"
#include "engine/core/Injector.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDisplay.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/ui/Tween.h"
#include "engine/ui/WidgetQuery.h"
#include "tests/audio/RecordingAudioDevice.h"
#include "ui/screens/KeyartPopup.h"
#include "ui/screens/UIMessageManager.h"
#include "ui/screens/UIScene.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UIScreenManager.h"

namespace ScreensTesting {

// The texts the screens show, from the title's documents (run from the repository root).
inline std::string ScreenTexts() {
    nlohmann::json merged = {{"items", nlohmann::json::array()}};
    for (const char* file : {"content/title/localization.json", "content/title/localization_5.json"}) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str());
        for (const auto& item : doc.at("items")) merged["items"].push_back(item);
    }
    return merged.dump();
}

class TestMainContainer final : public Engine::WaspSceneContainer {
public:
    TestMainContainer(Localization::LocalizationManager*& localization, Engine::IDeviceSettings& settings)
        : localization(localization), settings(settings) {}

protected:
    void SetContainer() override {
        SetValue<Localization::LocalizationManager>(localization);
        SetValue<Engine::IDeviceSettings>(&settings);
    }

private:
    Localization::LocalizationManager*& localization;
    Engine::IDeviceSettings& settings;
};

class ScreensFixture : public ::testing::Test {
protected:
    explicit ScreensFixture(Localization::Language language = Localization::Language::eng) : language(language) {}

    void SetUp() override {
        app.SetDisplay(&display);
        app.SetAudioDevice(&device);
        app.Scenes().AddScene("Main", [this](Engine::Scene& scene) {
            scene.CreateObject("Context").AddComponent<TestMainContainer>(localization, settings);
            localization = &scene.CreateObject("Managers").AddComponent<Localization::LocalizationManager>(
                ScreenTexts(), language);
            main = UI::AddMainSceneObjects(scene, UI::ScreensOptions{&audio, true});
            scene.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        UI::RegisterUIScene(app, UI::ScreensOptions{&audio, true});
        app.Boot(0);
        driver.Frame();
    }

    void TearDown() override { Engine::UI::Tweens::KillAll(); }

    // The loading screen's four steps, then frames until the screens have started.
    void LoadUIScene() {
        for (int i = 0; i < 4; ++i) main.keyart->AddStep();
        ASSERT_TRUE(driver.RunUntil([this] { return Manager() != nullptr && Manager()->HasStarted(); }, 5));
        driver.RunFor(1.0);
    }

    UI::UIScreenManager* Manager() { return app.Scenes().FindObjectOfType<UI::UIScreenManager>(); }
    std::string Top() {
        auto* m = Manager();
        return m != nullptr && m->Top() != nullptr ? m->Top()->Object().Name() : "";
    }
    std::string Stack() {
        std::string out;
        if (auto* m = Manager())
            for (UI::UIScreen* s : m->ScreenStack()) out += (out.empty() ? "" : ",") + s->Object().Name();
        return out;
    }
    // A tap as a finger would: through the pointer queue, delivered with the next frame; then
    // time for the screens' fades.
    bool Tap(std::string_view name, double settle = 0.5) {
        Engine::UI::WidgetFilter filter;
        filter.name = name;
        if (!Engine::UI::WidgetQuery::Tap(filter)) return false;
        driver.RunFor(settle);
        return true;
    }

    // Declared before the app: the scenes' emitters and components go first.
    AudioTesting::RecordingAudioDevice device;
    Engine::MemoryDeviceSettings settings;
    Audio::AudioManager audio{device, settings};
    Engine::HeadlessDisplay display;
    Localization::Language language;
    Engine::Application app;
    Engine::HeadlessDriver driver{app};
    Localization::LocalizationManager* localization = nullptr;
    UI::MainSceneScreens main;
};

}  // namespace ScreensTesting
