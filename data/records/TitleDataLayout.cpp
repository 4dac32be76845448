/*
 * Converts between the title data's map of JSON texts and one MetaData, in both directions.
 * Reading goes through ReadDocument key by key, holds the four pools in local wrappers and moves
 * their lists into the result once the non-localization documents have parsed; the localization
 * parts are appended last. CheckKeys visits the same keys with matching record types but only
 * collects problems, so a new document has to be added to the read, the check, the write and Keys
 * together.
 */
#include "data/records/TitleDataLayout.h"

#include "data/records/MetaPools.h"
#include "data/records/RecordJson.h"

namespace InGameData {
namespace {

// Fills out and returns true, or fills error and returns false with out untouched, so calls can be
// chained with || and stop at the first failure. The map's transparent comparator lets find take
// the string_view without building a string.
template <class Record>
bool ReadDocument(const TitleDataLayout::TitleData& titleData, std::string_view key, Record& out,
                  RecordError& error) {
    const auto it = titleData.find(key);
    if (it == titleData.end()) {
        error = RecordError{RecordErrorKind::MissingDocument, std::string(key) + ": missing from the title data"};
        return false;
    }
    auto result = RecordJson::Read<Record>(it->second, key);
    if (!result) {
        error = result.Error();
        return false;
    }
    out = std::move(result).Value();
    return true;
}

}  // namespace

std::vector<std::string_view> TitleDataLayout::Keys() {
    // Six single keys and five localization keys make eleven. The order repeats the chain in
    // ReadMetaData, so the two change together.
    std::vector<std::string_view> keys{ChallengesKey, DemonsKey, GlobalConfigKey, GohKey, TechsKey, ZonesKey};
    keys.insert(keys.end(), LocalizationDataKeys.begin(), LocalizationDataKeys.end());
    return keys;
}

RecordResult<MetaData> TitleDataLayout::ReadMetaData(const TitleData& titleData) {
    MetaData meta;
    RecordError error;
    DemonPool demons;
    GohPool gates;
    TechPool techs;
    ZonePool zones;
    // The || chain short-circuits: with both demons and zones missing, the error names demons and
    // nothing after it is read.
    if (!ReadDocument(titleData, ChallengesKey, meta.challenges, error) ||
        !ReadDocument(titleData, DemonsKey, demons, error) ||
        !ReadDocument(titleData, GlobalConfigKey, meta.globalConfig, error) ||
        !ReadDocument(titleData, GohKey, gates, error) || !ReadDocument(titleData, TechsKey, techs, error) ||
        !ReadDocument(titleData, ZonesKey, zones, error))
        return error;
    meta.demons = std::move(demons.demons);
    meta.goh = std::move(gates.goh);
    meta.techs = std::move(techs.techs);
    meta.zones = std::move(zones.zones);
    // Parts are appended, not merged: three entries in the first document and two in the second
    // give five, in that order, and an entry present in both stays in the list twice.
    for (const auto key : LocalizationDataKeys) {
        LocalizationData part;
        if (!ReadDocument(titleData, key, part, error)) return error;
        auto& items = meta.localizationData.items;
        items.insert(items.end(), std::make_move_iterator(part.items.begin()),
                     std::make_move_iterator(part.items.end()));
    }
    return meta;
}

std::vector<ContentProblem> TitleDataLayout::CheckKeys(const TitleData& titleData) {
    std::vector<ContentProblem> problems;
    // The pointer argument only carries the record type, which the template parameter is deduced
    // from; it is null and is not dereferenced.
    auto check = [&]<class Record>(std::string_view key, const Record*) {
        const auto it = titleData.find(key);
        if (it == titleData.end()) return;
        // With the last argument false, the parser returns a discarded value on bad text instead
        // of throwing.
        const auto json = nlohmann::json::parse(it->second, nullptr, false);
        if (json.is_discarded()) return;  // the read reports it
        for (auto& problem : RecordJson::CheckKeys<Record>(json))
            problems.push_back(ContentProblem{std::string(key), std::move(problem.Path), std::move(problem.Message)});
    };
    check(ChallengesKey, static_cast<const ChallengePool*>(nullptr));
    check(DemonsKey, static_cast<const DemonPool*>(nullptr));
    check(GlobalConfigKey, static_cast<const GlobalConfig*>(nullptr));
    check(GohKey, static_cast<const GohPool*>(nullptr));
    check(TechsKey, static_cast<const TechPool*>(nullptr));
    check(ZonesKey, static_cast<const ZonePool*>(nullptr));
    for (const auto key : LocalizationDataKeys) check(key, static_cast<const LocalizationData*>(nullptr));
    return problems;
}

std::vector<std::pair<std::string, std::string>> TitleDataLayout::WriteMetaData(const MetaData& metaData) {
    std::vector<std::pair<std::string, std::string>> documents;
    documents.emplace_back(GlobalConfigKey, RecordJson::Write(metaData.globalConfig));
    // The list is copied into its pool record so that the document has the wrapper which
    // ReadMetaData unwraps again.
    documents.emplace_back(DemonsKey, RecordJson::Write(DemonPool{metaData.demons}));
    documents.emplace_back(GohKey, RecordJson::Write(GohPool{metaData.goh}));
    documents.emplace_back(ZonesKey, RecordJson::Write(ZonePool{metaData.zones}));
    documents.emplace_back(TechsKey, RecordJson::Write(TechPool{metaData.techs}));
    documents.emplace_back(ChallengesKey, RecordJson::Write(metaData.challenges));
    // ReadMetaData fails on an absent key, so the empty documents must be written too; reading
    // them back appends nothing.
    for (size_t i = 0; i < LocalizationDataKeys.size(); ++i) {
        documents.emplace_back(LocalizationDataKeys[i],
                               RecordJson::Write(i == 0 ? metaData.localizationData : LocalizationData{}));
    }
    return documents;
}

}  // namespace InGameData
