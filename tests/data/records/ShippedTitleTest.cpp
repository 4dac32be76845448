// The default title in content/ is what the server imports and the game reads unchanged; these
// tests hold it to the rules that other content (the economy catalog) and the import rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/records/ContentValidator.h"
#include "data/records/DateSerializer.h"
#include "data/records/MetaPools.h"
#include "data/records/RecordJson.h"
#include "data/records/TitleDataLayout.h"

namespace InGameData {
namespace {

using Utility::DateTime;
using Utility::TimeSpan;

// Returns the whole file as text. A path that can't be opened gives an empty string and no error,
// so a missing document only shows up when the caller parses the text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Loads each document once and hands the same map to all tests in the process, so the reference
// stays valid and nobody may change it. The file name comes from the key: goh is read from
// content/title/goh.json. The path is relative, so the tests need a working directory that
// contains content/.
const TitleDataLayout::TitleData& TitleData() {
    static const TitleDataLayout::TitleData data = [] {
        TitleDataLayout::TitleData documents;
        for (const auto key : TitleDataLayout::Keys()) {
            documents.emplace(key, ReadFile(std::filesystem::path("content/title") / (std::string(key) + ".json")));
        }
        return documents;
    }();
    return data;
}

// Parses the shared documents once. If that fails, the failure is recorded in whichever test calls
// this first, and the default MetaData is kept for the rest of the run. Tests that loop over its
// pools then see no entries, so look at the load error before reading anything into their results.
const MetaData& Title() {
    static const MetaData meta = [] {
        auto result = TitleDataLayout::ReadMetaData(TitleData());
        if (!result) ADD_FAILURE() << result.Error().Message;
        return result ? result.Value() : MetaData{};
    }();
    return meta;
}

TEST(ShippedTitle, LoadsAndPassesTheValidator) {
    const auto result = TitleDataLayout::ReadMetaData(TitleData());
    ASSERT_TRUE(result.Ok()) << result.Error().Message;
    std::vector<std::string> problems;
    for (const auto& problem : ContentValidator::Validate(result.Value())) problems.push_back(problem.ToString());
    // Comparing with an empty list rather than checking a count makes a failure print the text of
    // each problem.
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// Every key of every record is present, no key is unknown and every number has its canonical
// form, so what the game writes back (a backup, a designer tool) equals what was shipped.
TEST(ShippedTitle, EveryDocumentIsInCanonicalForm) {
    // Reads a document into its record type and writes it back. A key missing from the source
    // comes back with a default, and a key the record doesn't know is lost, so either one makes
    // the two sides differ. Both sides are compared as parsed JSON, where whitespace and the order
    // of keys don't count.
    const auto canonical = [](std::string_view key, const std::string& text) -> nlohmann::json {
        const auto document = nlohmann::json::parse(text);
        // Generic because each record type has its own result type. A failed read becomes a JSON
        // null, which can't equal a shipped object, so it surfaces as a mismatch under the
        // document's key.
        const auto reparse = [&](const auto& result) {
            return result ? nlohmann::json::parse(RecordJson::Write(result.Value())) : nlohmann::json();
        };
        if (key == TitleDataLayout::GlobalConfigKey) return reparse(RecordJson::FromJson<GlobalConfig>(document, key));
        if (key == TitleDataLayout::DemonsKey) return reparse(RecordJson::FromJson<DemonPool>(document, key));
        if (key == TitleDataLayout::GohKey) return reparse(RecordJson::FromJson<GohPool>(document, key));
        if (key == TitleDataLayout::ZonesKey) return reparse(RecordJson::FromJson<ZonePool>(document, key));
        if (key == TitleDataLayout::TechsKey) return reparse(RecordJson::FromJson<TechPool>(document, key));
        if (key == TitleDataLayout::ChallengesKey) return reparse(RecordJson::FromJson<ChallengePool>(document, key));
        // Whatever key is not matched above is treated as a localization document. A new kind of
        // document needs its own branch before this line.
        return reparse(RecordJson::FromJson<LocalizationData>(document, key));
    };
    for (const auto& [key, text] : TitleData()) {
        EXPECT_EQ(canonical(key, text), nlohmann::json::parse(text)) << key;
    }
}

TEST(ShippedTitle, RosterCoversEveryRarityAndClanWithFullTables) {
    const auto& demons = Title().demons;
    ASSERT_GE(demons.size(), 12u);
    std::set<int> rarities, clans;
    for (size_t i = 0; i < demons.size(); ++i) {
        const auto& demon = demons[i];
        // The id is the position plus one, so the demon at index 0 has id 1. Adding a demon in the
        // middle means renumbering those after it.
        EXPECT_EQ(demon.id, static_cast<int>(i) + 1) << "ids run 1..N in order";
        rarities.insert(demon.rarity);
        clans.insert(demon.clanId);
        EXPECT_EQ(demon.destructionA.size(), 14u) << demon.id;
        EXPECT_EQ(demon.metaTechTree.tiers.size(), 3u) << demon.id;
    }
    // Set equality works both ways: a rarity that no demon has fails, and so does a value outside
    // 0 to 3.
    EXPECT_EQ(rarities, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(clans, (std::set<int>{0, 1, 2}));
}

TEST(ShippedTitle, TechsReachDemonsAndGatesWithEveryMethod) {
    const auto& techs = Title().techs;
    EXPECT_GE(techs.size(), 30u);
    std::set<int> methods;
    bool demonTarget = false, gateTarget = false;
    for (const auto& tech : techs) {
        for (const auto& effect : tech.techEffects) {
            methods.insert(effect.applicationMethod);
            // Target types up to 4 count as demons and 10 as gates; types 5 to 9 set neither flag.
            // The flags accumulate over all techs, so one matching effect anywhere is enough.
            demonTarget = demonTarget || effect.targetType <= 4;
            gateTarget = gateTarget || effect.targetType == 10;
        }
    }
    EXPECT_EQ(methods, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(demonTarget);
    EXPECT_TRUE(gateTarget);
    EXPECT_GE(Title().zones.size(), 20u);
    EXPECT_GE(Title().challenges.challengesMetaData.size(), 8u);
}

TEST(ShippedTitle, GatesHaveTheirFixedShape) {
    const auto& gates = Title().goh;
    for (size_t i = 0; i < gates.size(); ++i) {
        const auto& gate = gates[i];
        EXPECT_EQ(gate.id, static_cast<int>(i) + 1);
        EXPECT_EQ(gate.slots.size(), 3u) << gate.id;
        EXPECT_GE(gate.waves.size(), 2u) << gate.id;
        EXPECT_LE(gate.waves.size(), 4u) << gate.id;
        EXPECT_EQ(gate.techIds.size(), 3u) << gate.id;
        // Stops the test on a wrong count, because the loop below indexes rewards 0 to 2.
        ASSERT_EQ(gate.rewards.size(), 3u) << gate.id;
        for (int tier = 0; tier < 3; ++tier) {
            // The order matters as well as the names: a gate of rarity 2 must list gohreward_2_0,
            // gohreward_2_1 and gohreward_2_2.
            EXPECT_EQ(gate.rewards[static_cast<size_t>(tier)],
                      "gohreward_" + std::to_string(gate.rarity) + "_" + std::to_string(tier));
        }
    }
    for (const auto& challenge : Title().challenges.challengesMetaData) {
        for (size_t rarity = 0; rarity < 4; ++rarity) {
            // The index is the rarity, and the prefix must match the content letter for letter as
            // spelled here. Entries beyond the fourth are not looked at.
            EXPECT_EQ(challenge.rewardItemId.at(rarity), "callengereward_" + std::to_string(rarity));
        }
    }
}

// From the epoch on, a player always has a gate to attack, and never more than three at once.
TEST(ShippedTitle, OneToThreeGatesAreOpenAtEveryMomentOfTheFirstThirtyDays) {
    const auto epoch = *DateSerializer::DateFromString("202601010000");
    // The end is exclusive: the last moment checked lies before 202601310000.
    const auto end = epoch + TimeSpan(30, 0, 0, 0);
    std::vector<std::pair<DateTime, DateTime>> open;
    // The number of open gates changes only when one opens or closes, so testing these moments
    // covers all the time between them. The epoch is added because no gate has to open or close
    // exactly then.
    std::set<DateTime> changes{epoch};
    for (const auto& gate : Title().goh) {
        const auto opens = *DateSerializer::DateFromString(gate.timeOpen);
        const auto closes = *DateSerializer::DateFromString(gate.timeClose);
        open.emplace_back(opens, closes);
        changes.insert(opens);
        changes.insert(closes);
    }
    for (const auto moment : changes) {
        // Skips the moment, not the gate: one that opened before the epoch still counts as open
        // inside the window.
        if (moment < epoch || moment >= end) continue;
        int count = 0;
        // A gate is open from its opening time up to, but not including, its closing time. If one
        // closes at 12:00 and the next opens at 12:00, the count at 12:00 is one, with neither a
        // gap nor an overlap.
        for (const auto& [opens, closes] : open) count += opens <= moment && moment < closes;
        EXPECT_GE(count, 1) << moment.ToString();
        EXPECT_LE(count, 3) << moment.ToString();
    }
}

// The import shifts only dates under the manifest's dateFields; a schedule date under any other
// key would stay in the past on a fresh install.
TEST(ShippedTitle, TheManifestListsEveryDateFieldTheTitleUses) {
    const auto manifest = nlohmann::json::parse(ReadFile("content/manifest.json"));
    // Must stay equal to the epoch that the thirty-day test above starts from.
    EXPECT_EQ(manifest.at("epoch"), "202601010000");
    std::set<std::string> listed;
    for (const auto& field : manifest.at("dateFields")) listed.insert(field.get<std::string>());

    std::set<std::string> used;
    // A std::function because the lambda calls itself by name, which an auto variable can't do in
    // its own initializer.
    const std::function<void(const nlohmann::json&, const std::string&)> scan = [&](const nlohmann::json& value,
                                                                                   const std::string& key) {
        if (value.is_object()) {
            for (const auto& item : value.items()) scan(item.value(), item.key());
        } else if (value.is_array()) {
            // Elements of an array have no key of their own, so they inherit the array's key, and
            // a date in a list is reported under the list's field.
            for (const auto& item : value) scan(item, key);
        } else if (value.is_string() && DateSerializer::IsDate(value.get<std::string>())) {
            used.insert(key);
        }
    };
    for (const auto& [key, text] : TitleData()) scan(nlohmann::json::parse(text), key);
    // Without this, a scan that found no dates would let the loop below pass without checking
    // anything.
    EXPECT_FALSE(used.empty());
    // Checked in one direction only: the manifest may list fields that the title doesn't use.
    for (const auto& field : used) EXPECT_TRUE(listed.contains(field)) << field;
}

// The game reads texts only from the title, so the economy's item texts travel in its last
// localization document; a stale copy shows players "<Could't find textKey>".
TEST(ShippedTitle, CarriesTheEconomyItemTexts) {
    const std::filesystem::path economyTexts = "content/economy/localization.json";
    if (!std::filesystem::exists(economyTexts)) GTEST_SKIP() << "no economy content";
    const auto economy = RecordJson::Read<LocalizationData>(ReadFile(economyTexts), "economy/localization.json");
    ASSERT_TRUE(economy.Ok()) << economy.Error().Message;
    std::map<std::string, const LocalizationEntry*> title;
    // try_emplace keeps the first entry when a key occurs twice, so the text from the earlier
    // localization document is the one compared. The pointers stay valid because Title() returns a
    // static object.
    for (const auto& item : Title().localizationData.items) title.try_emplace(item.key, &item);
    for (const auto& item : economy.Value().items) {
        const auto it = title.find(item.key);
        // Ends the test at the first missing key, since the iterator is dereferenced next.
        // Differing texts don't stop the loop, so they are reported together.
        ASSERT_NE(it, title.end()) << item.key << ": run python3 tools/content/title_generate.py";
        EXPECT_EQ(it->second->eng, item.eng) << item.key << ": run python3 tools/content/title_generate.py";
        EXPECT_EQ(it->second->esp, item.esp) << item.key << ": run python3 tools/content/title_generate.py";
    }
}

}  // namespace
}  // namespace InGameData
