// A main scene on the headless engine: a scene container holding the device language, the
// localization manager, whatever the test adds, and an injector.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "accounts/localization/ISystemLanguage.h"
#include "accounts/localization/ITextWidget.h"
#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/LocalizationReference.h"
#include "accounts/localization/ShippedLocalization.h"
#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"

namespace LocalizationTesting {

// The text widget a real screen would carry; it only keeps what it was given.
class TextLabel : public Engine::Component, public Localization::ITextWidget {
public:
    void SetText(std::string value) override {
        text = std::move(value);
        ++writes;
    }
    const std::string& GetText() const override { return text; }
    int Writes() const { return writes; }

private:
    std::string text;
    int writes = 0;
};

class DeviceContext : public Engine::WaspSceneContainer {
public:
    explicit DeviceContext(std::shared_ptr<Localization::FixedSystemLanguage> language)
        : language(std::move(language)) {}

protected:
    void SetContainer() override {
        if (language) SetValue<Localization::ISystemLanguage>(language);
        SetValue<Localization::LocalizationManager>(
            App().Scenes().FindObjectOfType<Localization::LocalizationManager>());
    }

private:
    std::shared_ptr<Localization::FixedSystemLanguage> language;
};

struct SceneOptions {
    // Empty: a device in neither language; `withDeviceLanguage` false: no ISystemLanguage at all.
    std::optional<Localization::Language> deviceLanguage = Localization::Language::eng;
    bool withDeviceLanguage = true;
    Localization::Language defaultLanguage = Localization::Language::eng;
    std::string shippedJson = std::string(Localization::ShippedLocalization::Text());
    bool withManager = true;
    std::function<void(Engine::Scene&)> build;
    // Builds the test's objects ahead of the manager in tree order.
    bool buildFirst = false;
};

class LocalizationScene {
public:
    explicit LocalizationScene(SceneOptions options) : options(std::move(options)) {
        if (this->options.withDeviceLanguage)
            language = std::make_shared<Localization::FixedSystemLanguage>(this->options.deviceLanguage);
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app, 0.5);
        app->Scenes().AddScene("main", [this](Engine::Scene& s) {
            s.CreateObject("Context").AddComponent<DeviceContext>(language);
            if (this->options.build && this->options.buildFirst) this->options.build(s);
            if (this->options.withManager)
                s.CreateObject("Localization")
                    .AddComponent<Localization::LocalizationManager>(this->options.shippedJson,
                                                                     this->options.defaultLanguage);
            if (this->options.build && !this->options.buildFirst) this->options.build(s);
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
    }
    ~LocalizationScene() {
        driver.reset();
        app.reset();
    }
    LocalizationScene(const LocalizationScene&) = delete;
    LocalizationScene& operator=(const LocalizationScene&) = delete;

    // Lets the start step run.
    void Frame() { driver->Frame(); }

    Localization::LocalizationManager& Manager() {
        return Found(app->Scenes().FindObjectOfType<Localization::LocalizationManager>());
    }
    Localization::FixedSystemLanguage& Device() { return *language; }
    Engine::Application& App() { return *app; }

    template <typename T>
    static T& Found(T* component) {
        if (component == nullptr) {
            ADD_FAILURE() << "component missing from the scene";
            std::abort();
        }
        return *component;
    }

private:
    SceneOptions options;
    std::shared_ptr<Localization::FixedSystemLanguage> language;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
};

inline InGameData::LocalizationEntry Entry(std::string key, std::string eng, std::string esp) {
    return InGameData::LocalizationEntry{std::move(key), std::move(eng), std::move(esp)};
}

}  // namespace LocalizationTesting
