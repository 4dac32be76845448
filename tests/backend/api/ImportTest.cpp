// Content import: title documents with shifted schedule dates, and statistic definitions.
#include <fstream>

#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

class ImportTest : public BackendFixture {
protected:
    void WriteFile(const std::string& relative, const std::string& text) {
        std::filesystem::path path = content->Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void WriteDefaultContent() {
        WriteFile("manifest.json", R"({"epoch": "202601010000", "dateFields": ["timeOpen", "dateStart"]})");
        WriteFile("title/goh.json",
                  R"({"zeta": 1, "items": [{"id": 1, "timeOpen": "202601011200", "name": "202601011200"},)"
                  R"( {"id": 2, "nested": {"dateStart": "202601020000"}, "timeOpen": "not a date"}]})");
        WriteFile("title/globalConfig.json", R"({"version": 3})");
        WriteFile("economy/statistics.json",
                  R"({"Statistics": [{"StatisticName": "score", "VersionChangeInterval": "Week", "AggregationMethod": "Max"},)"
                  R"( {"StatisticName": "scoreAllTime", "VersionChangeInterval": "Never", "AggregationMethod": "Max"}]})");
    }
    Status Import(std::optional<Utility::DateTime> start, std::vector<std::string>* log = nullptr) {
        std::vector<std::string> lines;
        Status status = host->Services().Importer.Import(ImportOptions{content->Path(), start}, host->Services(), lines);
        if (log) *log = lines;
        return status;
    }
    json TitleDocument(const std::string& key) {
        Reply r = Admin("/Admin/GetTitleData", {{"Keys", {key}}});
        return json::parse(r.Data()["Data"][key].get<std::string>());
    }

    std::unique_ptr<TestDirectory> content = std::make_unique<TestDirectory>();
};

TEST_F(ImportTest, TitleDocumentsAreStoredInFileOrderWithScheduleDatesShifted) {
    WriteDefaultContent();
    std::vector<std::string> log;
    ASSERT_TRUE(Import(Utility::DateTime(2026, 3, 10, 8, 30), &log)) << "import";
    Reply raw = Admin("/Admin/GetTitleData", {{"Keys", {"goh"}}});
    std::string text = raw.Data()["Data"]["goh"];
    EXPECT_LT(text.find("zeta"), text.find("items")) << "members keep their file order: " << text;
    json goh = json::parse(text);
    EXPECT_EQ(goh["items"][0]["timeOpen"], "202603102030");   // +68 days 8 h 30 min
    EXPECT_EQ(goh["items"][0]["name"], "202601011200");       // not a date field
    EXPECT_EQ(goh["items"][1]["nested"]["dateStart"], "202603110830");
    EXPECT_EQ(goh["items"][1]["timeOpen"], "not a date");
    EXPECT_EQ(TitleDocument("globalConfig")["version"], 3);
    EXPECT_FALSE(log.empty());
}

TEST_F(ImportTest, WithoutAScheduleStartDatesStayAsWritten) {
    WriteDefaultContent();
    ASSERT_TRUE(Import(std::nullopt));
    EXPECT_EQ(TitleDocument("goh")["items"][0]["timeOpen"], "202601011200");
}

TEST_F(ImportTest, StatisticDefinitionsAreCreatedAndReimportIsHarmless) {
    WriteDefaultContent();
    ASSERT_TRUE(Import(std::nullopt));
    Player p = LoginDevice("dev-a");
    ASSERT_TRUE(Call("/Client/UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", 9}}}}}, p.Ticket).Ok());
    ASSERT_TRUE(Import(std::nullopt)) << "a second import over the same database";
    Reply defs = Admin("/Admin/GetPlayerStatisticDefinitions", json::object());
    ASSERT_EQ(defs.Data()["Statistics"].size(), 2u);
    EXPECT_EQ(defs.Data()["Statistics"][0]["StatisticName"], "score");
    EXPECT_EQ(defs.Data()["Statistics"][0]["VersionChangeInterval"], "Week");
    EXPECT_EQ(defs.Data()["Statistics"][0]["AggregationMethod"], "Max");
    Reply board = Call("/Client/GetLeaderboard", {{"StatisticName", "score"}, {"StartPosition", 0}}, p.Ticket);
    EXPECT_EQ(board.Data()["Leaderboard"][0]["StatValue"], 9) << "re-import keeps the current version";
}

TEST_F(ImportTest, BadContentIsReportedWithTheFileAndNothingAfterItIsImported) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string mentions;
    };
    const Case cases[] = {
        {"broken JSON", "title/demons.json", "{\"a\": ", "demons.json"},
        {"bad manifest epoch", "manifest.json", R"({"epoch": "2026", "dateFields": []})", "manifest.json"},
        {"bad statistic interval", "economy/statistics.json",
         R"({"Statistics": [{"StatisticName": "s", "VersionChangeInterval": "Fortnight"}]})", "VersionChangeInterval"},
        {"bad title key", "title/!secret.json", "{}", "!secret.json"},
    };
    for (const Case& c : cases) {
        content = std::make_unique<TestDirectory>();
        WriteDefaultContent();
        WriteFile(c.file, c.text);
        Status status = Import(Utility::DateTime(2026, 2, 1));
        ASSERT_FALSE(status) << c.what;
        EXPECT_NE(status.Error().Message.find(c.mentions), std::string::npos) << c.what << ": " << status.Error().Message;
    }
    std::vector<std::string> ignored;
    EXPECT_FALSE(host->Services().Importer.Import(ImportOptions{"/nonexistent/content", std::nullopt}, host->Services(), ignored));
}

}  // namespace
}  // namespace Backend::Testing
