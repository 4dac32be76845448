/*
 * Checks the content validator by damaging known good content one way at a time. SoundContent
 * builds a small, consistent MetaData that must yield no problems; each BrokenCase then edits a
 * fresh copy and lists the exact problem texts expected, in order. Since the whole list is
 * compared, a case also fails when its edit causes an extra problem. The cases reach into the
 * sound content by index, so its order and sizes are part of what they rely on.
 */
#include "data/records/ContentValidator.h"

#include <gtest/gtest.h>

#include <functional>


namespace InGameData {
namespace {

// Problems are compared as text, so a failed test prints the full messages, and document, path,
// wording and order are all checked together.
std::vector<std::string> Texts(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> texts;
    for (const auto& problem : problems) texts.push_back(problem.ToString());
    return texts;
}

// The smallest content that passes: one demon, two techs, one zone, one gate, one challenge.
MetaData SoundContent() {
    MetaData meta;
    auto& config = meta.globalConfig;
    config.GoHCorruptionLimit = 100;
    // The default cost tables are long enough for the two-level demon below. The
    // LevelCostsTooShort case breaks this by giving the demon more levels, not by shortening the
    // tables.
    config.demonLevelCosts = DemonLevelData{};
    config.floatingBarrels = FloatingBarrelsData{{60, 120}, 3, {5, 10}};
    config.mapParticles = MapParticlesData{{0.5f, 1.0f}, 2.0f, 4};
    config.challengeRarityWeights = {60, 25, 10, 5};
    // The time frames and their multipliers are kept at the same length, two entries each.
    config.timeFrames = {60, 240};
    config.multipliersByFrame = {1.0, 0.5};
    config.gohStatsMultipliers = {1.0, 0.1};

    MetaTechData demonTech;
    demonTech.techID = 1;
    demonTech.name = "tech_1_name";
    demonTech.description = "tech_1_desc";
    // The target type keeps its default here, and with it the effect type must be a demon stat
    // from 0 to 4. The DemonStatForAGateTarget case changes this 4 to 6 to break that rule.
    demonTech.techEffects.push_back(MetaTechEffectData{.effectId = 10, .techEffectType = 4});
    MetaTechData gateTech;
    gateTech.techID = 2;
    gateTech.name = "tech_2_name";
    gateTech.description = "tech_2_desc";
    // Effect ids must be unique across all techs, not just within one, hence 10 above and 20 here.
    // With target type 10, the effect type 7 is accepted although it is no demon stat.
    gateTech.techEffects.push_back(MetaTechEffectData{.effectId = 20, .targetType = 10, .techEffectType = 7});
    meta.techs = {demonTech, gateTech};

    MetaDemonData demon;
    demon.id = 1;
    demon.name = "demon_1_name";
    demon.description = "demon_1_desc";
    // The tree refers to techs by id, so tech 1 has to be in the list above.
    demon.metaTechTree.tiers = {MetaTechTierData{{1}}};
    // The number of entries sets the number of levels, here two, and the per-level tables below
    // must have the same length. Removing one entry from lifeTimes gives "needs one entry per
    // level (2)".
    demon.destructionA = demon.destructionB = demon.corruptionA = demon.corruptionB = demon.corruptionC = {1, 2};
    demon.goldReward = {0.5, 1.0};
    demon.heatDamage = {10, 20};
    demon.lifeTimes = {60, 90};
    meta.demons = {demon};

    // The squares name five cells: the block B2, B3, C2, C3 and the single cell E1. Cases that add
    // a second zone place it on H8 to stay clear of them, or on C3 to collide.
    meta.zones = {MetaZoneData{"z1", "B2:C3,E1", 1000, 1, 0, 0, 1, 0}};

    MetaGoHData gate;
    gate.id = 1;
    gate.name = "goh_1_name";
    gate.eventDescription = "goh_1_event";
    gate.zonesDescription = "goh_1_zones";
    gate.zones = {"z1"};
    // The four dates have to run forwards: created at 00:00 on 1 January, opened at 01:00, closed
    // at 01:00 the next day and destroyed at 13:00. Moving one of them can also put the wave below
    // outside the open time.
    gate.timeCreate = "202601010000";
    gate.timeOpen = "202601010100";
    gate.timeClose = "202601020100";
    gate.timeDestroy = "202601021300";
    gate.slots = {MetaGoHSlotData{0, 13, {}}};
    // The wave starts at the very minute the gate opens, which is allowed, and its zones must be
    // among the gate's own zones.
    gate.waves = {MetaGoHWaveData{{"z1"}, "202601010100"}};
    gate.corruptionLimitMultiplier = 1;
    // A gate needs exactly these three rewards, for half, three quarters and all.
    gate.rewards = {"gohreward_1_0", "gohreward_1_1", "gohreward_1_2"};
    gate.techIds = {2};
    meta.goh = {gate};

    ChallengeMetaData challenge;
    challenge.challengeId = 1;
    challenge.title = "challenge_1_title";
    challenge.description = "challenge_1_desc";
    challenge.quantity = {1, 2, 3, 4};
    challenge.rewardItemId = {"callengereward_1_0", "callengereward_1_1", "callengereward_1_2", "callengereward_1_3"};
    meta.challenges.challengesMetaData = {challenge};

    // The order of this list matters, because cases address the entries by index: 4 is
    // demon_1_name, 6 is goh_1_name and 10 is challenge_1_desc. There are 13 entries, so the copy
    // added by RepeatedKey becomes item 13. Append new keys at the end and adjust that case.
    for (const char* key : {"tech_1_name", "tech_1_desc", "tech_2_name", "tech_2_desc", "demon_1_name", "demon_1_desc",
                            "goh_1_name", "goh_1_event", "goh_1_zones", "challenge_1_title", "challenge_1_desc",
                            "Common", "destroyer"}) {
        meta.localizationData.items.push_back(LocalizationEntry{key, std::string("E ") + key, std::string("S ") + key});
    }
    return meta;
}

TEST(ContentValidator, SoundContentHasNoProblems) { EXPECT_EQ(Texts(ContentValidator::Validate(SoundContent())), std::vector<std::string>{}); }

// One edit to the sound content and every problem it must cause. The name becomes part of the
// test's name, so it has to be unique and made of letters and digits.
struct BrokenCase {
    const char* name;
    std::function<void(MetaData&)> breakIt;
    std::vector<std::string> problems;
};

class ContentValidatorFinds : public testing::TestWithParam<BrokenCase> {};

TEST_P(ContentValidatorFinds, TheFaultNamingDocumentAndPath) {
    // Each case edits its own newly built copy, so no fault can leak into another case.
    auto meta = SoundContent();
    GetParam().breakIt(meta);
    EXPECT_EQ(Texts(ContentValidator::Validate(meta)), GetParam().problems);
}

// Some edits rightly cause two problems. Closing the gate at 00:30 puts the close before the
// opening at 01:00 and also leaves the 01:00 wave after the close. The column CB is 3*26 + 2 = 80,
// already outside a map 80 wide; once it is dropped the zone has no cell left, which is the second
// problem. In RowOutsideTheMap, C3 survives, so only the range is reported.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentValidatorFinds,
    testing::Values(
        BrokenCase{"DuplicateDemonId", [](MetaData& m) { m.demons.push_back(m.demons[0]); },
                   {"demons: /demons/1/id: duplicate id, first used at /demons/0"}},
        BrokenCase{"DuplicateEffectIdAcrossTechs", [](MetaData& m) { m.techs[1].techEffects[0].effectId = 10; },
                   {"techs: /techs/1/techEffects/0/effectId: duplicate effect id, first used at /techs/0/techEffects/0"}},
        BrokenCase{"TreeNamesAMissingTech", [](MetaData& m) { m.demons[0].metaTechTree.tiers[0].techIds.push_back(99); },
                   {"demons: /demons/0/metaTechTree/tiers/0/techIds/1: tech 99 does not exist"}},
        BrokenCase{"GateNamesAMissingTech", [](MetaData& m) { m.goh[0].techIds = {2, 7}; },
                   {"goh: /goh/0/techIds/1: tech 7 does not exist"}},
        BrokenCase{"GateNamesAMissingZone", [](MetaData& m) { m.goh[0].zones.push_back("nowhere"); },
                   {R"(goh: /goh/0/zones/1: zone "nowhere" does not exist)"}},
        BrokenCase{"WaveZoneOutsideTheGate", [](MetaData& m) {
                       // The second zone must exist and lie on a free cell. Otherwise the wave
                       // would be reported for a missing zone, or the zones for sharing a cell,
                       // instead of for the gate's membership.
                       m.zones.push_back(MetaZoneData{"z2", "H8", 10, 0, 0, 0, 0, 0});
                       m.goh[0].waves[0].zones.push_back("z2");
                   },
                   {R"(goh: /goh/0/waves/0/zones/1: zone "z2" is not one of the gate's zones)"}},
        BrokenCase{"BadDate", [](MetaData& m) { m.goh[0].timeOpen = "2026010101"; },
                   {R"(goh: /goh/0/timeOpen: "2026010101" is not a yyyyMMddHHmm date)"}},
        BrokenCase{"MissingDate", [](MetaData& m) { m.goh[0].timeDestroy = ""; },
                   {R"(goh: /goh/0/timeDestroy: "" is not a yyyyMMddHHmm date)"}},
        BrokenCase{"DatesRunBackwards", [](MetaData& m) { m.goh[0].timeClose = "202601010030"; },
                   {"goh: /goh/0/timeClose: is earlier than the date before it",
                    "goh: /goh/0/waves/0/timeStart: starts after the gate has closed"}},
        BrokenCase{"WaveAfterClose", [](MetaData& m) { m.goh[0].waves[0].timeStart = "202601030000"; },
                   {"goh: /goh/0/waves/0/timeStart: starts after the gate has closed"}},
        BrokenCase{"TwoRewards", [](MetaData& m) { m.goh[0].rewards.pop_back(); },
                   {"goh: /goh/0/rewards: needs three rewards (half, three quarters, all)"}},
        BrokenCase{"BannedDemonMissing", [](MetaData& m) { m.goh[0].slots[0].bannedDemonIds = {5}; },
                   {"goh: /goh/0/slots/0/bannedDemonIds/0: demon 5 does not exist"}},
        BrokenCase{"CellOutsideTheMap", [](MetaData& m) { m.zones[0].squares = "CB1"; },  // column 80
                   {R"(zones: /zones/0/squares: zone "z1": "CB1" lies outside the 80x40 map)",
                    "zones: /zones/0/squares: a zone needs at least one cell"}},
        BrokenCase{"RowOutsideTheMap", [](MetaData& m) { m.zones[0].squares = "A1:B40,C3"; },
                   {R"(zones: /zones/0/squares: zone "z1": "A1:B40" lies outside the 80x40 map)"}},
        BrokenCase{"ZoneListsACellTwice", [](MetaData& m) { m.zones[0].squares = "B2:C3,C3,A1"; },
                   {R"(zones: /zones/0/squares: zone "z1" lists cell (3,3) more than once)"}},
        BrokenCase{"OverlappingRangesRepeatCells", [](MetaData& m) { m.zones[0].squares = "B2:C3,C2:D2"; },
                   {R"(zones: /zones/0/squares: zone "z1" lists cell (3,2) more than once)"}},
        BrokenCase{"RangeWithTwoColons", [](MetaData& m) { m.zones[0].squares = "A1:B2:C3,D4"; },
                   {R"(zones: /zones/0/squares: "A1:B2:C3" has more than one colon)"}},
        BrokenCase{"MalformedCell", [](MetaData& m) { m.zones[0].squares = "A1,,4B"; },
                   {R"(zones: /zones/0/squares: "" is not a cell reference like C4 or a range like A1:B2)",
                    R"(zones: /zones/0/squares: "4B" is not a cell reference like C4 or a range like A1:B2)"}},
        BrokenCase{"EmptyRange", [](MetaData& m) { m.zones[0].squares = "C3:B2,A1"; },
                   {R"(zones: /zones/0/squares: "C3:B2" is an empty range)"}},
        BrokenCase{"ZonesShareACell", [](MetaData& m) { m.zones.push_back(MetaZoneData{"z2", "C3:D3", 10, 0, 0, 0, 0, 0}); },
                   {R"(zones: /zones/1/squares: cell (3,3) also belongs to zone "z1")"}},
        BrokenCase{"LevelTablesDiffer", [](MetaData& m) { m.demons[0].lifeTimes.pop_back(); },
                   {"demons: /demons/0/lifeTimes: needs one entry per level (2)"}},
        BrokenCase{"DemonStatForAGateTarget", [](MetaData& m) { m.techs[0].techEffects[0].techEffectType = 6; },
                   {"techs: /techs/0/techEffects/0/techEffectType: is not a demon stat (0-4)"}},
        BrokenCase{"ChallengeGateMissing", [](MetaData& m) { m.challenges.challengesMetaData[0].gohId = 3; },
                   {"challenges: /challengesMetaData/0/gohId: gate 3 does not exist"}},
        BrokenCase{"ChallengeRewardMissing", [](MetaData& m) { m.challenges.challengesMetaData[0].rewardItemId[2] = ""; },
                   {"challenges: /challengesMetaData/0/rewardItemId/2: must name a catalog item"}},
        BrokenCase{"TextNotLocalized", [](MetaData& m) { m.localizationData.items.erase(m.localizationData.items.begin() + 6); },
                   {R"(goh: /goh/0/name: "goh_1_name" is not in the localization table)"}},
        BrokenCase{"SpanishTextMissing", [](MetaData& m) { m.localizationData.items[4].esp = ""; },
                   {R"(demons: /demons/0/name: "demon_1_name" has no Spanish text)"}},
        BrokenCase{"RepeatedKey", [](MetaData& m) { m.localizationData.items.push_back(m.localizationData.items[0]); },
                   {R"(localization: /items/13/key: "tech_1_name" repeats item 0 and is never shown)"}},
        BrokenCase{"RarityNameNotLocalized", [](MetaData& m) { m.demons[0].rarity = 2; },
                   {R"(demons: /demons/0/rarity: "Epic" is not in the localization table)"}},
        BrokenCase{"PlaceholdersDiffer", [](MetaData& m) {
                       // Entry 10 is the challenge description. The English text uses {0} and {1},
                       // the Spanish only {0}, so the sets of placeholders differ while both texts
                       // are present.
                       m.localizationData.items[10].eng = "Kill {0} in {1} minutes";
                       m.localizationData.items[10].esp = "Mata a {0}";
                   },
                   {"localization: /items/10/esp: placeholders differ from the English text"}},
        BrokenCase{"LevelCostsTooShort", [](MetaData& m) {
                       // Fourteen levels are more than the default xpRewardCommon table covers.
                       // All the demon's own tables must grow together, or their unequal lengths
                       // would be reported as well.
                       m.demons[0].destructionA.resize(14);
                       m.demons[0].destructionB = m.demons[0].corruptionA = m.demons[0].corruptionB =
                           m.demons[0].corruptionC = m.demons[0].heatDamage = m.demons[0].destructionA;
                       m.demons[0].goldReward.resize(14);
                       // The added entries are 60 rather than the zeros that a plain resize would
                       // give, so the new levels still have a lifetime.
                       m.demons[0].lifeTimes.resize(14, 60);
                   },
                   {"globalConfig: /demonLevelCosts/xpRewardCommon: needs an entry for each level of its demons"}},
        BrokenCase{"NoRarityWeights", [](MetaData& m) { m.globalConfig.challengeRarityWeights = {0, 0, 0, 0}; },
                   {"globalConfig: /challengeRarityWeights: weights must not sum to 0"}},
        BrokenCase{"TiersNotAscending", [](MetaData& m) { m.globalConfig.playerXPTiers = {10, 30, 30}; },
                   {"globalConfig: /playerXPTiers/2: values must be strictly ascending"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace InGameData
