/*
 * Builds a key-to-text table in a single language and serves lookups from it. Awake picks the
 * language, registers the manager and adds the shipped texts; Start then marks it ready, and
 * SetUpLocalization merges in a second table. Both tables pass through AddLocalizationData, which
 * never overwrites a key.
 */
#include "accounts/localization/LocalizationManager.h"

#include <utility>

#include "accounts/localization/LocalizationReference.h"
#include "data/records/RecordJson.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InjectionContext.h"
#include "platform/ISystemLanguage.h"

namespace Localization {

namespace {

// GetTextFromKey returns a reference, so the fallback text needs static storage; a temporary would
// dangle.
const std::string& NotFound() {
    static const std::string text(LocalizationManager::NotFoundText);
    return text;
}

}  // namespace

LocalizationManager::LocalizationManager(std::string localizationJson, Language defaultLanguage)
    : defaultLanguage(defaultLanguage), localizationJson(std::move(localizationJson)) {}

LocalizationManager::~LocalizationManager() {
    // Also covers a manager freed without ever awaking.
    LocalizationReference::ClearLocalizationManager(this);
}

void LocalizationManager::Inject(Platform::ISystemLanguage* language) {
    systemLanguage = language;
}

void LocalizationManager::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &LocalizationManager::Inject);
}

void LocalizationManager::Awake() {
    // Must precede AddLocalizationData, which stores one language's text per key and drops the
    // other.
    SetActiveLanguage();
    hasLoaded = false;
    LocalizationReference::SetLocalizationManager(this);
    localizedText.clear();
    auto shipped = InGameData::RecordJson::Read<InGameData::LocalizationData>(localizationJson, "shipped localization");
    // On a parse failure the manager stays registered with an empty table, so lookups return
    // NotFoundText.
    if (!shipped) {
        Engine::EngineLog::Error(shipped.Error().Message);
        return;
    }
    AddLocalizationData(shipped.Value());
}

void LocalizationManager::Start() {
    metaLocalizationDataLoaded = false;
    // The active language was already chosen in Awake, so this reset matters just for later
    // SetActiveLanguage calls.
    defaultLanguage = Language::eng;
    hasLoaded = true;
    LocalizationReference::IsReady = true;
}

void LocalizationManager::OnDestroy() {
    LocalizationReference::ClearLocalizationManager(this);
}

void LocalizationManager::SetActiveLanguage() {
    const std::optional<Language> device =
        systemLanguage != nullptr ? LanguageFromName(systemLanguage->Language()) : std::nullopt;
    activeLanguage = device.value_or(defaultLanguage);
}

void LocalizationManager::SetUpLocalization(const InGameData::LocalizationData* localizationData) {
    if (metaLocalizationDataLoaded) return;
    // The loaded flag stays false here, so a later call with a table is still accepted.
    if (localizationData == nullptr) {
        Engine::EngineLog::Error(MissingTableLog);
        return;
    }
    localizedData = *localizationData;
    AddLocalizationData(*localizedData);
    metaLocalizationDataLoaded = true;
}

// With esp active, an entry whose esp text is empty is stored empty; eng is not used instead.
void LocalizationManager::AddLocalizationData(const InGameData::LocalizationData& data) {
    for (const InGameData::LocalizationEntry& entry : data.items) {
        if (entry.key.empty()) continue;
        // try_emplace keeps the first text of a key.
        localizedText.try_emplace(entry.key, activeLanguage == Language::esp ? entry.esp : entry.eng);
    }
}

const std::string& LocalizationManager::GetTextFromKey(std::string_view key) const {
    const auto it = localizedText.find(key);
    return it != localizedText.end() ? it->second : NotFound();
}

}  // namespace Localization
