/*
 * Fixes the JSON form of the content and save records, including key order, defaults, number
 * format and error messages. Complete documents are read and written back and must come out byte
 * for byte the same; sparse ones show which defaults a missing key leaves in place. Broken ones
 * must fail with the right error kind and a message that names the document and the JSON path.
 * RoundTrip and ReadAs hide the record type behind a plain function, so that one parameterized
 * test can serve many types.
 */
#include "data/records/RecordJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/records/ChallengePool.h"
#include "data/records/GlobalConfig.h"
#include "data/records/LocalizationData.h"
#include "data/records/MetaData.h"
#include "data/records/MetaPools.h"
#include "data/records/PlayerDemonsData.h"
#include "data/records/PlayerGoHData.h"

namespace InGameData {
namespace {

// Reads `text` as T and writes it back; a read error comes back as its message.
template <class T>
std::string RoundTrip(std::string_view text) {
    auto result = RecordJson::Read<T>(text, "doc");
    // The "error: " prefix can't match a canonical document, so a failed read shows up in the
    // comparison with its reason.
    return result ? RecordJson::Write(result.Value()) : "error: " + result.Error().Message;
}

// One record family with its complete saved text. `roundTrip` holds an instance of the RoundTrip
// template, which keeps the record type out of this struct.
struct RoundTripCase {
    const char* family;
    std::function<std::string(std::string_view)> roundTrip;
    std::string canonical;  // every key, in saved order, with non-default values
};

class RecordRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// A single comparison covers reading, writing, key order and number format. It catches a forgotten
// key only because the text holds non-default values: a key that is not read would be written back
// with its default and differ.
TEST_P(RecordRoundTrip, WritesEveryKeyInOrderAndReadsBackIdentically) {
    EXPECT_EQ(GetParam().roundTrip(GetParam().canonical), GetParam().canonical);
}

// The adjacent raw strings join into one line of JSON without spaces, the form that Write
// produces. A field added to a record needs its key here too, at the place where it is written.
// Some values are chosen for their type: soulsCollected, 12345678901, does not fit in 32 bits, and
// 2.0 must keep its decimal so that it stays a floating-point number.
INSTANTIATE_TEST_SUITE_P(
    Families, RecordRoundTrip,
    testing::Values(
        RoundTripCase{
            "GlobalConfig", RoundTrip<GlobalConfig>,
            R"({"minPlayfabVersionAllowed":1,"currentPlayfabVersion":2,"playFabVersionUnderMaintenance":0,)"
            R"("GoHCorruptionLimit":500,"demonLevelCosts":{"cardCostCommon":[1,0],"cardCostRare":[2,0],)"
            R"("cardCostEpic":[3,0],"cardCostLegendary":[4,0],"currencyCostCommon":[5,0],"currencyCostRare":[6,0],)"
            R"("currencyCostEpic":[7,0],"currencyCostLegendary":[8,0],"xpRewardCommon":[0,9],"xpRewardRare":[0,10],)"
            R"("xpRewardEpic":[0,11],"xpRewardLegendary":[0,12],"currencyType":2},"playerXPTiers":[10,30],)"
            R"("floatingBarrels":{"frequencyRange":[60,120],"secondsBetweenAirplanes":4,"segmentsByLevel":[3,6,9]},)"
            R"("mapParticles":{"delayBetweenParticles":[0.25,1.5],"delayBetweenTurns":2.0,"particlesPerTurn":5},)"
            R"("dailyChestRewardId":"dailychest_0_0","challengeRarityWeights":[60,25,10,5],"timeFrames":[60,240],)"
            R"("multipliersByFrame":[1.0,0.5],"gohStatsMultipliers":[1.0,0.1,0.0025]})"},
        RoundTripCase{
            "DemonPool", RoundTrip<DemonPool>,
            R"({"demons":[{"id":7,"name":"demon_7_name","description":"demon_7_desc","rarity":3,"clanId":-1,)"
            R"("metaTechTree":{"tiers":[{"techIds":[1,2]},{"techIds":[3]}]},"destructionA":[2,3],"destructionB":[0,-1],)"
            R"("corruptionA":[1,2],"corruptionB":[0,0],"corruptionC":[0,1],"timeFrames":[60],"multipliersByFrame":[0.75],)"
            R"("accelerateCost":[3],"goldReward":[0.5,1.25],"heatDamage":[25,30],"lifeTimes":[90,120]}]})"},
        RoundTripCase{
            "GohPool", RoundTrip<GohPool>,
            R"({"goh":[{"id":3,"name":"goh_3_name","eventDescription":"goh_3_event","zonesDescription":"goh_3_zones",)"
            R"("rarity":2,"zones":["z1","z2"],"timeCreate":"202601010000","timeOpen":"202601010100",)"
            R"("timeClose":"202601030100","timeDestroy":"202601031300","slots":[{"minDemonLevel":1,"maxDemonLevel":13,)"
            R"("bannedDemonIds":[4]}],"waves":[{"zones":["z1"],"timeStart":"202601010100"},{"zones":["z1","z2"],)"
            R"("timeStart":"202601020100"}],"corruptionLimitMultiplier":1.5,"startingCorruption":10,"startingHeat":5,)"
            R"("heatCap":900,"rewards":["gohreward_3_0","gohreward_3_1","gohreward_3_2"],"techIds":[31,32,33]}]})"},
        RoundTripCase{
            "ZonePool", RoundTrip<ZonePool>,
            R"({"zones":[{"id":"z1","squares":"A1:B2,D3","population":20000,"cultureA":4,"cultureB":1,"cultureC":2,)"
            R"("militaryA":3,"militaryB":5}]})"},
        RoundTripCase{
            "TechPool", RoundTrip<TechPool>,
            R"({"techs":[{"techID":12,"techCost":40,"techEffects":[{"effectId":120,"techCost":40,"targetType":10,)"
            R"("applicationMethod":2,"effectFrequency":1,"durationInTurns":0,"baseEffectValue":0.1,)"
            R"("techEffectType":3}],"ownedBySource":true,"description":"tech_12_desc","name":"tech_12_name"}]})"},
        RoundTripCase{
            "ChallengePool", RoundTrip<ChallengePool>,
            R"({"challengesMetaData":[{"challengeId":2,"challengeType":1,"title":"ch_2_title","description":"ch_2_desc",)"
            R"("quantity":[3,5,8,12],"expReward":[10,20,40,80],"rewardItemId":["callengereward_2_0","callengereward_2_1",)"
            R"("callengereward_2_2","callengereward_2_3"],"demonId":-1,"clanId":1,"gohId":4,"timeLimit":600}]})"},
        RoundTripCase{"LocalizationData", RoundTrip<LocalizationData>,
                      R"({"items":[{"key":"word_gold","eng":"Gold {0}","esp":"Oro {0}"}]})"},
        RoundTripCase{
            "PlayerDemonsData", RoundTrip<PlayerDemonsData>,
            R"({"playerStats":{"scoreWeekly":5,"scoreAllTime":50,"playerLevel":3,"playerXP":120,)"
            R"("soulsCollected":12345678901,"gohsAnihilated":2},"demons":[{"metaDemonId":1,"level":4,"cards":0,)"
            R"("summonCount":6,"usedTechsIds":[1,3]}],"activeChallengeManagerData":{"lastChallengeDate":"202601020800",)"
            R"("challenges":[{"ChallengeId":2,"Rarity":1,"Count":17,"StartDate":"202601020800"}]},)"
            R"("dailyChestData":{"lastTimeOpened":"202601020000","demonsSummoned":3},)"
            R"("zones":[{"metaZoneId":"z1","deaths":900}],"lastSaveDate":"202601021437","ftueState":9})"},
        RoundTripCase{
            "PlayerGoHData", RoundTrip<PlayerGoHData>,
            R"({"goh":[{"metaGohId":3,"slots":[{"currentDemon":-1,"timeSinceSummon":0,"appliedEffects":[]},)"
            R"({"currentDemon":1,"timeSinceSummon":42,"appliedEffects":[{"effectId":11,"ownerGoHId":3,)"
            R"("ownerDemonId":1,"turnsLeft":18,"accumulatedEffect":2.25,"coolDown":1}]}],"corruption":77,"heat":400,)"
            R"("zoneData":[{"zoneId":"z1","deaths":900}],"appliedEffects":[{"effectId":310,"ownerGoHId":3,)"
            R"("ownerDemonId":-1,"turnsLeft":-1,"accumulatedEffect":0.3,"coolDown":0}],"rewardClaimed":true,)"
            R"("currentTechIndex":1,"playerLevel":4}]})"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.family); });

TEST(RecordJson, MetaDataBackupUsesTheListsDirectlyAndLeavesOutTheStartingDate) {
    MetaData meta;
    // The date is set only to prove that it is left out: no key for it may appear in the list
    // below.
    meta.startingDate = Utility::DateTime(2026, 1, 1);
    meta.demons.emplace_back().id = 4;
    const auto json = RecordJson::ToJson(meta);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    // The expected order is not alphabetical, so the JSON object has to keep the order in which
    // keys were added.
    EXPECT_EQ(keys, (std::vector<std::string>{"globalConfig", "demons", "goh", "zones", "techs", "challenges",
                                              "localizationData"}));
    // The list sits directly under its key. In the separate pool documents the same list is
    // wrapped in an object of its own, as in {"demons":[...]}.
    EXPECT_EQ(json["demons"][0]["id"], 4);
    const auto text = json.dump();
    // The texts are compared instead of the records, since the starting date is not in the text
    // and would be lost on reading.
    EXPECT_EQ(RoundTrip<MetaData>(text), text);
}

// Reading starts from a freshly built record and overwrites only the keys it finds. Older or
// shorter documents therefore depend on these defaults, and changing one changes what such
// documents mean.
TEST(RecordJson, AbsentKeysKeepTheFreshRecordDefaults) {
    const auto effect = RecordJson::Read<MetaTechEffectData>("{}", "techs").Value();
    EXPECT_EQ(effect.applicationMethod, 1);
    EXPECT_EQ(effect.durationInTurns, 60);
    EXPECT_EQ(effect.baseEffectValue, 3.0f);

    const auto tech = RecordJson::Read<MetaTechData>(R"({"techID":5})", "techs").Value();
    EXPECT_EQ(tech.techID, 5);
    EXPECT_EQ(tech.name, "Default Tech Name");
    EXPECT_EQ(tech.description, "");

    const auto config = RecordJson::Read<GlobalConfig>("{}", "globalConfig").Value();
    // All three version numbers default to -1, so a configuration without them can be told from
    // one that sets version 0.
    EXPECT_EQ(config.minPlayfabVersionAllowed, -1);
    EXPECT_EQ(config.currentPlayfabVersion, -1);
    EXPECT_EQ(config.playFabVersionUnderMaintenance, -1);
    EXPECT_EQ(config.playerXPTiers.size(), 17u);
    EXPECT_EQ(config.playerXPTiers.back(), 7500);
    // Optional records stay empty when their key is absent, instead of being filled with defaults,
    // so code that uses them has to check first.
    EXPECT_FALSE(config.demonLevelCosts.has_value());
    EXPECT_FALSE(config.floatingBarrels.has_value());
    // An absent optional record is not written back either.
    EXPECT_FALSE(RecordJson::ToJson(config).contains("demonLevelCosts"));

    // A given array replaces the default as a whole and is not merged with it: cardCostRare ends
    // with one entry, while the arrays that were not named keep their default lengths.
    const auto costs = RecordJson::Read<DemonLevelData>(R"({"cardCostRare":[9]})", "globalConfig").Value();
    EXPECT_EQ(costs.cardCostRare, std::vector<int>{9});
    EXPECT_EQ(costs.cardCostEpic, DemonLevelData::DefaultCardCosts);
    EXPECT_EQ(costs.xpRewardLegendary.size(), 12u);
    EXPECT_EQ(costs.currencyType, 2);

    const auto gate = RecordJson::Read<MetaGoHData>(R"({"id":2})", "goh").Value();
    EXPECT_EQ(gate.heatCap, 1000);
    EXPECT_EQ(gate.corruptionLimitMultiplier, 0.0f);
    EXPECT_TRUE(gate.rewards.empty());

    const auto challenge = RecordJson::Read<ChallengeMetaData>("{}", "challenges").Value();
    // The defaults have four entries, one for each rarity, so indexing by rarity works even for an
    // empty challenge.
    EXPECT_EQ(challenge.quantity, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(challenge.expReward, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(challenge.rewardItemId.size(), 4u);
    EXPECT_EQ(challenge.demonId, -1);
    EXPECT_EQ(challenge.clanId, -1);
    EXPECT_EQ(challenge.gohId, -1);
    EXPECT_EQ(challenge.timeLimit, -1);

    const auto saved = RecordJson::Read<PlayerDemonsData>("{}", "gameDataA").Value();
    // The two inner dates default to the serializer's default date, but lastSaveDate stays empty,
    // so a save that never recorded one can be recognized.
    EXPECT_EQ(saved.activeChallengeManagerData.lastChallengeDate, "200010102020");
    EXPECT_EQ(saved.dailyChestData.lastTimeOpened, "200010102020");
    EXPECT_EQ(saved.lastSaveDate, "");
    EXPECT_EQ(saved.ftueState, 0);

    // Empty objects inside arrays still become elements, each with the defaults of its own type.
    // Those differ between fields: currentDemon starts at 0, ownerDemonId at -1.
    const auto gates = RecordJson::Read<PlayerGoHData>(R"({"goh":[{"slots":[{}],"appliedEffects":[{}]}]})", "gohData_0")
                           .Value();
    const auto& g = gates.goh.at(0);
    EXPECT_EQ(g.playerLevel, -1);
    EXPECT_FALSE(g.rewardClaimed);
    EXPECT_EQ(g.slots.at(0).currentDemon, 0);
    EXPECT_EQ(g.appliedEffects.at(0).ownerDemonId, -1);
    EXPECT_EQ(g.appliedEffects.at(0).turnsLeft, 60);
    EXPECT_EQ(g.appliedEffects.at(0).accumulatedEffect, 1.0f);
}

TEST(RecordJson, UnknownKeysAndNullReferencesAreIgnored) {
    // Null leaves a string or a list at its default, here an empty squares text. For a number it
    // is an error, as the NullForInt case shows.
    const auto zone =
        RecordJson::Read<MetaZoneData>(R"({"id":"z9","extra":{"deep":[1,2]},"squares":null,"population":10})", "zones");
    ASSERT_TRUE(zone.Ok()) << zone.Error().Message;
    EXPECT_EQ(zone.Value().id, "z9");
    EXPECT_EQ(zone.Value().squares, "");
    EXPECT_EQ(zone.Value().population, 10);
    // The unknown "extra" key is not carried through, so reading and saving a document drops
    // whatever the record does not know.
    EXPECT_EQ(RecordJson::Write(zone.Value()),
              R"({"id":"z9","squares":"","population":10,"cultureA":0,"cultureB":0,"cultureC":0,"militaryA":0,"militaryB":0})");

    const auto gate = RecordJson::Read<MetaGoHData>(R"({"slots":null,"timeOpen":null})", "goh");
    ASSERT_TRUE(gate.Ok()) << gate.Error().Message;
    EXPECT_TRUE(gate.Value().slots.empty());
    EXPECT_EQ(gate.Value().timeOpen, "");
}

// The key is still written, for a complete document, but its value is always 0. The 55 in the text
// must therefore vanish instead of returning on the next save.
TEST(RecordJson, TheAlwaysZeroCardsKeyIsNotRead) {
    const auto demon = RecordJson::Read<DemonData>(R"({"metaDemonId":2,"cards":55})", "gameDataA").Value();
    EXPECT_EQ(RecordJson::Write(demon), R"({"metaDemonId":2,"level":0,"cards":0,"summonCount":0,"usedTechsIds":[]})");
}

TEST(RecordJson, FloatsAreWrittenInTheirShortestFormAndNumbersWiden) {
    // 0.1f widened to double would print as 0.10000000149011612.
    MetaTechEffectData effect;
    effect.baseEffectValue = 0.1f;
    EXPECT_EQ(RecordJson::ToJson(effect)["baseEffectValue"].dump(), "0.1");
    // A whole number keeps its ".0" when written, so the value is still a floating-point number in
    // the text.
    effect.baseEffectValue = 3;
    EXPECT_EQ(RecordJson::ToJson(effect)["baseEffectValue"].dump(), "3.0");
    // Integers are accepted where a float or double is expected.
    const auto read = RecordJson::Read<MetaTechEffectData>(R"({"baseEffectValue":2})", "techs").Value();
    EXPECT_EQ(read.baseEffectValue, 2.0f);
}

// One unreadable document with the error it must give. `name` becomes part of the test's name, and
// `read` fixes both the record type and the document name that the message starts with.
struct ErrorCase {
    const char* name;
    std::function<RecordResult<bool>(std::string_view)> read;
    std::string text;
    RecordErrorKind kind;
    std::string message;
};

// Reduces any record type to a result of bool, so that all cases share one function signature. The
// value true only means that reading succeeded; the tests look at the error.
template <class T>
RecordResult<bool> ReadAs(std::string_view text, std::string_view document) {
    auto result = RecordJson::Read<T>(text, document);
    if (!result) return result.Error();
    return true;
}

class RecordReadErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RecordReadErrors, NameTheDocumentAndJsonPath) {
    const auto result = GetParam().read(GetParam().text);
    // This has to stop the test on success, because there is no error to look at in that case.
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Kind, GetParam().kind);
    EXPECT_EQ(result.Error().Message, GetParam().message);
}

// Paths count from 0 and lead to the exact value: in GateDate three empty gates read without
// trouble and the fourth is reported as /goh/3/timeOpen. A fault in the document itself has the
// path "/". The range cases sit just past a limit, such as 2147483648, one more than the largest
// int, or well past it, such as 1e39 for a float. LongValueIsCut keeps the first 60 characters of
// the value, opening quote included, so a large wrong value can't flood the log.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReadErrors,
    testing::Values(
        ErrorCase{"GateDate", [](auto t) { return ReadAs<GohPool>(t, "goh"); },
                  R"({"goh":[{},{},{},{"timeOpen":"2024x"}]})", RecordErrorKind::InvalidDate,
                  R"(goh: /goh/3/timeOpen: "2024x" is not a yyyyMMddHHmm date)"},
        ErrorCase{"WaveDate", [](auto t) { return ReadAs<GohPool>(t, "goh"); },
                  R"({"goh":[{"waves":[{"timeStart":"202613010000"}]}]})", RecordErrorKind::InvalidDate,
                  R"(goh: /goh/0/waves/0/timeStart: "202613010000" is not a yyyyMMddHHmm date)"},
        ErrorCase{"ChallengeStartDate", [](auto t) { return ReadAs<PlayerDemonsData>(t, "gameDataA"); },
                  R"({"activeChallengeManagerData":{"challenges":[{"StartDate":"20260101"}]}})",
                  RecordErrorKind::InvalidDate,
                  R"(gameDataA: /activeChallengeManagerData/challenges/0/StartDate: "20260101" is not a yyyyMMddHHmm date)"},
        ErrorCase{"DailyChestDate", [](auto t) { return ReadAs<PlayerDemonsData>(t, "gameDataA"); },
                  R"({"dailyChestData":{"lastTimeOpened":"yesterday"}})", RecordErrorKind::InvalidDate,
                  R"(gameDataA: /dailyChestData/lastTimeOpened: "yesterday" is not a yyyyMMddHHmm date)"},
        ErrorCase{"StringForInt", [](auto t) { return ReadAs<DemonPool>(t, "demons"); },
                  R"({"demons":[{"id":"1"}]})", RecordErrorKind::WrongType, R"(demons: /demons/0/id: "1" is not an int)"},
        ErrorCase{"FractionForInt", [](auto t) { return ReadAs<DemonPool>(t, "demons"); },
                  R"({"demons":[{"destructionA":[1,2.5]}]})", RecordErrorKind::WrongType,
                  R"(demons: /demons/0/destructionA/1: 2.5 is not an int)"},
        ErrorCase{"NullForInt", [](auto t) { return ReadAs<ZonePool>(t, "zones"); },
                  R"({"zones":[{"population":null}]})", RecordErrorKind::WrongType,
                  R"(zones: /zones/0/population: null is not an int)"},
        ErrorCase{"IntOverflow", [](auto t) { return ReadAs<ZonePool>(t, "zones"); },
                  R"({"zones":[{"population":2147483648}]})", RecordErrorKind::OutOfRange,
                  R"(zones: /zones/0/population: 2147483648 is not a 32-bit int)"},
        ErrorCase{"NegativeSouls", [](auto t) { return ReadAs<PlayerDemonsData>(t, "gameDataA"); },
                  R"({"playerStats":{"soulsCollected":-1}})", RecordErrorKind::OutOfRange,
                  R"(gameDataA: /playerStats/soulsCollected: -1 is not an unsigned 64-bit int)"},
        ErrorCase{"ObjectForArray", [](auto t) { return ReadAs<TechPool>(t, "techs"); },
                  R"({"techs":{"techID":1}})", RecordErrorKind::WrongType,
                  R"(techs: /techs: {"techID":1} is not an array)"},
        ErrorCase{"NumberForBool", [](auto t) { return ReadAs<TechPool>(t, "techs"); },
                  R"({"techs":[{"ownedBySource":1}]})", RecordErrorKind::WrongType,
                  R"(techs: /techs/0/ownedBySource: 1 is not a bool)"},
        ErrorCase{"NumberForString", [](auto t) { return ReadAs<LocalizationData>(t, "localization_3"); },
                  R"({"items":[{"key":"a","eng":"A","esp":7}]})", RecordErrorKind::WrongType,
                  R"(localization_3: /items/0/esp: 7 is not a string)"},
        ErrorCase{"FloatOverflow", [](auto t) { return ReadAs<TechPool>(t, "techs"); },
                  R"({"techs":[{"techEffects":[{"baseEffectValue":1e39}]}]})", RecordErrorKind::OutOfRange,
                  R"(techs: /techs/0/techEffects/0/baseEffectValue: 1e+39 is not a 32-bit float)"},
        ErrorCase{"ArrayForRecord", [](auto t) { return ReadAs<GlobalConfig>(t, "globalConfig"); },
                  R"({"demonLevelCosts":[]})", RecordErrorKind::WrongType,
                  R"(globalConfig: /demonLevelCosts: [] is not an object)"},
        ErrorCase{"TopLevelArray", [](auto t) { return ReadAs<GohPool>(t, "goh"); }, R"([{"id":1}])",
                  RecordErrorKind::WrongType, R"(goh: /: [{"id":1}] is not an object)"},
        ErrorCase{"LongValueIsCut", [](auto t) { return ReadAs<ZonePool>(t, "zones"); },
                  R"({"zones":[{"population":"0123456789012345678901234567890123456789012345678901234567890123456789"}]})",
                  RecordErrorKind::WrongType,
                  R"(zones: /zones/0/population: "01234567890123456789012345678901234567890123456789012345678... is not an int)"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(RecordJson, TextThatIsNotJsonNamesTheDocument) {
    const auto result = RecordJson::Read<GohPool>(R"({"goh":[)", "goh");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().Kind, RecordErrorKind::InvalidJson);
    // rfind with position 0 tests for a prefix. The text after it comes from the JSON parser and
    // is left open, so a different wording there does not break the test.
    EXPECT_EQ(result.Error().Message.rfind("goh: not valid JSON: ", 0), 0u) << result.Error().Message;
}

TEST(RecordJson, WritingAStringThatIsNotUtf8DoesNotThrow) {
    // The literal is split because a hex escape takes every hex digit that follows, and "\xff1"
    // would be read as one escape. The byte FF can't occur in UTF-8, and the writer puts the
    // replacement character U+FFFD, bytes EF BF BD, in its place.
    ZoneData zone{"z\xff" "1", 3};
    EXPECT_EQ(RecordJson::Write(zone), "{\"metaZoneId\":\"z\xEF\xBF\xBD" "1\",\"deaths\":3}");
}

// The other dates in this record make the whole read fail when they are malformed, as
// DailyChestDate shows. This one is passed on as it stands, so a damaged save date does not cost
// the player the rest of the save.
TEST(RecordJson, AnUnreadableLastSaveDateIsKeptForTheClockToFallBack) {
    const auto saved = RecordJson::Read<PlayerDemonsData>(R"({"lastSaveDate":"garbage"})", "gameDataA");
    ASSERT_TRUE(saved.Ok()) << saved.Error().Message;
    EXPECT_EQ(saved.Value().lastSaveDate, "garbage");
}

}  // namespace
}  // namespace InGameData
