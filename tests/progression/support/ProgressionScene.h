// ProgressionScene: the main scene as the game builds it, on the headless engine, for the
// progression suites: the real data manager (fed by an in-memory reader with the shipped title
// or a test's own meta data), the real clock component, the event hub and player manager, the
// headless popup manager, localization, and whatever the suite adds (its managers and their
// registrations). Saves land in a writer that keeps them, so a test can restart from a save.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "accounts/localization/LocalizationManager.h"
#include "accounts/localization/ShippedLocalization.h"
#include "data/messages/HeadlessUIMessageManager.h"
#include "data/pipeline/DataReader.h"
#include "data/pipeline/DataWriter.h"
#include "data/pipeline/GameDataManager.h"
#include "data/pipeline/IGameDataCollaborators.h"
#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/TitleDataLayout.h"
#include "data/records/UserDataLayout.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"
#include "tests/support/MainSceneBasics.h"

namespace ProgressionTesting {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The default title as the backend serves it (content/title, one document per key).
inline InGameData::MetaData ShippedMeta() {
    InGameData::TitleDataLayout::TitleData documents;
    for (const auto key : InGameData::TitleDataLayout::Keys())
        documents.emplace(key, ReadText(std::filesystem::path("content/title") / (std::string(key) + ".json")));
    auto meta = InGameData::TitleDataLayout::ReadMetaData(documents);
    if (!meta) {
        ADD_FAILURE() << meta.Error().Message;
        return {};
    }
    return meta.Value();
}

// Hands the data manager meta data, player data and the starting date from memory, with the
// three data-read events a backend reader raises.
class RecordReader : public InGameData::DataReader {
public:
    void ReadMetaData() override {}
    void ReadPlayerGameData() override {}
    void Deliver(InGameData::MetaData meta, InGameData::PlayerGameData player, Utility::DateTime startingDate) {
        metaData = std::move(meta);
        metaData.startingDate = startingDate;
        playerGameData = std::move(player);
        RaiseDataRead(InGameData::DataType::Meta);
        RaiseDataRead(InGameData::DataType::Player);
        RaiseDataRead(InGameData::DataType::StartingDate);
    }
};

// Keeps every record the data manager saves.
class MemoryWriter : public InGameData::DataWriter {
public:
    void WriteMetaData(const InGameData::MetaData&) override {}
    void WritePlayerGameData(const InGameData::PlayerGameData& record) override {
        saves.push_back(record);
        RaiseDataSaved(InGameData::DataType::Player);
    }
    // The last save as the backend would store and hand it back (JSON text per user-data key).
    InGameData::PlayerGameData LastSaveReadBack() const {
        EXPECT_FALSE(saves.empty());
        if (saves.empty()) return {};
        InGameData::UserDataLayout::UserData data;
        for (auto& [key, text] : InGameData::UserDataLayout::Split(saves.back())) data.emplace(key, text);
        auto read = InGameData::UserDataLayout::Read(data, [](const std::string& line) { ADD_FAILURE() << line; });
        EXPECT_TRUE(read.Ok()) << (read.Ok() ? "" : read.Error().Message);
        return read.Ok() ? read.Value() : InGameData::PlayerGameData{};
    }
    std::vector<InGameData::PlayerGameData> saves;
};

// The data manager's view of localization, on the real manager.
class LocalizationSetup : public InGameData::ILocalizationSetup {
public:
    Localization::LocalizationManager* manager = nullptr;
    void SetUpLocalization(const InGameData::LocalizationData& data) override {
        if (manager != nullptr) manager->SetUpLocalization(&data);
    }
};

class ProgressionScene;

class ProgressionContainer : public Engine::WaspSceneContainer {
public:
    explicit ProgressionContainer(ProgressionScene& scene) : scene(scene) {}

protected:
    void SetContainer() override;

private:
    ProgressionScene& scene;
};

class ProgressionScene {
public:
    struct Options {
        int turnSeconds = 60;
        double frameSeconds = 0.5;
        // Adds the suite's components to the scene (after the data manager, before the injector).
        std::function<void(Engine::Scene&, Engine::GameObject& context)> build;
        // Registers the suite's values in the scene container.
        std::function<void(Engine::WaspContainer&)> registrations;
    };

    explicit ProgressionScene(Options options) : options(std::move(options)) {
        GameTesting::ResetGameStatics();
        app = std::make_unique<Engine::Application>();
        driver = std::make_unique<Engine::HeadlessDriver>(*app, this->options.frameSeconds);
        app->Scenes().AddScene("game", [this](Engine::Scene& s) {
            auto& context = s.CreateObject("Context");
            context.AddComponent<ProgressionContainer>(*this);
            reader = &context.AddComponent<RecordReader>();
            writer = &context.AddComponent<MemoryWriter>();
            dataManager = &context.AddComponent<InGameData::GameDataManager>();
            messages = &context.AddComponent<InGameData::HeadlessUIMessageManager>();
            localization = &s.CreateObject("Localization")
                                .AddComponent<Localization::LocalizationManager>(
                                    std::string(Localization::ShippedLocalization::Text()));
            localizationSetup.manager = localization;
            clock =
                &s.CreateObject("GameTurnManager").AddComponent<Gameplay::GameTurnManager>(this->options.turnSeconds);
            if (this->options.build) this->options.build(s, context);
            s.CreateObject("Injector").AddComponent<Engine::InjectSceneOnAwake>();
        });
        app->Boot(0);
        // The plain managers are wired as the scene's injection wires them, before any data.
        gameplayEvents.Inject(*dataManager);
        playerManager.Inject(*dataManager, gameplayEvents);
    }

    ~ProgressionScene() {
        driver.reset();
        app.reset();
        GameTesting::ResetGameStatics();
    }
    ProgressionScene(const ProgressionScene&) = delete;
    ProgressionScene& operator=(const ProgressionScene&) = delete;

    // Delivers the data, then runs frames until the catch-up is over and live turns run.
    void Load(InGameData::MetaData meta, InGameData::PlayerGameData player, Utility::DateTime startingDate) {
        reader->Deliver(std::move(meta), std::move(player), startingDate);
        ASSERT_TRUE(dataManager->FinishedLoading());
        for (int i = 0; i < 16 && Gameplay::GameTurnManager::GameClockState != Gameplay::GameClockStates::running; ++i)
            driver->Frame(0);
        ASSERT_EQ(Gameplay::GameTurnManager::GameClockState, Gameplay::GameClockStates::running);
        driver->Frame(0);
    }

    // Live play: frames until the game clock has moved on by `seconds`.
    void Play(double seconds) { driver->RunFor(seconds); }

    Utility::DateTime Now() const { return Gameplay::GameTurnManager::CurrentDate(); }
    InGameData::PlayerObjects& Players() const { return *dataManager->playerObjects(); }

    Options options;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
    RecordReader* reader = nullptr;
    MemoryWriter* writer = nullptr;
    InGameData::GameDataManager* dataManager = nullptr;
    InGameData::HeadlessUIMessageManager* messages = nullptr;
    Localization::LocalizationManager* localization = nullptr;
    Gameplay::GameTurnManager* clock = nullptr;
    LocalizationSetup localizationSetup;
    Gameplay::GameplayEventManager gameplayEvents;
    Gameplay::PlayerManager playerManager;
};

inline void ProgressionContainer::SetContainer() {
    GameTesting::RegisterCoreParts(*this, {scene.reader, scene.writer, scene.dataManager, &scene.playerManager,
                                                &scene.gameplayEvents, scene.messages});
    SetValue<InGameData::ILocalizationSetup>(&scene.localizationSetup);
    SetValue<Localization::LocalizationManager>(scene.localization);
    if (scene.options.registrations) scene.options.registrations(*this);
}

}  // namespace ProgressionTesting
