// LocalizationManager: the active text table, one component in the main scene.
//
// Created with the shipped table (a LocalizationData JSON document) and the scene's default
// language. On Awake it picks the language from the device (English or Spanish, else the default
// language), registers itself with LocalizationReference and fills the table with the shipped
// texts; the data manager later adds the meta data's table once with SetUpLocalization. The
// first text of a key wins, so shipped texts beat meta-data texts and earlier documents beat
// later ones. Nothing is ever removed; a change of device language applies at the next start.
//
// Collaborator (injected, may be missing): Platform::ISystemLanguage; a device language other
// than "eng" or "esp", or none at all, counts as neither. It awakes before ordinary components
// so that text widgets built in the same scene find a filled table. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "accounts/localization/Language.h"
#include "data/records/LocalizationData.h"
#include "engine/core/Component.h"

namespace Platform {
class ISystemLanguage;
}

namespace Localization {

class LocalizationManager : public Engine::Component {
public:
    static constexpr std::string_view NotFoundText = "<Could't find textKey>";
    static constexpr std::string_view MissingTableLog = "Couldn't load LocalizedData from MetaData";
    static constexpr int LocalizationExecutionOrder = -500;

    // `localizationJson`: the shipped table; `defaultLanguage`: used when the device language is
    // neither English nor Spanish (until Start, which resets it to eng).
    explicit LocalizationManager(std::string localizationJson, Language defaultLanguage = Language::eng);
    ~LocalizationManager() override;

    void Inject(Platform::ISystemLanguage* systemLanguage);
    void InjectDependencies(Engine::InjectionContext& context) override;
    int ExecutionOrder() const override { return LocalizationExecutionOrder; }

    // Adds the meta data's table the first time a table is given; later calls do nothing. An
    // absent table is logged and leaves the shipped texts alone.
    void SetUpLocalization(const InGameData::LocalizationData* localizationData);
    // NotFoundText for an unknown key. The reference stays valid while the manager lives.
    const std::string& GetTextFromKey(std::string_view key) const;
    // Picks the language again from the device; the table keeps the texts it has.
    void SetActiveLanguage();

    bool HasLoaded() const { return hasLoaded; }
    bool MetaLocalizationDataLoaded() const { return metaLocalizationDataLoaded; }
    Language ActiveLanguage() const { return activeLanguage; }
    Language DefaultLanguage() const { return defaultLanguage; }
    // The meta data's table, once it has been added.
    const std::optional<InGameData::LocalizationData>& LocalizedData() const { return localizedData; }
    std::size_t TextCount() const { return localizedText.size(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    void AddLocalizationData(const InGameData::LocalizationData& data);

    Language activeLanguage = Language::eng;
    Language defaultLanguage;
    std::string localizationJson;
    Table localizedText;
    std::optional<InGameData::LocalizationData> localizedData;
    Platform::ISystemLanguage* systemLanguage = nullptr;
    bool metaLocalizationDataLoaded = false;
    bool hasLoaded = false;
};

}  // namespace Localization
