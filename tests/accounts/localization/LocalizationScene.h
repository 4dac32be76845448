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
#include "platform/ISystemLanguage.h"

namespace LocalizationTesting {

// The text widget a real screen would carry; it only keeps what it was given.
class TextLabel : public Engine::Component, public Localization::ITextWidget {
public:
    void SetText(std::string value) override {
        text = std::move(value);
        // Counts each call, even one with an unchanged text, so a test can tell a repeated write
        // from none.
        ++writes;
    }
    const std::string& GetText() const override { return text; }
    int Writes() const { return writes; }

private:
    std::string text;
    int writes = 0;
};

// A device whose language a test can change; "fra" stands for any language without texts.
class SwitchableLanguage : public Platform::ISystemLanguage {
public:
    explicit SwitchableLanguage(std::optional<Localization::Language> language) { SetLanguage(language); }
    std::string Language() const override { return name; }
    // Changes only what the next Language() call returns. Nobody is notified, so a manager keeps
    // its language until SetActiveLanguage is called on it again.
    void SetLanguage(std::optional<Localization::Language> language) {
        name = !language ? "fra" : *language == Localization::Language::eng ? "eng" : "esp";
    }

private:
    std::string name;
};

// Provides the values that the scene's injector hands out: the device language, if there is one,
// and the manager found in the scene.
class DeviceContext : public Engine::WaspSceneContainer {
public:
    explicit DeviceContext(std::shared_ptr<Platform::ISystemLanguage> language) : language(std::move(language)) {}

protected:
    void SetContainer() override {
        // A null language is left out instead of being registered as null, which is how a scene
        // without any platform language is made.
        if (language) SetValue<Platform::ISystemLanguage>(language);
        SetValue<Localization::LocalizationManager>(
            App().Scenes().FindObjectOfType<Localization::LocalizationManager>());
    }

private:
    std::shared_ptr<Platform::ISystemLanguage> language;
};

// Tests fill this with designated initializers, which C++ accepts only in declaration order, so
// moving a field can stop them compiling.
struct SceneOptions {
    // Empty: a device in neither language; `withDeviceLanguage` false: no ISystemLanguage at all.
    std::optional<Localization::Language> deviceLanguage = Localization::Language::eng;
    bool withDeviceLanguage = true;
    // Replaces the switchable device language when set.
    std::shared_ptr<Platform::ISystemLanguage> platformLanguage;
    // Decides only when the device language is neither eng nor esp, or when there is none.
    Localization::Language defaultLanguage = Localization::Language::eng;
    std::string shippedJson = std::string(Localization::ShippedLocalization::Text());
    bool withManager = true;
    std::function<void(Engine::Scene&)> build;
    // Builds the test's objects ahead of the manager in tree order.
    bool buildFirst = false;
};

class LocalizationScene {
public:
    // The parameter has the same name as the member and is moved from at once, so the body must
    // write this->options to reach the filled one.
    explicit LocalizationScene(SceneOptions options) : options(std::move(options)) {
        if (this->options.withDeviceLanguage)
            switchable = std::make_shared<SwitchableLanguage>(this->options.deviceLanguage);
        // A given platform language wins even when withDeviceLanguage is false. With neither, the
        // cast of an empty pointer stays empty and DeviceContext registers nothing.
        language = this->options.platformLanguage ? this->options.platformLanguage
                                                  : std::static_pointer_cast<Platform::ISystemLanguage>(switchable);
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app, 0.5);
        // The builder runs again on every load of "main", so it reads the options from the member
        // and must not move anything out of them. It also captures `this`, which is why the class
        // cannot be copied.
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
        // Boots with the only scene added. Objects are created here, but their start step waits
        // for the first Frame().
        app->Boot(0);
    }
    ~LocalizationScene() {
        // The driver was built on a reference to the application, so it goes first. The options
        // and the language that the builder uses outlive both.
        driver.reset();
        app.reset();
    }
    LocalizationScene(const LocalizationScene&) = delete;
    LocalizationScene& operator=(const LocalizationScene&) = delete;

    // Lets the start step run.
    void Frame() { driver->Frame(); }

    // Searches on each call, so after a reload it gives the new manager. A reference kept from
    // before the reload must not be used.
    Localization::LocalizationManager& Manager() {
        return Found(app->Scenes().FindObjectOfType<Localization::LocalizationManager>());
    }
    // Needs withDeviceLanguage to be true, otherwise the pointer is null. When platformLanguage is
    // set, changes made here do not reach the scene.
    SwitchableLanguage& Device() { return *switchable; }
    Engine::Application& App() { return *app; }

    // Stops the whole test program on a null component: a reference has to be returned, and there
    // is nothing to refer to.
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
    std::shared_ptr<SwitchableLanguage> switchable;
    std::shared_ptr<Platform::ISystemLanguage> language;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
};

// Fills the fields by position, so the order key, English, Spanish has to match the one in
// LocalizationEntry.
inline InGameData::LocalizationEntry Entry(std::string key, std::string eng, std::string esp) {
    return InGameData::LocalizationEntry{std::move(key), std::move(eng), std::move(esp)};
}

}  // namespace LocalizationTesting
