// Content import on a copy of the shipped content: title documents with shifted schedule dates,
// statistic definitions, and content the game could not load refused as a whole.
#include <fstream>
#include <functional>

#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "tests/backend/BackendFixture.h"

namespace Backend::Testing {
namespace {

using nlohmann::json;

// Runs the importer of the running host on a temporary copy of the content directory, then reads
// the outcome back through Admin and Client calls. CopyShippedContent has to come first, because
// the other file helpers and Import use the directory it creates. Tests then change files with
// Edit or WriteFile, import, and compare. The helpers are public because the fault table calls
// them through an ImportTest reference, which protected access would not allow from a test's
// derived class.
class ImportTest : public BackendFixture {
public:
    // A fresh copy of the shipped content to import (and to break).
    void CopyShippedContent() {
        // Replaces the directory of an earlier call, so changes made there do not carry over.
        content = std::make_unique<TestDirectory>();
        // The source path is relative, so the tests have to run from the directory that holds
        // "content".
        std::filesystem::copy("content", content->Path(), std::filesystem::copy_options::recursive);
    }
    // Replaces the whole file and creates missing folders on the way. The stream is a temporary,
    // closed at the end of its statement, so the text is written out before an import reads it.
    void WriteFile(const std::string& relative, const std::string& text) {
        std::filesystem::path path = content->Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Applies one change to an existing, valid JSON file. It uses ordered_json because plain json
    // sorts members by name, and the rewritten file would then differ from the shipped one in more
    // than the intended change.
    void Edit(const std::string& relative, const std::function<void(nlohmann::ordered_json&)>& change) {
        std::ifstream in(content->Path() / relative);
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
        change(document);
        WriteFile(relative, document.dump(1));
    }
    // Without a start the dates are not shifted. The log lines are handed over whether or not the
    // import succeeded, and the caller has to check the status.
    Status Import(std::optional<Utility::DateTime> start, std::vector<std::string>* log = nullptr) {
        std::vector<std::string> lines;
        Status status = host->Services().Importer.Import(ImportOptions{content->Path(), start}, host->Services(), lines);
        if (log) *log = lines;
        return status;
    }
    // A title data value is a string that itself holds JSON, hence the second parse.
    json TitleDocument(const std::string& key) {
        Reply r = Admin("/Admin/GetTitleData", {{"Keys", {key}}});
        return json::parse(r.Data()["Data"][key].get<std::string>());
    }
    // What an import writes, to see that a refused one changed none of it.
    json Snapshot() {
        // Snapshots are compared as a whole with ==, so nothing that differs between two reads of
        // the same state may be added here.
        return {{"title", Admin("/Admin/GetTitleData", json::object()).Data()},
                {"currencies", Admin("/Admin/ListVirtualCurrencyTypes", json::object()).Data()},
                {"statistics", Admin("/Admin/GetPlayerStatisticDefinitions", json::object()).Data()},
                {"catalog", Admin("/Admin/GetCatalogItems", json::object()).Body}};
    }

    std::unique_ptr<TestDirectory> content;
};

TEST_F(ImportTest, TitleDocumentsAreStoredInFileOrderWithScheduleDatesShifted) {
    CopyShippedContent();
    std::vector<std::string> log;
    ASSERT_TRUE(Import(Utility::DateTime(2026, 3, 10, 8, 30), &log)) << "import";
    // The stored text is examined as it is, because parsing it into json would sort the members
    // and lose the stored order.
    Reply raw = Admin("/Admin/GetTitleData", {{"Keys", {"goh"}}});
    std::string text = raw.Data()["Data"]["goh"];
    EXPECT_LT(text.find("\"id\""), text.find("\"timeOpen\"")) << "members keep their file order: " << text.substr(0, 200);
    json goh = json::parse(text)["goh"];
    // The first gate opens at 202601010000 in the shipped file. January and February 2026 make 59
    // days and nine more lead to March 10, so this gate opens exactly at the requested start. The
    // second wave keeps its distance of eight hours from the opening.
    EXPECT_EQ(goh[0]["timeOpen"], "202603100830");  // +68 days 8 h 30 min
    EXPECT_EQ(goh[0]["waves"][1]["timeStart"], "202603101630");
    EXPECT_EQ(goh[0]["name"], "goh_1_name");  // not a date field
    EXPECT_EQ(TitleDocument("globalConfig")["GoHCorruptionLimit"], 300);
    EXPECT_FALSE(log.empty());
}

TEST_F(ImportTest, WithoutAScheduleStartDatesStayAsWritten) {
    CopyShippedContent();
    ASSERT_TRUE(Import(std::nullopt));
    EXPECT_EQ(TitleDocument("goh")["goh"][0]["timeOpen"], "202601010000");
}

TEST_F(ImportTest, StatisticDefinitionsAreCreatedAndReimportIsHarmless) {
    CopyShippedContent();
    ASSERT_TRUE(Import(std::nullopt));
    Player p = LoginDevice("dev-a");
    // This score, entered between the two imports, is what would be lost from the board if the
    // second import recreated the statistic or began a new version of it.
    ASSERT_TRUE(Call("/Client/UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "score"}, {"Value", 9}}}}}, p.Ticket).Ok());
    ASSERT_TRUE(Import(std::nullopt)) << "a second import over the same database";
    Reply defs = Admin("/Admin/GetPlayerStatisticDefinitions", json::object());
    // Still two definitions after two imports: existing ones are recognised by the second run, not
    // added again.
    ASSERT_EQ(defs.Data()["Statistics"].size(), 2u);
    EXPECT_EQ(defs.Data()["Statistics"][0]["StatisticName"], "score");
    EXPECT_EQ(defs.Data()["Statistics"][0]["VersionChangeInterval"], "Week");
    EXPECT_EQ(defs.Data()["Statistics"][0]["AggregationMethod"], "Last");
    Reply board = Call("/Client/GetLeaderboard", {{"StatisticName", "score"}, {"StartPosition", 0}}, p.Ticket);
    EXPECT_EQ(board.Data()["Leaderboard"][0]["StatValue"], 9) << "re-import keeps the current version";
}

// Every fault the game (or the server's rules) would meet later is refused at import, with the
// file and the field, and a refused import writes nothing: not the title data it read before
// the fault, not the currencies and catalog it would have written first.
TEST_F(ImportTest, ContentTheGameCannotLoadIsRefusedAndNothingIsWritten) {
    using Change = std::function<void(ImportTest&)>;
    // Builds a change that runs later, on whichever copy is current by then. The function is
    // captured by value because the parameter is gone when the change runs; the file name may stay
    // a pointer because callers pass string literals.
    auto edit = [](const char* file, std::function<void(nlohmann::ordered_json&)> change) -> Change {
        return [file, change](ImportTest& t) { t.Edit(file, change); };
    };
    // Replaces the file outright, which also allows text that is not JSON.
    auto write = [](const char* file, const char* text) -> Change {
        return [file, text](ImportTest& t) { t.WriteFile(file, text); };
    };
    struct Case {
        const char* what;
        Change change;
        std::vector<std::string> mentions;
    };
    // Each row makes one change, and the error must contain all of its mentions. The bad dates
    // have the right length but name January 32 or month 13, so a check of the length alone would
    // miss them. The store with the misspelt "Stor" keeps its correct "Store" too, which leaves
    // the unknown member as the only reason to refuse it.
    const Case cases[] = {
        {"broken JSON", write("title/demons.json", "{\"a\": "), {"demons.json"}},
        {"bad manifest epoch", write("manifest.json", R"({"epoch": "2026", "dateFields": []})"), {"manifest.json"}},
        {"bad statistic interval", write("economy/statistics.json",
                                         R"({"Statistics": [{"StatisticName": "s", "VersionChangeInterval": "Fortnight"}]})"),
         {"VersionChangeInterval"}},
        {"bad title key", write("title/!secret.json", "{}"), {"!secret.json"}},
        {"a date that is no date", edit("title/goh.json", [](auto& d) { d["goh"][0]["timeOpen"] = "202601320000"; }),
         {"goh", "/goh/0/timeOpen"}},
        {"a number written as text", edit("title/goh.json", [](auto& d) { d["goh"][0]["heatCap"] = "1000"; }),
         {"goh", "/goh/0/heatCap"}},
        {"a missing document", [](ImportTest& t) { std::filesystem::remove(t.content->Path() / "title" / "zones.json"); },
         {"zones"}},
        {"a gate closing before it opens",
         edit("title/goh.json", [](auto& d) { d["goh"][1]["timeClose"] = "202601010000"; }), {"goh.json", "/goh/1"}},
        {"a gate attacking a zone that does not exist",
         edit("title/goh.json", [](auto& d) { d["goh"][0]["zones"][0] = "atlantis"; }), {"goh.json", "atlantis"}},
        {"a store entry the catalog lacks",
         edit("economy/stores/MainStore.json", [](auto& d) { d["Store"][0]["ItemId"] = "no_such_item"; }),
         {"MainStore.json", "no_such_item", "nothing was imported"}},
        {"a gate reward the catalog lacks",
         edit("title/goh.json", [](auto& d) { d["goh"][0]["rewards"][0] = "gohreward_9_9"; }),
         {"gate 1", "gohreward_9_9", "catalog.json"}},
        {"a misspelt field of a catalog item",
         edit("economy/catalog.json", [](auto& d) { d["Catalog"][0]["VirtualCurencyPrices"] = {{"GO", 1}}; }),
         {"catalog.json", "Catalog[0].VirtualCurencyPrices", "not a known field"}},
        {"a misspelt member of a store document",
         edit("economy/stores/MainStore.json", [](auto& d) { d["Stor"] = d["Store"]; }), {"MainStore.json", "Stor"}},
        {"a store price in a currency that does not exist",
         edit("economy/stores/MainStore.json", [](auto& d) { d["Store"][0]["VirtualCurrencyPrices"] = {{"ZZ", 1}}; }),
         {"MainStore.json", "Store[0].VirtualCurrencyPrices", "ZZ"}},
        {"a store date that is no date",
         edit("economy/stores/MainStore.json",
              [](auto& d) {
                  // Puts month 13 into the entries that have filter dates and leaves the others
                  // alone.
                  for (auto& entry : d["Store"])
                      if (entry["CustomData"].contains("filter_dates")) entry["CustomData"]["filter_dates"][0] = "202613010000";
              }),
         {"MainStore.json", "filter_dates[0]", "202613010000"}},
        {"a gate reward that does not name its gate",
         edit("economy/catalog.json",
              [](auto& d) {
                  // The first gate hands out this reward, but the item now names only gate 2.
                  // CustomData is written here as JSON text inside a string, whereas in the store
                  // entries above it is an object.
                  for (auto& item : d["Catalog"])
                      if (item["ItemId"] == "gohreward_0_0") item["CustomData"] = R"({"gates":[2],"tier":0})";
              }),
         {"gate 1", "gohreward_0_0", "CustomData"}},
    };
    CopyShippedContent();
    // Importing the unchanged content first shows that it is accepted, so each later refusal is
    // due to the row's own change. It also gives the snapshot real data to protect.
    ASSERT_TRUE(Import(std::nullopt)) << "the shipped content";
    const json before = Snapshot();
    for (const Case& c : cases) {
        // Starts each row from a fresh copy, so that faults do not pile up and hide one another.
        CopyShippedContent();
        c.change(*this);
        // The baseline was imported without a start, and this run shifts the dates. Title
        // documents written before the fault was found would therefore differ from the snapshot
        // even where the row did not touch them.
        Status status = Import(Utility::DateTime(2026, 2, 1));
        // Has to be ASSERT, since the lines below read the error, which belongs to a failed
        // status.
        ASSERT_FALSE(status) << c.what;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(status.Error().Message.find(mention), std::string::npos) << c.what << ": " << status.Error().Message;
        EXPECT_EQ(Snapshot(), before) << c.what << ": a refused import changes nothing";
    }
    std::vector<std::string> ignored;
    // A directory that does not exist gives a failed status too. The importer is called directly
    // because the helper can only pass the path of the current copy.
    EXPECT_FALSE(host->Services().Importer.Import(ImportOptions{"/nonexistent/content", std::nullopt}, host->Services(), ignored));
}

}  // namespace
}  // namespace Backend::Testing
