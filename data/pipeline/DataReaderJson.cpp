/*
 * Fills the reader's meta and player records from JSON texts and announces finished reads. Title
 * data arrives as separate documents: SetTitleData looks up each one, passes it to its setter and
 * raises a single Meta event at the end. The single-document setters raise nothing themselves, so
 * code that calls them directly gets no event. Parse failures are logged and reported as false.
 */
#include "data/pipeline/DataReaderJson.h"

#include "data/pipeline/IOSettings.h"
#include "data/records/MetaPools.h"
#include "data/records/RecordJson.h"
#include "engine/core/EngineLog.h"

namespace InGameData {
namespace {

// Parses into a separate result and assigns out only on success, so a failed read leaves the
// previous value in place. The document name is handed to the JSON reader along with the text.
template <class Record>
bool Parse(std::string_view json, std::string_view document, Record& out) {
    auto result = RecordJson::Read<Record>(json, document);
    if (!result) {
        Engine::EngineLog::Error(result.Error().Message);
        return false;
    }
    out = std::move(result).Value();
    return true;
}

}  // namespace

bool DataReaderJson::SetMetaData(std::string_view json) {
    MetaData read;
    if (!Parse(json, "metaData", read)) return false;
    // The starting date comes from SetStartingDate, not from this JSON, so it is carried over
    // before the whole record is replaced.
    read.startingDate = metaData.startingDate;
    metaData = std::move(read);
    RaiseDataRead(DataType::Meta);
    return true;
}

bool DataReaderJson::SetGlobalConfigMetaData(std::string_view json) {
    return Parse(json, IOSettings::GlobalConfigKey, metaData.globalConfig);
}

bool DataReaderJson::SetDemonsMetaData(std::string_view json) {
    // The document wraps its list in a pool object; only the list is moved into the meta record.
    // The goh, techs and zones setters work the same way.
    DemonPool pool;
    if (!Parse(json, IOSettings::DemonsKey, pool)) return false;
    metaData.demons = std::move(pool.demons);
    return true;
}

bool DataReaderJson::SetGohMetaData(std::string_view json) {
    GohPool pool;
    if (!Parse(json, IOSettings::GohKey, pool)) return false;
    metaData.goh = std::move(pool.goh);
    return true;
}

bool DataReaderJson::SetTechsMetaData(std::string_view json) {
    TechPool pool;
    if (!Parse(json, IOSettings::TechsKey, pool)) return false;
    metaData.techs = std::move(pool.techs);
    return true;
}

bool DataReaderJson::SetZonesMetaData(std::string_view json) {
    ZonePool pool;
    if (!Parse(json, IOSettings::ZonesKey, pool)) return false;
    metaData.zones = std::move(pool.zones);
    return true;
}

bool DataReaderJson::SetChallengesMetaData(std::string_view json) {
    return Parse(json, IOSettings::ChallengesKey, metaData.challenges);
}

bool DataReaderJson::SetLocalizationDataMetaData(std::string_view json) {
    return Parse(json, IOSettings::LocalizationDataKey, metaData.localizationData);
}

// Joins the parts in the given order and replaces the stored localization only after all of them
// have parsed. An empty list therefore succeeds and clears it.
bool DataReaderJson::SetLocalizationDataMetaData(const std::vector<std::string>& jsons) {
    LocalizationData merged;
    for (size_t i = 0; i < jsons.size(); ++i) {
        // The key only labels the part for the parser; parts beyond the known keys use the general
        // key.
        const std::string_view key = i < IOSettings::LocalizationDataKeys.size() ? IOSettings::LocalizationDataKeys[i]
                                                                                 : IOSettings::LocalizationDataKey;
        LocalizationData part;
        if (!Parse(jsons[i], key, part)) return false;
        merged.items.insert(merged.items.end(), std::make_move_iterator(part.items.begin()),
                            std::make_move_iterator(part.items.end()));
    }
    metaData.localizationData = std::move(merged);
    return true;
}

void DataReaderJson::SetStartingDate(Utility::DateTime dateTime) {
    // Set before the event, so listeners already see the new date.
    metaData.startingDate = dateTime;
    RaiseDataRead(DataType::StartingDate);
}

// Joins the main player text with the separate goh texts. The old player record stays, and no
// event is raised, when joining fails.
bool DataReaderJson::SetPlayerGameData(std::string_view jsonA, const std::vector<std::string>& gohJsons) {
    auto joined = UserDataLayout::Join(jsonA, gohJsons);
    if (!joined) {
        Engine::EngineLog::Error(joined.Error().Message);
        return false;
    }
    playerGameData = std::move(joined).Value();
    RaiseDataRead(DataType::Player);
    return true;
}

// Documents are applied one by one in table order, and the first missing or unreadable one stops
// the read. If the goh document fails, the challenges, demons and global config before it are
// already replaced, but no Meta event is raised.
bool DataReaderJson::SetTitleData(const TitleDataLayout::TitleData& titleData) {
    using Setter = bool (DataReaderJson::*)(std::string_view);
    const std::pair<std::string_view, Setter> documents[] = {
        {IOSettings::ChallengesKey, &DataReaderJson::SetChallengesMetaData},
        {IOSettings::DemonsKey, &DataReaderJson::SetDemonsMetaData},
        {IOSettings::GlobalConfigKey, &DataReaderJson::SetGlobalConfigMetaData},
        {IOSettings::GohKey, &DataReaderJson::SetGohMetaData},
        {IOSettings::TechsKey, &DataReaderJson::SetTechsMetaData},
        {IOSettings::ZonesKey, &DataReaderJson::SetZonesMetaData},
    };
    // Returns false so that a caller can log and leave in one statement.
    auto missing = [](std::string_view key) {
        Engine::EngineLog::Error(std::string(key) + ": missing from the title data");
        return false;
    };
    for (const auto& [key, setter] : documents) {
        const auto it = titleData.find(key);
        if (it == titleData.end()) return missing(key);
        if (!(this->*setter)(it->second)) return false;
    }
    // All parts are collected before any is parsed, so a missing one leaves the stored
    // localization untouched. The key order decides the order of the merged items.
    std::vector<std::string> localization;
    for (const auto key : IOSettings::LocalizationDataKeys) {
        const auto it = titleData.find(key);
        if (it == titleData.end()) return missing(key);
        localization.push_back(it->second);
    }
    if (!SetLocalizationDataMetaData(localization)) return false;
    RaiseDataRead(DataType::Meta);
    return true;
}

bool DataReaderJson::SetUserData(const UserDataLayout::UserData& userData) {
    // Lines that Read reports through the callback go to the error log, separately from the
    // message of a failed read.
    auto read = UserDataLayout::Read(userData, [](const std::string& line) { Engine::EngineLog::Error(line); });
    if (!read) {
        Engine::EngineLog::Error(read.Error().Message);
        return false;
    }
    // The whole player record is replaced, and only then is the event raised, so listeners see the
    // new data.
    playerGameData = std::move(read).Value();
    RaiseDataRead(DataType::Player);
    return true;
}

}  // namespace InGameData
