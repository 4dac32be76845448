// umbrak-sim end to end: the real program on small files, its exit codes, its messages and its
// outputs.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/apps/SimTestSupport.h"

namespace {

using SimTest::Date;
using SimTest::ReadText;
using SimTest::RunSim;
using SimTest::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

// The files of one run: a small title, a new player, an actions file; each case may spoil one.
struct Files {
    // Held by reference, so the TempDir must outlive this struct. The tests here declare the
    // TempDir first, which makes it the last of the two to be destroyed.
    const TempDir& dir;
    std::string title;
    std::string player = "-";
    // An empty path makes Args leave out --actions altogether, and the program then runs without
    // an actions file.
    std::string actions;
    std::string out;
    std::string summary;
    // Date(n) is n minutes after 10:00 on 1 January 2026, written yyyyMMddHHmm, so Date(0) is
    // "202601011000". The default summon carries the same minute, because an action dated before
    // --now is rejected as bad input.
    std::string now = Date(0);

    // The title and the actions are written to disk at once, while out and summary are just paths
    // that stay absent until a run or a test creates them. A test may write to the same names
    // again to replace the content, or point a field at another path.
    explicit Files(const TempDir& d) : dir(d) {
        title = dir.Write("title.json", SimTest::TitleFileText(SimTest::TinyTitle()));
        // The raw string is closed and opened again around Date(0), which puts "202601011000"
        // between the quotes of the "at" value.
        actions = dir.Write("actions.json", R"([{"at": ")" + Date(0) + R"(", "summon": {"goh": 1, "slot": 0, "demon": 1}}])");
        out = dir.File("out.json");
        summary = dir.File("summary.json");
    }
    // The list is built from the fields as they are at the time of the call, so a test must change
    // its paths, player or date before calling Args. The extra options go at the end, after the
    // fixed ones.
    std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"replay", "--title-data", title, "--player", player, "--now", now,
                                      "--out", out, "--summary", summary};
        if (!actions.empty()) {
            args.push_back("--actions");
            args.push_back(actions);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
};

// Live turns last one minute unless --turn-seconds says otherwise, so running from Date(0) to
// Date(30) gives the 30 live turns that both the printed text and the summary must show.
TEST(SimCli, GoodReplayWritesTheSaveAndTheSummary) {
    TempDir dir;
    Files files(dir);
    const auto run = RunSim(files.Args({"--until", Date(30)}), dir);
    // ASSERT rather than EXPECT: after a failed run there may be no files to parse, and the parse
    // errors would hide the program's own message, which is printed here.
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("Replay"));
    EXPECT_THAT(run.Out, HasSubstr("30 live"));

    const auto saved = nlohmann::json::parse(ReadText(files.out));
    ASSERT_TRUE(saved.contains("gameDataA"));
    ASSERT_TRUE(saved.contains("gohData_0"));
    // The save is JSON within JSON: gameDataA holds its document as text, not as a nested object.
    // PlayerFromFile below reads the same file back into the game's own structure, so both the raw
    // form and the meaning are checked.
    EXPECT_TRUE(saved["gameDataA"].is_string());
    const auto player = SimTest::PlayerFromFile(files.out);
    EXPECT_EQ(player.lastSaveDate, Date(30));
    // Both gates of the title are saved, though the summon touched just the first. The size is
    // asserted because the next line indexes into the list.
    ASSERT_EQ(player.goh.size(), 2u);
    EXPECT_EQ(player.goh[0].slots[0].currentDemon, 1);

    const auto summary = nlohmann::json::parse(ReadText(files.summary));
    EXPECT_EQ(summary["turns"]["live"], 30);
    EXPECT_EQ(summary["actions"]["performed"], 1);
    EXPECT_EQ(summary["gates"][0]["slots"][0]["demon"], 1);
    // The exact number of kills depends on the title's balance values, so the test asks merely
    // that the demon did something.
    EXPECT_GT(summary["gates"][0]["kills"].get<int>(), 0);
}

// Two runs are chained. The first plays 10:00 to 10:05 and saves; the second starts at 10:10 from
// that save, catches up five turns, then plays live to the collect at 10:12.
TEST(SimCli, TheSavedPlayerIsTheNextReplaysInput) {
    TempDir dir;
    Files files(dir);
    // The tiny title's gate is emptied within minutes. The slow one leaves inhabitants to kill in
    // the second run, which the kill counts below need.
    files.title = dir.Write("title.json", SimTest::TitleFileText(SimTest::SlowTitle()));
    ASSERT_EQ(RunSim(files.Args({"--until", Date(5)}), dir).ExitCode, 0);
    // The same path in and out: the inputs are read before anything is written.
    files.player = files.out;
    // Demon 1 was summoned at 10:00 and serves ten minutes in this title, so by 10:12 it can be
    // collected. An earlier date would turn this into a refusal.
    files.actions = dir.Write("collect.json", R"([{"at": ")" + Date(12) + R"(", "collect": {"goh": 1, "slot": 0}}])");
    files.now = Date(10);
    const auto run = RunSim(files.Args(), dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto summary = nlohmann::json::parse(ReadText(files.summary));
    // The summary writes dates with seconds, the save's own date has none, hence the "00" added to
    // Date(5).
    EXPECT_EQ(summary["lastSaveBefore"], Date(5) + "00");
    EXPECT_EQ(summary["turns"]["fastForward"], 5);
    EXPECT_EQ(summary["actions"]["performed"], 1) << summary["actions"].dump();
    // Kills of this replay only: the first replay's five turns of attacks are in the save.
    const auto& gate = summary["gates"][0];
    EXPECT_GT(gate["killsDuringReplay"].get<int>(), 0);
    EXPECT_LT(gate["killsDuringReplay"].get<int>(), gate["kills"].get<int>());
    // A slot without a demon holds -1, so this shows that the collect reached the save and not
    // just the summary.
    EXPECT_EQ(SimTest::PlayerFromFile(files.out).goh[0].slots[0].currentDemon, -1);
}

// One row of the bad input table. The test starts from a set of files that works, lets spoil break
// one thing, and looks for the expected texts in the error output.
struct BadInputCase {
    const char* name;
    // Runs before the command line is built. It can swap a path or date in Files, or add options
    // to the vector, which ends up behind the regular arguments.
    std::function<void(Files&, std::vector<std::string>&)> spoil;
    std::vector<std::string> expected;  // texts the message must hold (file, path, reason)
};

// Exit code 2 stands for input the program rejects. To add a case, add a row whose single fault
// leaves the rest of the input valid; otherwise another check may answer first and the expected
// texts will not match.
TEST(SimCli, BadInputExitsWithTwoNamingTheFileAndPathAndWritesNothing) {
    // Returns a spoil function that replaces actions.json with the given text. The text is
    // captured by value because the returned function is called later, when the parameter no
    // longer exists.
    const auto withActions = [](const std::string& actions) {
        return [actions](Files& f, std::vector<std::string>&) { f.actions = f.dir.Write("actions.json", actions); };
    };
    // The fragment "at": "202601011000", ready to be joined into an entry. It is a valid date
    // equal to --now, so entries built with it fail for their other content and not for their
    // time.
    const std::string at = "\"at\": \"" + Date(0) + "\"";
    const std::vector<BadInputCase> cases{
        {"title not JSON", [](Files& f, auto&) { f.title = f.dir.Write("title.json", "{ not json"); },
         {"title.json", "not valid JSON"}},
        {"title key missing",
         [](Files& f, auto&) {
             // Takes the good title and removes a single key, so that the missing "zones" is the
             // one thing wrong with it.
             auto text = nlohmann::json::parse(ReadText(f.title));
             text.erase("zones");
             f.title = f.dir.Write("title.json", text.dump());
         },
         {"title.json", "zones"}},
        {"title value of the wrong kind",
         [](Files& f, auto&) {
             auto text = nlohmann::json::parse(ReadText(f.title));
             // The gates are a list, and a number in their place is still valid JSON. The message
             // must therefore come from the reading of the values and point to /goh.
             text["goh"] = 5;
             f.title = f.dir.Write("title.json", text.dump());
         },
         {"title.json", "/goh"}},
        {"title document with a bad date",
         [](Files& f, auto&) {
             auto meta = SimTest::TinyTitle();
             // The value keeps its type, a string, so it passes a mere type check and fails on its
             // content as a date. Paths count from zero: /goh/1 is the second gate.
             meta.goh[1].timeOpen = "2026x";
             f.title = f.dir.Write("title.json", SimTest::TitleFileText(meta));
         },
         {"title.json", "/goh/1/timeOpen", "2026x"}},
        {"title folder document with a wrong type",
         [](Files& f, auto&) {
             SimTest::WriteTitleFolder(f.dir, "title", SimTest::TinyTitle());
             // Overwrites one document of a good title folder. With a folder as the title, the
             // message has to name the document inside it, title/demons.json, and not just the
             // folder.
             f.dir.Write("title/demons.json", R"({"demons": [{"id": "one"}]})");
             f.title = f.dir.File("title");
         },
         {"title/demons.json", "/demons/0/id"}},
        {"title folder without a document",
         [](Files& f, auto&) {
             SimTest::WriteTitleFolder(f.dir, "title", SimTest::TinyTitle());
             // The folder is written whole first and then loses one document, so techs.json is the
             // single thing missing.
             std::filesystem::remove(f.dir.File("title/techs.json"));
             f.title = f.dir.File("title");
         },
         {"title/techs.json", "missing"}},
        {"title file absent", [](Files& f, auto&) { f.title = f.dir.File("nowhere.json"); }, {"nowhere.json"}},
        {"player not JSON", [](Files& f, auto&) { f.player = f.dir.Write("player.json", "[1,"); },
         {"player.json", "not valid JSON"}},
        {"player value of the wrong kind",
         [](Files& f, auto&) { f.player = f.dir.Write("player.json", R"({"gameDataA": 5, "gohData_0": "{}"})"); },
         {"player.json", "/gameDataA"}},
        {"player record value not a string",
         [](Files& f, auto&) { f.player = f.dir.Write("player.json", R"({"gameDataA": {"Value": 5}, "gohData_0": "{}"})"); },
         {"player.json", "/gameDataA/Value"}},
        {"player record with a wrong field",
         [](Files& f, auto&) {
             // The record's Value is itself JSON held as text, which is why its quotes are
             // escaped. The message needs both levels: the outer key gameDataA and the path within
             // its text, /playerStats/playerLevel.
             f.player = f.dir.Write("player.json",
                                    R"({"gameDataA": {"Value": "{\"playerStats\":{\"playerLevel\":\"high\"}}"}, "gohData_0": "{}"})");
         },
         {"player.json", "gameDataA", "/playerStats/playerLevel"}},
        {"player save with a bad last-save date",
         [](Files& f, auto&) {
             InGameData::PlayerGameData player;
             // A default player with one field spoiled. The fault lies inside the text of
             // gameDataA, so the expected message gives the file, then the key, then the path in
             // that document.
             player.lastSaveDate = "yesterday";
             f.player = f.dir.Write("player.json", SimTest::PlayerFileText(player));
         },
         {"player.json: gameDataA: /lastSaveDate", "yesterday"}},
        {"player save with a bad last-turn date",
         [](Files& f, auto&) {
             InGameData::PlayerGameData player;
             player.lastSaveDate = Date(0);
             // The same text is right for one field and wrong for the other: lastSaveDate takes
             // the twelve digits of Date(0), while lastTurnDate needs fourteen, with the seconds.
             // That is why the message must quote the longer form.
             player.lastTurnDate = Date(0);
             f.player = f.dir.Write("player.json", SimTest::PlayerFileText(player));
         },
         {"player.json: gameDataA: /lastTurnDate", "yyyyMMddHHmmss"}},
        {"--now not a date", [](Files& f, auto&) { f.now = "2026-01-01"; }, {"--now", "2026-01-01"}},
        {"--now with a second out of range", [](Files& f, auto&) { f.now = Date(0) + "60"; }, {"--now"}},
        {"--until before --now", [](Files&, auto& args) { args.insert(args.end(), {"--until", Date(-1)}); }, {"--until"}},
        {"--turn-seconds zero", [](Files&, auto& args) { args.insert(args.end(), {"--turn-seconds", "0"}); },
         {"--turn-seconds"}},
        {"replay longer than the clock keeps exact", [](Files&, auto& args) { args.insert(args.end(), {"--until", "202612010000"}); },
         {"--until", "180 days"}},
        {"actions not an array", withActions(R"({"at": "202601011000"})"), {"actions.json", "array"}},
        {"action unknown", withActions("[{" + at + R"(, "dance": {}}])"), {"actions.json", "/0/dance", "unknown action"}},
        {"two actions in one entry", withActions("[{" + at + R"(, "save": {}, "levelup": {"demon": 1}}])"),
         {"actions.json", "/0/"}},
        {"action without a date", withActions(R"([{"save": {}}])"), {"actions.json", "/0", "at"}},
        {"action date malformed", withActions(R"([{"at": "tomorrow", "save": {}}])"), {"actions.json", "/0/at", "tomorrow"}},
        {"action before --now", withActions(R"([{"at": ")" + Date(-5) + R"(", "save": {}}])"), {"actions.json", "/0/at", "--now"}},
        {"actions out of time order",
         withActions(R"([{"at": ")" + Date(5) + R"(", "save": {}}, {"at": ")" + Date(4) + R"(", "save": {}}])"),
         {"actions.json", "/1/at", "time order"}},
        {"unknown gate", withActions("[{" + at + R"(, "summon": {"goh": 9, "slot": 0, "demon": 1}}])"),
         {"actions.json", "/0/summon/goh", "9"}},
        {"slot out of range", withActions("[{" + at + R"(, "collect": {"goh": 1, "slot": 3}}])"),
         {"actions.json", "/0/collect/slot", "3"}},
        {"unknown demon", withActions("[{" + at + R"(, "levelup": {"demon": 77}}])"), {"actions.json", "/0/levelup/demon", "77"}},
        {"unknown tech", withActions("[{" + at + R"(, "tech": {"demon": 1, "tech": 999}}])"),
         {"actions.json", "/0/tech/tech", "999"}},
        {"tech outside the demon's tree", withActions("[{" + at + R"(, "tech": {"demon": 3, "tech": 101}}])"),
         {"actions.json", "/0/tech/tech", "tree"}},
        {"id missing", withActions("[{" + at + R"(, "summon": {"goh": 1, "slot": 0}}])"), {"actions.json", "/0/summon", "demon"}},
        {"id of the wrong type", withActions("[{" + at + R"(, "claimReward": {"goh": "1"}}])"),
         {"actions.json", "/0/claimReward/goh"}},
        {"unknown id field", withActions("[{" + at + R"(, "claimReward": {"goh": 1, "gate": 1}}])"),
         {"actions.json", "/0/claimReward/gate"}},
        {"actions file absent", [](Files& f, auto&) { f.actions = f.dir.File("missing-actions.json"); }, {"missing-actions.json"}},
        {"a screen step of the game's script", withActions(R"([{"tap": {"name": "ButtonStore"}}])"),
         {"actions.json: /0/tap: tap is a screen step; umbrak-sim has no screens"}},
        {"an action that needs the backend", withActions("[{" + at + R"(, "buy": {"item": "chest"}}])"),
         {"actions.json: /0/buy: buy goes through the game's backend; umbrak-sim replays only summon, collect, "
          "accelerate, tech, levelup, claimReward, save"}},
        {"seconds after dates", withActions("[{" + at + R"(, "save": {}}, {"at": 60, "save": {}}])"),
         {"actions.json: /1/at: seconds, where the entries before use dates (one file times all its entries one way)"}},
        {"seconds past --until",
         [](Files& f, auto& args) {
             // The end at Date(30) lies 30 * 60 = 1800 seconds after --now, so 1801 is the first
             // whole second past it.
             f.actions = f.dir.Write("actions.json", R"([{"at": 1801, "save": {}}])");
             args.insert(args.end(), {"--until", Date(30)});
         },
         {"actions.json: /0/at: after --until (2026-01-01 10:30:00)"}},
        {"seconds negative", withActions(R"([{"at": -1, "save": {}}])"), {"actions.json: /0/at: seconds must not be negative"}},
    };
    for (const auto& c : cases) {
        // The rows share one test, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.name);
        // A new folder for each row: a file spoiled by one case must not reach the next one.
        TempDir dir;
        Files files(dir);
        std::vector<std::string> extra;
        c.spoil(files, extra);
        // An earlier save lies at the output path, so the test can tell an untouched file from one
        // that was emptied or written again.
        dir.Write("out.json", "previous save");
        // Listed after the case has written its own files, so a difference found later comes from
        // the run.
        const auto before = dir.Entries();
        const auto run = RunSim(files.Args(extra), dir);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        for (const auto& text : c.expected) EXPECT_THAT(run.Err, HasSubstr(text));
        EXPECT_EQ(ReadText(files.out), "previous save");
        // Nothing in the setup creates summary.json; if it exists here, the program wrote it in
        // spite of the bad input.
        EXPECT_FALSE(std::filesystem::exists(files.summary));
        EXPECT_EQ(dir.Entries().size(), before.size());
    }
}

// These faults lie in the options themselves and share exit code 2 with bad files. Asking for
// --help is not a mistake and exits with 0.
TEST(SimCli, CommandLineMistakesExitWithTwo) {
    TempDir dir;
    Files files(dir);
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
        {"no command", {}},
        {"unknown command", {"simulate"}},
        {"required option missing", {"replay", "--title-data", files.title, "--player", "-", "--now", Date(0)}},
        {"unknown option", files.Args({"--speed", "2"})},
        {"turn length not a number", files.Args({"--turn-seconds", "fast"})},
    };
    // One folder serves all rows, since no run here may write anything. If one did leave an
    // out.json, the rows after it would fail as well.
    for (const auto& [name, args] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RunSim(args, dir).ExitCode, 2);
        EXPECT_FALSE(std::filesystem::exists(files.out));
    }
    EXPECT_EQ(RunSim({"--help"}, dir).ExitCode, 0);
}

// The inputs are good and the writing fails, which has its own exit code: 1, not 2. The outputs
// stand or fall together, so a summary that cannot be written must also keep the new save from
// replacing the old one.
TEST(SimCli, AnOutputThatCannotBeWrittenLeavesEveryOutputAsItWas) {
    TempDir dir;
    Files files(dir);
    dir.Write("out.json", "previous save");
    // The parent folder does not exist, so this path cannot be opened for writing, while the path
    // for the save is fine.
    files.summary = dir.File("no-such-folder/summary.json");
    const auto before = dir.Entries();
    const auto run = RunSim(files.Args(), dir);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_THAT(run.Err, HasSubstr("no-such-folder/summary.json"));
    EXPECT_EQ(ReadText(files.out), "previous save");
    // The whole listing is compared, so a half-written or temporary file left behind fails the
    // test too.
    EXPECT_EQ(dir.Entries(), before);
}

// A refusal by the game is a result and not bad input: the run still exits with 0, the refusal
// goes to the error output and into the summary, and the later actions are played.
TEST(SimCli, RefusedActionsAreReportedAndTheReplayGoesOn) {
    TempDir dir;
    Files files(dir);
    // Three summons a minute apart. The second aims at slot 0, which demon 1 took a minute before,
    // and is refused; the third puts the same demon 2 into the free slot 1, which shows that the
    // refusal left demon 2 usable.
    files.actions = dir.Write("actions.json", "[" R"({"at": ")" + Date(0) + R"(", "summon": {"goh": 1, "slot": 0, "demon": 1}},)" +
                                                  R"({"at": ")" + Date(1) + R"(", "summon": {"goh": 1, "slot": 0, "demon": 2}},)" +
                                                  R"({"at": ")" + Date(2) + R"(", "summon": {"goh": 1, "slot": 1, "demon": 2}}])");
    const auto run = RunSim(files.Args(), dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("actions.json: /1: summon refused"));
    EXPECT_THAT(run.Err, HasSubstr("Slot Occupied"));
    const auto summary = nlohmann::json::parse(ReadText(files.summary));
    EXPECT_EQ(summary["actions"]["performed"], 2);
    EXPECT_EQ(summary["actions"]["refused"], 1);
    // The index is the entry's place in the actions file, counted from zero, the same number as in
    // the "/1" of the message.
    EXPECT_EQ(summary["actions"]["refusals"][0]["index"], 1);
    EXPECT_EQ(summary["gates"][0]["slots"][1]["demon"], 2);
}

// Seconds count from --now, where live turns begin, as the game's script counts them from its
// first live turn; the refusal line is the game's too.
TEST(SimCli, ActionsTimedInSecondsCountFromTheStart) {
    TempDir dir;
    Files files(dir);
    files.title = dir.Write("title.json", SimTest::TitleFileText(SimTest::SlowTitle()));
    // With --now at 10:00:00, 90.5 becomes 10:01:30 in the output, where the half second is not
    // shown, and 720 seconds is 12 minutes, or 10:12. That is past the ten minutes demon 1 serves,
    // so the collect succeeds.
    files.actions = dir.Write("seconds.json", R"([
        {"at": 0, "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": 90.5, "summon": {"goh": 1, "slot": 0, "demon": 2}},
        {"at": 720, "collect": {"goh": 1, "slot": 0}}])");
    const auto run = RunSim(files.Args(), dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The message carries the path as it was given on the command line, so the expected text is
    // built from files.actions.
    EXPECT_THAT(run.Err, HasSubstr("umbrak-sim: " + files.actions +
                                   ": /1: summon refused at 2026-01-01 10:01:30: Slot Occupied"));
    const auto summary = nlohmann::json::parse(ReadText(files.summary));
    EXPECT_EQ(summary["until"], Date(12) + "00") << "the replay ends at the last action";
    EXPECT_EQ(summary["actions"]["performed"], 2) << summary["actions"].dump();
    EXPECT_EQ(summary["actions"]["refusals"][0]["at"], Date(1) + "30");
    EXPECT_EQ(SimTest::PlayerFromFile(files.out).goh[0].slots[0].currentDemon, -1) << "collected at 10:12";
}

// A save at S replayed with --now S+n (n turns caught up at start) leaves the world exactly where
// a replay from S that plays the same n turns live does.
TEST(SimCli, CatchUpAtStartEqualsLiveTurns) {
    TempDir dir;
    const std::string title = "content/title";
    // A mid-morning save of the default content: three demons serving in gate 1, two techs in.
    const std::string setup = dir.Write("setup.json", R"([
        {"at": "202601010900", "summon": {"goh": 1, "slot": 0, "demon": 1}},
        {"at": "202601010900", "summon": {"goh": 1, "slot": 1, "demon": 2}},
        {"at": "202601010900", "summon": {"goh": 1, "slot": 2, "demon": 3}},
        {"at": "202601010905", "tech": {"demon": 1, "tech": 1}},
        {"at": "202601010910", "tech": {"demon": 2, "tech": 7}}])");
    const std::string save = dir.File("save.json");
    ASSERT_EQ(RunSim({"replay", "--title-data", title, "--player", "-", "--now", "202601010900", "--actions", setup,
                      "--until", "202601010930", "--out", save},
                     dir)
                  .ExitCode,
              0);

    const std::string live = dir.File("live.json");
    const std::string liveSummary = dir.File("live-summary.json");
    // Starts exactly at the time of the save and plays 09:30 to 10:45 live: 75 turns of a minute.
    const auto a = RunSim({"replay", "--title-data", title, "--player", save, "--now", "202601010930", "--until",
                           "202601011045", "--out", live, "--summary", liveSummary},
                          dir);
    const std::string caughtUp = dir.File("caught-up.json");
    const std::string caughtUpSummary = dir.File("caught-up-summary.json");
    // Reads the same save but starts at 10:45. With neither --until nor actions there is nothing
    // to play live, so all 75 turns fall to the catch-up.
    const auto b = RunSim({"replay", "--title-data", title, "--player", save, "--now", "202601011045", "--out", caughtUp,
                           "--summary", caughtUpSummary},
                          dir);
    ASSERT_EQ(a.ExitCode, 0) << a.Err;
    ASSERT_EQ(b.ExitCode, 0) << b.Err;

    const auto liveTurns = nlohmann::json::parse(ReadText(liveSummary))["turns"];
    const auto caughtUpTurns = nlohmann::json::parse(ReadText(caughtUpSummary))["turns"];
    // The four counts prove that the two runs took different ways. Without them, equal saves could
    // just mean that both had done the same thing.
    EXPECT_EQ(liveTurns["live"], 75);
    EXPECT_EQ(liveTurns["fastForward"], 0);
    EXPECT_EQ(caughtUpTurns["fastForward"], 75);
    EXPECT_EQ(caughtUpTurns["live"], 0);
    // The demons finished their hour of service within the window, and the techs ran out.
    const auto player = SimTest::PlayerFromFile(live);
    // Guards the comparison below: two worlds in which nothing happened would be equal as well.
    EXPECT_GT(player.playerStats.soulsCollected, 0u);
    // The full text of both saves is compared, dates included. They can match because both replays
    // end at 10:45.
    EXPECT_EQ(ReadText(live), ReadText(caughtUp));
}

// A new player's first day on the default content, read as a designer reads it: the capped
// catch-up says why it is three days long, a zone wiped out is a note rather than an error, and
// gates carry their English names next to their keys.
TEST(SimCli, TheReadableOutputExplainsWhatItShows) {
    TempDir dir;
    const auto run = RunSim({"replay", "--title-data", "content", "--player", "-", "--now", "202601010900", "--actions",
                             "content/examples/first-day.json", "--out", dir.File("out.json"), "--summary",
                             dir.File("summary.json")},
                            dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // 4320 is 3 * 24 * 60, three days of one-minute turns. These texts are matched word for word,
    // so a change to the wording or to the gate's English name in the content has to be made here
    // too.
    EXPECT_THAT(run.Out, HasSubstr("4320 caught up from no save: a new player's world replays the capped 3 days"));
    EXPECT_THAT(run.Out, HasSubstr("#1 Rift of Ashvale (goh_1_name) [open]"));
    EXPECT_THAT(run.Err, HasSubstr("umbrak-sim: game note: Death threshold overflow ("));
    EXPECT_THAT(run.Err, HasSubstr("the kills were capped (the zone was wiped out); normal play, not a fault"));
    // The same event must not also show up under the error label, which a check for the note alone
    // would miss.
    EXPECT_THAT(run.Err, Not(HasSubstr("game error: Death threshold overflow")));
    const auto summary = nlohmann::json::parse(ReadText(dir.File("summary.json")));
    EXPECT_EQ(summary["gates"][0]["name"], "goh_1_name");
    EXPECT_EQ(summary["gates"][0]["englishName"], "Rift of Ashvale");
}

// A content folder's economy goes through the backend's own import, into a throw-away database:
// each fault names the file and the field, and the folder is left as it was.
TEST(SimCli, ValidateChecksTheEconomyAsTheServersImportWould) {
    TempDir dir;
    // The unchanged content must pass first. The rows below each expect a single problem, and a
    // fault already in the content would be added to their counts.
    const auto good = RunSim({"validate", "content"}, dir);
    ASSERT_EQ(good.ExitCode, 0) << good.Err;
    // The counts come from the real content: adding a currency or a catalog item means updating
    // this text.
    EXPECT_THAT(good.Out, HasSubstr("content/economy: 9 currencies; catalog main, 160 items; store MainStore, "));
    using Edit = std::function<void(nlohmann::json&)>;
    // The file is relative to the content folder, and edit changes its parsed document in place
    // before it is written back.
    struct Case {
        const char* name;
        const char* file;
        Edit edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a misspelt field", "economy/catalog.json",
         [](auto& d) { d["Catalog"][0]["VirtualCurencyPrices"] = {{"GO", 1}}; },
         {"economy/catalog.json: ", "Catalog[0].VirtualCurencyPrices is not a known field"}},
        {"a missing id", "economy/stores/MainStore.json", [](auto& d) { d["Store"][1].erase("ItemId"); },
         {"economy/stores/MainStore.json: ", "Store[1].ItemId is required"}},
        {"a store entry the catalog lacks", "economy/stores/MainStore.json",
         [](auto& d) { d["Store"][0]["ItemId"] = "no_such_item"; }, {"MainStore.json", "no_such_item"}},
        {"a price in a currency that does not exist", "economy/catalog.json",
         [](auto& d) { d["Catalog"][2]["VirtualCurrencyPrices"] = {{"ZZ", 5}}; },
         {"economy/catalog.json: Catalog[2].VirtualCurrencyPrices: ZZ is not a currency of economy/currencies.json"}},
        {"a date that is no date", "economy/stores/MainStore.json",
         [](auto& d) {
             // Finds the entry by its filter_dates and not by its position, so the test survives a
             // reordered store. For the same reason the expected text leaves out the Store index.
             for (auto& entry : d["Store"])
                 if (entry["CustomData"].contains("filter_dates")) entry["CustomData"]["filter_dates"][1] = "tomorrow";
         },
         {"economy/stores/MainStore.json: ", ".CustomData.filter_dates[1]: \"tomorrow\" is not a yyyyMMddHHmm date"}},
        {"a gate reward that does not name its gate", "economy/catalog.json",
         [](auto& d) {
             // CustomData is JSON held as text. It now names gate 2, while gate 1 in
             // title/goh.json still hands out this item, a mismatch that shows only when the title
             // and the economy are read together.
             for (auto& item : d["Catalog"])
                 if (item["ItemId"] == "gohreward_0_0") item["CustomData"] = R"({"gates":[2],"tier":0})";
         },
         {"gate 1 (title/goh.json) rewards gohreward_0_0", "CustomData"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir copy;
        // The source paths are relative, so the tests must be started from the folder that holds
        // content. The edits go to a copy, which leaves the real files alone.
        std::filesystem::copy("content/title", copy.Path() / "title", std::filesystem::copy_options::recursive);
        std::filesystem::copy("content/economy", copy.Path() / "economy", std::filesystem::copy_options::recursive);
        std::filesystem::copy("content/manifest.json", copy.Path() / "manifest.json");
        auto document = nlohmann::json::parse(ReadText(copy.File(c.file)));
        c.edit(document);
        copy.Write(c.file, document.dump(1));
        // Taken after the edit, so the listing already holds the spoiled document and any later
        // difference is the program's doing.
        const auto before = copy.Entries();
        const auto run = RunSim({"validate", copy.Path().string()}, dir);
        EXPECT_EQ(run.ExitCode, 2) << run.Out;
        for (const auto& text : c.expected) EXPECT_THAT(run.Err, HasSubstr(text));
        // One fault must give one problem, with no further reports that merely follow from it.
        EXPECT_THAT(run.Err, HasSubstr("umbrak-sim: 1 problem in "));
        EXPECT_EQ(copy.Entries(), before) << "the check writes nothing into the folder";
    }
}

TEST(SimCli, ValidateReportsEachProblemWithItsDocumentAndPath) {
    TempDir dir;
    const auto good = RunSim({"validate", "content"}, dir);
    EXPECT_EQ(good.ExitCode, 0) << good.Err;
    EXPECT_THAT(good.Out, HasSubstr("no problem"));

    // Two faults in one folder, to show that the check goes on after the first: a zone that does
    // not exist, added behind the gate's own one and so found at /goh/1/zones/1, and an id that
    // the first gate already has.
    auto meta = SimTest::TinyTitle();
    meta.goh[1].zones.push_back("atlantis");
    meta.goh[1].id = 1;
    SimTest::WriteTitleFolder(dir, "broken", meta);
    const auto bad = RunSim({"validate", dir.File("broken")}, dir);
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_THAT(bad.Err, HasSubstr("broken/goh.json: /goh/1/zones/1"));
    EXPECT_THAT(bad.Err, HasSubstr("broken/goh.json: /goh/1/id"));

    // A folder that does not exist counts as bad input too.
    EXPECT_EQ(RunSim({"validate", dir.File("absent")}, dir).ExitCode, 2);

    // Keys the game would ignore or take as empty: a misspelt date and a missing population.
    SimTest::WriteTitleFolder(dir, "keys", SimTest::TinyTitle());
    auto gates = nlohmann::json::parse(ReadText(dir.File("keys/goh.json")));
    // The value moves to the misspelt key before the right one is erased, so one typing mistake
    // gives two messages: an unknown key with a suggestion, and a missing key.
    gates["goh"][0]["timeOpne"] = gates["goh"][0]["timeOpen"];
    gates["goh"][0].erase("timeOpen");
    dir.Write("keys/goh.json", gates.dump());
    auto zones = nlohmann::json::parse(ReadText(dir.File("keys/zones.json")));
    zones["zones"][1].erase("population");
    dir.Write("keys/zones.json", zones.dump());
    const auto keys = RunSim({"validate", dir.File("keys")}, dir);
    EXPECT_EQ(keys.ExitCode, 2);
    EXPECT_THAT(keys.Err, HasSubstr("keys/goh.json: /goh/0/timeOpne: unknown key (the game ignores it); did you mean "
                                    "\"timeOpen\"?"));
    EXPECT_THAT(keys.Err, HasSubstr("keys/goh.json: /goh/0/timeOpen: missing (the game would read it as an empty text)"));
    EXPECT_THAT(keys.Err, HasSubstr("keys/zones.json: /zones/1/population: missing (the game would read it as 0)"));
}

}  // namespace
