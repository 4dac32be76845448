/*
 * Checks that a map of JSON documents becomes one MetaData, and that writing it out gives
 * documents that read back the same. Each test starts from its own copy of a small valid set, so
 * it can replace or remove a document without affecting the others. The set is read as it is, with
 * one document broken at a time, and again after a write. A failed read has to name the document
 * at fault.
 */
#include "data/records/TitleDataLayout.h"

#include <gtest/gtest.h>

#include "data/records/RecordJson.h"

namespace InGameData {
namespace {

// The records hold just a field or two; reading fills in the rest with defaults.
TitleDataLayout::TitleData MinimalTitleData() {
    TitleDataLayout::TitleData data{
        {"globalConfig", R"({"GoHCorruptionLimit":300})"},
        {"demons", R"({"demons":[{"id":1},{"id":2}]})"},
        {"goh", R"({"goh":[{"id":1,"timeOpen":"202601010000"}]})"},
        {"zones", R"({"zones":[{"id":"z1"}]})"},
        {"techs", R"({"techs":[{"techID":1}]})"},
        {"challenges", R"({"challengesMetaData":[{"challengeId":1}]})"},
    };
    for (int i = 1; i <= 5; ++i) {
        // The first localization document has no number: the keys are localization, then
        // localization_2 to localization_5.
        const std::string key = i == 1 ? "localization" : "localization_" + std::to_string(i);
        // For i = 2 the items are k2 and shared, with "2" as the English text of shared. That
        // number lets the order test tell which document a shared entry came from.
        data[key] = R"({"items":[{"key":"k)" + std::to_string(i) + R"(","eng":"E","esp":"S"},{"key":"shared","eng":")" +
                    std::to_string(i) + R"(","esp":"x"}]})";
    }
    return data;
}

TEST(TitleDataLayout, AssemblesTheDocumentsIntoMetaData) {
    const auto meta = TitleDataLayout::ReadMetaData(MinimalTitleData());
    ASSERT_TRUE(meta.Ok()) << meta.Error().Message;
    EXPECT_EQ(meta.Value().globalConfig.GoHCorruptionLimit, 300);
    EXPECT_EQ(meta.Value().demons.size(), 2u);
    EXPECT_EQ(meta.Value().goh.at(0).timeOpen, "202601010000");
    EXPECT_EQ(meta.Value().zones.at(0).id, "z1");
    EXPECT_EQ(meta.Value().techs.at(0).techID, 1);
    EXPECT_EQ(meta.Value().challenges.challengesMetaData.at(0).challengeId, 1);
    // None of the documents supplies a starting date, so it keeps its minimum value after the
    // read.
    EXPECT_EQ(meta.Value().startingDate, Utility::DateTime::MinValue());
}

TEST(TitleDataLayout, AppendsTheFiveLocalizationDocumentsInKeyOrder) {
    const auto meta = TitleDataLayout::ReadMetaData(MinimalTitleData());
    ASSERT_TRUE(meta.Ok());
    std::vector<std::string> keys;
    // The key shared occurs in all five documents, so its text is added to tell the copies apart.
    // All five must survive: reading appends entries and does not merge equal keys.
    for (const auto& item : meta.Value().localizationData.items) keys.push_back(item.key + (item.key == "shared" ? item.eng : ""));
    EXPECT_EQ(keys, (std::vector<std::string>{"k1", "shared1", "k2", "shared2", "k3", "shared3", "k4", "shared4", "k5",
                                              "shared5"}));
}

TEST(TitleDataLayout, AMissingKeyOrBadDocumentFailsNamingIt) {
    // The expected messages give the document key, then the JSON path and the offending value
    // where there is one. The date case fails because its minutes are 60.
    const struct {
        const char* key;
        const char* value;  // nullptr: remove the key
        RecordErrorKind kind;
        const char* message;
    } cases[] = {
        {"localization_5", nullptr, RecordErrorKind::MissingDocument, "localization_5: missing from the title data"},
        {"challenges", nullptr, RecordErrorKind::MissingDocument, "challenges: missing from the title data"},
        {"goh", R"({"goh":[{"timeClose":"202601010060"}]})", RecordErrorKind::InvalidDate,
         R"(goh: /goh/0/timeClose: "202601010060" is not a yyyyMMddHHmm date)"},
        {"localization_3", "[]", RecordErrorKind::WrongType, "localization_3: /: [] is not an object"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that a removed or broken document doesn't carry over to
        // the next.
        auto data = MinimalTitleData();
        if (c.value) {
            data[c.key] = c.value;
        } else {
            data.erase(c.key);
        }
        const auto meta = TitleDataLayout::ReadMetaData(data);
        ASSERT_FALSE(meta.Ok()) << c.key;
        EXPECT_EQ(meta.Error().Kind, c.kind) << c.key;
        EXPECT_EQ(meta.Error().Message, c.message);
    }
}

TEST(TitleDataLayout, WritesOneDocumentPerKeyThatReadsBack) {
    const auto meta = TitleDataLayout::ReadMetaData(MinimalTitleData()).Value();
    const auto documents = TitleDataLayout::WriteMetaData(meta);
    const TitleDataLayout::TitleData written(documents.begin(), documents.end());
    // The map holds a repeated key only once, so the sizes match only if the written keys are
    // distinct.
    EXPECT_EQ(written.size(), TitleDataLayout::Keys().size());
    const auto back = TitleDataLayout::ReadMetaData(written);
    ASSERT_TRUE(back.Ok()) << back.Error().Message;
    // Comparing the written JSON covers each field it contains without an equality operator on the
    // records. Localization items are compared in their joined order, so this doesn't fix which
    // document each one is written to.
    EXPECT_EQ(RecordJson::Write(back.Value()), RecordJson::Write(meta));
}

}  // namespace
}  // namespace InGameData
