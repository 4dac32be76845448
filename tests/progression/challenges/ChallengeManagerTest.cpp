// The challenge manager in the main scene on the real data manager, clock and event hub, with
// the default title: the timer, counting from real gameplay events, and the saved state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/records/DateSerializer.h"
#include "engine/core/CaptureLogger.h"
#include "gameplay/demons/Demon.h"
#include "gameplay/gates/GoH.h"
#include "gameplay/gates/GoHSlot.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/challenges/ChallengeRarity.h"
#include "tests/progression/support/ProgressionScene.h"

namespace Gameplay {
namespace {

using InGameData::ChallengeData;
using InGameData::DateSerializer;
using ProgressionTesting::ProgressionScene;
using Utility::DateTime;

// Day one of the default title: gate 1 is open (until the third midnight), gate 2 opens next.
const DateTime Start(2026, 1, 1, 10, 0);

// Each rarity owns a stretch as long as its weight: 0-59, 60-84, 85-94 and 95-99 here. A draw of
// 84 leaves 24 after the first 60, which is below 25, so it is rarity 1.
TEST(ChallengeRarity, WalksTheWeightsInRarityOrder) {
    const std::vector<int> weights{60, 25, 10, 5};
    const std::pair<int, int> draws[] = {{0, 0}, {59, 0}, {60, 1}, {84, 1}, {85, 2}, {94, 2}, {95, 3}, {99, 3}};
    for (const auto& [r, rarity] : draws) EXPECT_EQ(ChallengeRarity::FromDraw(weights, r), rarity) << r;
    EXPECT_EQ(ChallengeRarity::FromDraw({0, 0, 0, 0}, 0), 0);
    // Zero weights own no draw, so the rarities before the 7 are passed over.
    EXPECT_EQ(ChallengeRarity::FromDraw({0, 0, 7, 0}, 3), 2);

    // A fixed seed keeps the counts the same on each run. About 1200, 500, 200 and 100 of the 2000
    // draws are expected, far enough apart for the comparisons below.
    std::mt19937 random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[ChallengeRarity::Draw(weights, random)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_GT(seen[0], seen[1]);
    EXPECT_GT(seen[2], seen[3]);
    // With no weights, or a sum of zero, there is no range to draw from, and the result falls back
    // to rarity 0.
    EXPECT_EQ(ChallengeRarity::Draw({}, random), 0);
    EXPECT_EQ(ChallengeRarity::Draw({0, 0}, random), 0);
}

// Runs each test in a fresh scene. The scene owns the manager, so `manager` and references to its
// challenges are valid only until the next Open.
class ChallengesTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // Also serves as a restart in the middle of a test: the old scene goes away and a new manager
    // starts without challenges until Load.
    void Open() {
        scene.reset();
        ProgressionScene::Options options;
        options.build = [this](Engine::Scene&, Engine::GameObject& context) {
            manager = &context.AddComponent<ChallengeManager>();
        };
        // Reads `manager` when called, so it relies on `build` having created the component first.
        // Both types must resolve to that same instance, or the loaded state and the tested state
        // would differ.
        options.registrations = [this](Engine::WaspContainer& c) {
            c.SetValue<ChallengeManager>(manager);
            c.SetValue<InGameData::IChallengeManagerLink>(manager);
        };
        scene = std::make_unique<ProgressionScene>(options);
        // Seeded before any Load, because loading can already draw challenges for the time away.
        manager->SetRandomSeed(11);
        updates = 0;
        announcements = 0;
        manager->OnChallengeUpdated.Add([this] { ++updates; });
        manager->NewChallengeAvailable.Add([this] { ++announcements; });
        manager->ChallengeRewardAvailable.Add([this](bool available) { rewardAvailable.push_back(available); });
    }

    // A player saved at the start with the given challenges; the next one is due 480 minutes
    // after `lastChallenge`.
    static InGameData::PlayerGameData Player(std::vector<ChallengeData> challenges, DateTime lastChallenge = Start,
                                             DateTime savedAt = Start) {
        // Two dates steer a load: the save date says where catching up begins, the last challenge
        // date when the next challenge is due.
        InGameData::PlayerGameData player;
        player.lastSaveDate = DateSerializer::DateToString(savedAt);
        player.activeChallengeManagerData.lastChallengeDate = DateSerializer::DateToString(lastChallenge);
        player.activeChallengeManagerData.challenges = std::move(challenges);
        return player;
    }
    static ChallengeData Saved(int id, int rarity = 0, int count = 0, DateTime startDate = Start) {
        return {id, rarity, count, DateSerializer::DateToString(startDate)};
    }
    // The default title plus definitions a test adds.
    static InGameData::MetaData Title(std::vector<InGameData::ChallengeMetaData> extra = {}) {
        InGameData::MetaData meta = ProgressionTesting::ShippedMeta();
        for (auto& definition : extra) meta.challenges.challengesMetaData.push_back(std::move(definition));
        return meta;
    }
    // A target of -1 means no restriction. The three lists are indexed by rarity, so rarity 2
    // needs 8 and pays 60 experience.
    static InGameData::ChallengeMetaData Definition(int id, ChallengeType type, int demonId, int clanId, int gohId) {
        InGameData::ChallengeMetaData d;
        d.challengeId = id;
        d.challengeType = static_cast<int>(type);
        d.title = "challenge_" + std::to_string(id) + "_title";
        d.quantity = {3, 5, 8, 12};
        d.expReward = {10, 25, 60, 150};
        d.rewardItemId = {"callengereward_0", "callengereward_1", "callengereward_2", "callengereward_3"};
        d.demonId = demonId;
        d.clanId = clanId;
        d.gohId = gohId;
        return d;
    }
    // Counts come in list order, so expected values follow the order in which a test passed its
    // saved challenges.
    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (const auto& c : manager->Challenges()) counts.push_back(c->Count());
        return counts;
    }
    // The id must exist in the loaded title, as the result is dereferenced unchecked; the same
    // goes for Gate.
    Detail::Demon& Demon(int id) const { return *scene->dataManager->FindDemon(id); }
    Detail::GoH& Gate(int id) const { return *scene->dataManager->GetGoH(id); }

    std::unique_ptr<ProgressionScene> scene;
    ChallengeManager* manager = nullptr;
    int updates = 0;
    int announcements = 0;
    std::vector<bool> rewardAvailable;
};

TEST_F(ChallengesTest, SummonsAndKillsInTheDefaultTitleCountTowardsTheirChallenges) {
    // Definitions of the default title: 5 any summon, 6 summons of demon 1, 7 summons of clan 1,
    // 1 any kill, 2 kills by clan 0.
    scene->Load(Title(), Player({Saved(5), Saved(6, 1), Saved(7), Saved(1), Saved(2)}), Start);
    ASSERT_EQ(manager->Challenges().size(), 5u);
    const auto& c = manager->Challenges();
    EXPECT_EQ(c[1]->TargetDemon(), scene->dataManager->DemonCardsData().GetCard(1));
    EXPECT_EQ(c[2]->TargetClan(), DemonClans::corruptor);
    EXPECT_EQ(c[4]->TargetClan(), DemonClans::destroyer);
    EXPECT_EQ(c[1]->Quantity(), 3);  // rarity 1 of [2, 3, 5, 8]
    EXPECT_EQ(c[1]->XPReward(), 25);
    EXPECT_EQ(c[1]->RewardItemId(), "callengereward_1");

    // The gameplay's own count of what the kills challenges should have seen.
    long long allKills = 0, destroyerKills = 0;
    // Sums the same events independently, so the test compares totals without fixing how many
    // kills a turn brings.
    scene->gameplayEvents.OnDemonAttacked.Add([&](const OnDemonAttackInfo& info) {
        allKills += info.kills;
        if (info.demon != nullptr && info.demon->DemonClan() == DemonClans::destroyer) destroyerKills += info.kills;
    });
    std::vector<int> updatedCounts;
    c[1]->OnChallengeUpdated.Add([&](ChallengeBase& challenge) { updatedCounts.push_back(challenge.Count()); });

    // Demons 1 (destroyer), 2 (corruptor) and 3 (wanderer) into gate 1.
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(Gate(1).SlotList()[slot]->AssignDemon(&Demon(slot + 1)).Ok());
    // Three summons match the open challenge, and one each matches demon 1 and clan 1. The kill
    // challenges stay at 0 because no turn has passed yet.
    EXPECT_EQ(Counts(), (std::vector<int>{3, 1, 1, 0, 0}));
    EXPECT_EQ(updatedCounts, std::vector<int>{1});
    EXPECT_FLOAT_EQ(c[0]->Progress(), 1.0f);
    EXPECT_FLOAT_EQ(c[1]->Progress(), 1.0f / 3.0f);

    // Play takes seconds, so this is ten minutes of game time.
    scene->Play(10 * 60);
    EXPECT_GT(destroyerKills, 0);
    // Demons 2 and 3 kill too, so the clan's share has to be smaller than the total; equal sums
    // would not tell the two challenges apart.
    EXPECT_GT(allKills, destroyerKills);
    EXPECT_EQ(c[3]->Count(), allKills);
    EXPECT_EQ(c[4]->Count(), destroyerKills);

    // Counting goes on past the quantity; progress stays at 1.
    ASSERT_TRUE(Gate(2).SlotList()[0]->AssignDemon(&Demon(4)).Ok());
    EXPECT_EQ(c[0]->Count(), 4);
    EXPECT_FLOAT_EQ(c[0]->Progress(), 1.0f);
}

// A gate target does not restrict kills: each attack here hits gate 1, and the challenge aimed at
// gate 2 still counts it. Zero and negative kills add nothing.
TEST_F(ChallengesTest, KillsCountOnlyAttacksThatMatchTheTargets) {
    scene->Load(
        Title({Definition(100, ChallengeType::kills, 4, -1, -1), Definition(101, ChallengeType::kills, -1, -1, 2)}),
        Player({Saved(1), Saved(2), Saved(100), Saved(101)}), Start);
    struct Case {
        int demon;  // 0: an empty slot's attack
        int kills;
        std::vector<int> added;  // any, clan 0, demon 4, gate 2 (not used for kills)
    };
    const Case cases[] = {
        {1, 10, {10, 10, 0, 10}},                        // demon 1 is a destroyer
        {4, 5, {5, 5, 5, 5}},     {2, 7, {7, 0, 0, 7}},  // a corruptor
        {0, 3, {3, 0, 0, 3}},                            // no demon: only challenges without a demon or clan count it
        {1, 0, {0, 0, 0, 0}},     {4, -2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The cases run on the same challenges, so counts pile up and only the difference belongs
        // to one case.
        const std::vector<int> before = Counts();
        // Raised directly, so no turn runs and the kill number is exactly the one in the table.
        scene->gameplayEvents.RaiseOnDemonAttacked(
            {c.demon != 0 ? &Demon(c.demon) : nullptr, &Gate(1), c.kills, false});
        std::vector<int> added;
        for (size_t i = 0; i < before.size(); ++i) added.push_back(Counts()[i] - before[i]);
        EXPECT_EQ(added, c.added) << "demon " << c.demon << ", " << c.kills << " kills";
    }
}

// Unlike kills, summons do respect the gate target. Demon 2 in gate 2 counts for the open, clan 1
// and gate 2 challenges, but not for demon 1.
TEST_F(ChallengesTest, SummonsCountOnlyThoseThatMatchTheTargets) {
    scene->Load(Title({Definition(101, ChallengeType::summons, -1, -1, 2)}),
                Player({Saved(5), Saved(6), Saved(7), Saved(101)}), Start);
    struct Case {
        int gate, demon;
        std::vector<int> added;  // any, demon 1, clan 1, gate 2
    };
    const Case cases[] = {
        {1, 1, {1, 1, 0, 0}}, {2, 2, {1, 0, 1, 1}},  // demon 2 is a corruptor
        {2, 1, {1, 1, 0, 1}}, {1, 5, {1, 0, 1, 0}}, {1, 3, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<int> before = Counts();
        // Only the event is raised; no demon is placed, so the same slot can serve for all cases.
        scene->gameplayEvents.RaiseOnDemonSummoned(Gate(c.gate), *Gate(c.gate).SlotList()[0], Demon(c.demon));
        std::vector<int> added;
        for (size_t i = 0; i < before.size(); ++i) added.push_back(Counts()[i] - before[i]);
        EXPECT_EQ(added, c.added) << "demon " << c.demon << " in gate " << c.gate;
    }
}

TEST_F(ChallengesTest, ANewChallengeEvery480MinutesOfGameTimeUpToThree) {
    // Exactly one interval back, so a challenge is due at once. Loading with no time away still
    // adds none; a turn has to pass.
    const DateTime due = Start.AddMinutes(-480);
    scene->Load(Title(), Player({}, due), Start);
    EXPECT_TRUE(manager->Challenges().empty());
    scene->Play(60);
    ASSERT_EQ(manager->Challenges().size(), 1u);  // the first live turn found it due
    const ChallengeBase& first = *manager->Challenges()[0];
    EXPECT_EQ(first.StartDate(), manager->lastChallengeDate());
    EXPECT_GE(first.StartDate(), Start.AddMinutes(1));
    EXPECT_LT(first.StartDate(), Start.AddMinutes(2));
    EXPECT_GE(first.Rarity(), 0);
    EXPECT_LE(first.Rarity(), 3);
    EXPECT_EQ(first.Count(), 0);
    EXPECT_FALSE(scene->writer->saves.empty());
    // The challenge is in the list before it is announced; the announcement follows after a short
    // delay.
    EXPECT_EQ(announcements, 0);
    scene->Play(6);
    EXPECT_EQ(announcements, 1);  // five seconds of game time later

    // This ends 480 minutes and 6 seconds after Start. The first challenge began between minute 1
    // and 2, so the next falls due between 481 and 482 and cannot be there yet.
    scene->Play(479 * 60);
    EXPECT_EQ(manager->Challenges().size(), 1u);
    // Now at 482 minutes and 6 seconds, past the latest possible due moment.
    scene->Play(2 * 60);
    ASSERT_EQ(manager->Challenges().size(), 2u);
    EXPECT_EQ(manager->Challenges()[1]->StartDate(), first.StartDate().AddMinutes(480));

    scene->Play(480 * 60 + 60);
    EXPECT_EQ(manager->Challenges().size(), 3u);
    // Full: the timer keeps finding it due, and adds as soon as a challenge goes.
    scene->Play(600 * 60);
    ASSERT_EQ(manager->Challenges().size(), 3u);
    // The removal must write a save itself; otherwise a restart could bring the challenge back.
    const int saves = static_cast<int>(scene->writer->saves.size());
    ChallengeBase& removed = *manager->Challenges()[0];
    manager->RemoveChallenge(removed);
    EXPECT_EQ(manager->Challenges().size(), 2u);
    EXPECT_EQ(static_cast<int>(scene->writer->saves.size()), saves + 1);
    const DateTime removedAt = scene->Now();
    scene->Play(60);
    ASSERT_EQ(manager->Challenges().size(), 3u);
    // The replacement is dated by the turn that added it, not by the moment hours earlier when it
    // first fell due while the list was full.
    EXPECT_GT(manager->Challenges()[2]->StartDate(), removedAt);
    EXPECT_LE(manager->Challenges()[2]->StartDate(), removedAt.AddMinutes(1));
}

TEST_F(ChallengesTest, ChallengesDueWhileAwayArriveAtTheTimesTheyFellDue) {
    // Away for three days, the last challenge handed out long before.
    const DateTime away = Start.AddDays(-3);
    // Although the last challenge dates from a year before, catching up starts at the save date,
    // so nothing is dated earlier than that. Three days hold nine intervals of 480 minutes, but
    // the list stops at three.
    scene->Load(Title(), Player({}, DateTime(2025, 1, 1), away), Start);
    ASSERT_EQ(manager->Challenges().size(), 3u);
    const DateTime first = manager->Challenges()[0]->StartDate();
    EXPECT_GE(first, away);
    EXPECT_LE(first, away.AddMinutes(1));
    EXPECT_EQ(manager->Challenges()[1]->StartDate(), first.AddMinutes(480));
    EXPECT_EQ(manager->Challenges()[2]->StartDate(), first.AddMinutes(960));
    // The timer's date stays with the third challenge, the last one really handed out.
    EXPECT_EQ(manager->lastChallengeDate(), first.AddMinutes(960));
}

TEST_F(ChallengesTest, SavedChallengesComeBackAfterARestart) {
    // Saved at rarity 2 with a count of 1, and with the timer already due, so the save below holds
    // both a restored and a newly drawn challenge.
    scene->Load(Title(), Player({Saved(5, 2, 1, Start.AddMinutes(-90))}, Start.AddMinutes(-480)), Start);
    ASSERT_TRUE(Gate(1).SlotList()[0]->AssignDemon(&Demon(1)).Ok());
    scene->Play(5 * 60);
    ASSERT_EQ(manager->Challenges().size(), 2u);  // the saved one and one drawn at the first turn
    // Saves after the summon and the draw, so the last save holds both. The expected values are
    // taken right after it, before anything else can change them.
    scene->dataManager->RequestSave();
    std::vector<ChallengeData> before;
    for (const auto& c : manager->Challenges()) before.push_back(c->ToData());
    const DateTime lastBefore = manager->lastChallengeDate();
    InGameData::PlayerGameData saved = scene->writer->LastSaveReadBack();
    // A definition that a later title dropped.
    saved.activeChallengeManagerData.challenges.insert(saved.activeChallengeManagerData.challenges.begin() + 1,
                                                       Saved(999));

    // Must start before the load, which is when the missing definition is reported.
    Engine::ScopedLogCapture log;
    Open();
    scene->Load(Title(), saved, scene->Now());
    EXPECT_EQ(log.Count("Challenge not found"), 1u);
    ASSERT_EQ(manager->Challenges().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const ChallengeData restored = manager->Challenges()[i]->ToData();
        EXPECT_EQ(restored.ChallengeId, before[i].ChallengeId);
        EXPECT_EQ(restored.Rarity, before[i].Rarity);
        EXPECT_EQ(restored.Count, before[i].Count);
        EXPECT_EQ(restored.StartDate, before[i].StartDate);
    }
    // The saved 1 plus the summon before the restart.
    EXPECT_EQ(manager->Challenges()[0]->Count(), 2);
    EXPECT_EQ(manager->Challenges()[0]->Quantity(), 8);
    // Compared in the text form that the save uses, so precision the text does not carry cannot
    // fail the test.
    EXPECT_EQ(DateSerializer::DateToString(manager->lastChallengeDate()), DateSerializer::DateToString(lastBefore));
    // Restored challenges count again.
    ASSERT_TRUE(Gate(1).SlotList()[1]->AssignDemon(&Demon(2)).Ok());
    EXPECT_EQ(manager->Challenges()[0]->Count(), 3);
}

TEST_F(ChallengesTest, RemovedChallengesStopCountingAndCompletionIsAnnounced) {
    scene->Load(Title(), Player({Saved(5), Saved(6)}), Start);
    // Drops what was announced up to here, so the list below holds just the answers of the two
    // checks.
    rewardAvailable.clear();
    manager->CheckCompletedChallenges();
    // Demons 4 to 6 fill the open challenge's three summons, while the one for demon 1 stays at 0.
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(Gate(1).SlotList()[slot]->AssignDemon(&Demon(slot + 4)).Ok());
    manager->CheckCompletedChallenges();
    EXPECT_EQ(rewardAvailable, (std::vector<bool>{false, true}));

    ChallengeBase& complete = *manager->Challenges()[0];
    const int updatesBefore = updates;
    manager->RemoveChallenge(complete);
    // One removal raises one update and also announces the reward state again, now without the
    // completed challenge.
    EXPECT_EQ(updates, updatesBefore + 1);
    EXPECT_EQ(rewardAvailable.back(), false);  // the other one is not complete
    EXPECT_EQ(complete.Count(), 3);            // still readable in the frame it was removed
    ASSERT_TRUE(Gate(2).SlotList()[0]->AssignDemon(&Demon(1)).Ok());
    // The summon of demon 1 would match this challenge if it were still listening; only the
    // remaining one may count it.
    EXPECT_EQ(complete.Count(), 3);
    EXPECT_EQ(Counts(), std::vector<int>{1});
    // Removing one that is not active changes nothing but still announces.
    manager->RemoveChallenge(complete);
    EXPECT_EQ(Counts(), std::vector<int>{1});
}

TEST_F(ChallengesTest, ARemovalFromInsideTheChallengesOwnEventIsSafe) {
    scene->Load(Title(), Player({Saved(5)}), Start);
    ChallengeBase& challenge = *manager->Challenges()[0];
    // The third summon completes the challenge, and this handler removes it while its own event is
    // still being raised. The object therefore has to outlive the call, so removal only sets it
    // aside until a later frame.
    challenge.OnChallengeUpdated.Add([this](ChallengeBase& c) {
        if (c.IsComplete()) manager->RemoveChallenge(c);
    });
    for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(Gate(1).SlotList()[slot]->AssignDemon(&Demon(slot + 1)).Ok());
    EXPECT_TRUE(manager->Challenges().empty());
    scene->driver->Frame(0);  // the removed challenge is freed now
    // Another summon after the challenge was freed shows that it no longer listens to the gameplay
    // events.
    ASSERT_TRUE(Gate(2).SlotList()[0]->AssignDemon(&Demon(4)).Ok());
}

TEST_F(ChallengesTest, ATimeLimitEndsAnIncompleteChallengeOnly) {
    // Definition 8 of the default title: any kills within 240 minutes.
    const DateTime started(2026, 1, 1, 10, 0);
    // The second entry has the same limit but enough kills to be complete; the third has no limit.
    scene->Load(Title(), Player({Saved(8, 0, 0, started), Saved(8, 0, 300'000, started), Saved(5, 0, 0, started)}),
                Start);
    const auto& c = manager->Challenges();
    ASSERT_EQ(c.size(), 3u);
    ASSERT_EQ(c[0]->TimeLimit(), 240);
    struct Case {
        DateTime at;
        int minutesLeft;
        bool expired;
    };
    // Minutes left are 241 minus the whole minutes passed: 240 passed leaves 1, and 241 minutes 59
    // seconds still leaves 0. Expiry needs a value below zero, so it begins at minute 242.
    const Case cases[] = {
        {started, 241, false},
        {started.AddMinutes(240), 1, false},
        {started.AddMinutes(241), 0, false},
        {started.AddMinutes(241).AddSeconds(59), 0, false},
        {started.AddMinutes(242), -1, true},
    };
    // The moment is passed in, so the scene's clock stays at Start throughout.
    for (const Case& k : cases) {
        EXPECT_EQ(c[0]->MinutesLeft(k.at), k.minutesLeft) << k.at.ToString();
        EXPECT_EQ(c[0]->HasExpired(k.at), k.expired) << k.at.ToString();
        EXPECT_FALSE(c[1]->HasExpired(k.at)) << "complete";
        EXPECT_FALSE(c[2]->HasExpired(k.at)) << "no limit";
    }
}

TEST_F(ChallengesTest, TheTutorialChallengeTakesTheFirstPlace) {
    // The last challenge is dated Start, so the timer has nothing due for 480 minutes and the list
    // begins empty.
    scene->Load(Title(), Player({}), Start);
    ASSERT_TRUE(manager->Challenges().empty());
    // Whatever its type, the tutorial's challenge counts summons at rarity 0.
    InGameData::ChallengeMetaData tutorial = Definition(50, ChallengeType::kills, -1, -1, 1);
    manager->SetFTUEChallenge(tutorial, scene->gameplayEvents, *scene->dataManager);
    ASSERT_EQ(manager->Challenges().size(), 1u);
    EXPECT_EQ(manager->Challenges()[0]->Type(), ChallengeType::summons);
    EXPECT_EQ(manager->Challenges()[0]->Rarity(), 0);
    EXPECT_EQ(manager->Challenges()[0]->TargetGoH(), &Gate(1));
    // As the only challenge it also restarts the timer, so the next drawn one comes 480 minutes
    // after it.
    EXPECT_EQ(manager->lastChallengeDate(), manager->Challenges()[0]->StartDate());

    scene->Play(480 * 60 + 60);  // one drawn by the timer
    ASSERT_EQ(manager->Challenges().size(), 2u);
    // With the first place taken, the new tutorial challenge replaces the old one there and the
    // list does not grow.
    manager->SetFTUEChallenge(Definition(51, ChallengeType::summons, -1, -1, -1), scene->gameplayEvents,
                              *scene->dataManager);
    ASSERT_EQ(manager->Challenges().size(), 2u);
    EXPECT_EQ(manager->Challenges()[0]->MetaChallengeId(), 51);
    // The timer keeps the date of the drawn challenge, so a replacement does not postpone the next
    // one.
    EXPECT_EQ(manager->lastChallengeDate(), manager->Challenges()[1]->StartDate());
    ASSERT_TRUE(Gate(2).SlotList()[0]->AssignDemon(&Demon(1)).Ok());
    EXPECT_EQ(manager->Challenges()[0]->Count(), 1);
}

TEST_F(ChallengesTest, ADefinitionWithoutValuesForTheRarityIsSkipped) {
    InGameData::ChallengeMetaData shortOne = Definition(60, ChallengeType::summons, -1, -1, -1);
    // Values exist for rarities 0 and 1 only. The same definition therefore loads at rarity 1 and
    // is dropped at rarity 3.
    shortOne.quantity = {3, 5};
    InGameData::ChallengeMetaData otherType = Definition(61, ChallengeType::summons, -1, -1, -1);
    // A type the manager does not build a challenge for, so the saved 61 is dropped while the
    // entry after it still loads.
    otherType.challengeType = 2;
    Engine::ScopedLogCapture log;
    scene->Load(Title({shortOne, otherType}), Player({Saved(60, 1), Saved(60, 3), Saved(61), Saved(5)}), Start);
    ASSERT_EQ(manager->Challenges().size(), 2u);
    EXPECT_EQ(manager->Challenges()[0]->MetaChallengeId(), 60);
    EXPECT_EQ(manager->Challenges()[1]->MetaChallengeId(), 5);
    EXPECT_EQ(log.Count("Challenge 60 has no values for rarity 3"), 1u);
}

}  // namespace
}  // namespace Gameplay
