// TestWorld: one load of the game without screens or backend, wired the way the data manager
// wires it: both registries, the demon cards, the event hub, the player manager, then the
// restored techs and the zone-scaling multipliers. Plus the clock fixture and turn drivers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/records/MetaData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/UmbrakGameSettings.h"
#include "data/records/UserDataLayout.h"
#include "data/registries/MetaObjects.h"
#include "data/registries/PlayerObjects.h"
#include "engine/core/Time.h"
#include "gameplay/clock/GameTurnManager.h"
#include "gameplay/core/GameplayLog.h"
#include "gameplay/demons/DemonCardData.h"
#include "gameplay/events/GameplayEventManager.h"
#include "progression/PlayerManager.h"
#include "tests/gameplay/support/TestContent.h"

namespace TestSupport {

// Puts the clock's class-level state at `start` (no real time elapsed) and clears it again, so
// no test sees another's subscribers.
class ClockScope {
public:
    explicit ClockScope(Utility::DateTime start = TestContent::T0(), int turnDuration = 60) {
        Engine::Time::Reset();
        Gameplay::GameTurnManager::ClearEvents();
        Gameplay::GameTurnManager::TurnDuration = turnDuration;
        Gameplay::GameTurnManager::StartingTime = start;
        Gameplay::GameTurnManager::RealStartingTime = start;
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::fastforward;
    }
    ~ClockScope() {
        Gameplay::GameTurnManager::ClearEvents();
        Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::stopped;
        Engine::Time::Reset();
    }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
};

inline void RaiseTurnPhases() {
    using Gameplay::GameTurnManager;
    if (GameTurnManager::OnTurnStartPhase.HasSubscribers()) GameTurnManager::OnTurnStartPhase.Raise();
    if (GameTurnManager::OnTurnMainPhase.HasSubscribers()) GameTurnManager::OnTurnMainPhase.Raise();
    if (GameTurnManager::OnTurnEndPhase.HasSubscribers()) GameTurnManager::OnTurnEndPhase.Raise();
}

// Replays turns the way the clock's fast-forward does: phases at the simulated time, then the
// anchor moves one turn on. `afterTurn` (if any) runs after each turn.
inline void CatchUpTurns(int turns, const std::function<void()>& afterTurn = {}) {
    using Gameplay::GameTurnManager;
    GameTurnManager::GameClockState = Gameplay::GameClockStates::fastforward;
    for (int i = 0; i < turns; ++i) {
        RaiseTurnPhases();
        GameTurnManager::StartingTime = GameTurnManager::StartingTime.AddSeconds(GameTurnManager::TurnDuration);
        if (afterTurn) afterTurn();
    }
}

// Plays turns the way the live routine does: real time runs in frames of `frameSeconds`, and a
// turn fires on the first frame at or after each turn boundary.
inline void LiveTurns(int turns, double frameSeconds = 0.25, const std::function<void()>& afterTurn = {}) {
    using Gameplay::GameTurnManager;
    GameTurnManager::GameClockState = Gameplay::GameClockStates::running;
    const Utility::DateTime first = GameTurnManager::CurrentDate();
    for (int i = 0; i < turns; ++i) {
        const Utility::DateTime boundary = first.AddSeconds(static_cast<double>(i) * GameTurnManager::TurnDuration);
        while (GameTurnManager::CurrentDate() < boundary) Engine::Time::AdvanceFrame(frameSeconds);
        GameTurnManager::LastTurnDate = GameTurnManager::CurrentDate();
        RaiseTurnPhases();
        if (afterTurn) afterTurn();
    }
    // Leave the clock where a catch-up of the same turns would: one turn past the last one.
    const Utility::DateTime end = first.AddSeconds(static_cast<double>(turns) * GameTurnManager::TurnDuration);
    GameTurnManager::StartingTime = GameTurnManager::StartingTime + (end - GameTurnManager::CurrentDate());
}

// Collects log lines for the lifetime of the scope.
class LogCapture {
public:
    LogCapture() {
        Gameplay::GameplayLog::SetSink([this](Gameplay::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { Gameplay::GameplayLog::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(std::string_view text) const {
        int n = 0;
        for (const std::string& line : lines) n += line == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

class TestWorld : public Gameplay::IGameplayEventSource, public Gameplay::IPlayerManagerData {
public:
    explicit TestWorld(InGameData::MetaData metaData, InGameData::PlayerGameData player = {}) {
        auto meta = InGameData::MetaObjects::Build(std::move(metaData));
        if (!meta) {
            ADD_FAILURE() << "meta data did not build: " << meta.Error().Message;
            return;
        }
        metaObjects = std::move(meta.Value());
        playerObjects = std::make_unique<InGameData::PlayerObjects>(std::move(player), *metaObjects, settings);
        std::vector<int> ids;
        for (const auto* demon : playerObjects->Demons()) ids.push_back(demon->DemonId());
        cards = InGameData::DemonCardData::ForDemonIds(ids);
        cards.InitializeDemonCards(playerObjects->Demons());
        hub.Inject(*this);
        playerManager.Inject(*this, hub);
        playerManager.InitializePlayerManager(playerObjects->playerGameData().playerStats);
        hub.InitializeEvents();
        playerObjects->InitializeTechs();
        settings.SetGohStatsMultipliers(metaObjects->gohStatsMultipliers());
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    const std::vector<Gameplay::Detail::GoH*>& GatesOfHell() const override { return playerObjects->GatesOfHell(); }
    InGameData::DemonCardData& DemonCardsData() override { return cards; }
    void RequestSave() override { ++saveRequests; }
    const std::vector<int>& PlayerXPTiers() const override { return metaObjects->PlayerXPTiers(); }
    const InGameData::DemonLevelData& DemonLevelUpData() const override { return metaObjects->DemonLevelUpCosts(); }

    Gameplay::Detail::GoH& Gate(int id) { return *playerObjects->GetGoH(id); }
    Gameplay::Detail::Demon& Demon(int id) { return *playerObjects->FindDemon(id); }
    Gameplay::TechCard& Card(int techId) {
        for (Gameplay::TechCard* card : playerObjects->TechCards())
            if (card->TechId() == techId) return *card;
        throw std::runtime_error("no tech card " + std::to_string(techId));
    }

    InGameData::PlayerGameData Snapshot() { return playerObjects->GetPlayerData(playerManager, nullptr, 0); }
    // The saved form of a snapshot: key and JSON text of every user-data value.
    std::vector<std::pair<std::string, std::string>> SavedText() { return InGameData::UserDataLayout::Split(Snapshot()); }

    InGameData::UmbrakGameSettings settings;
    std::unique_ptr<InGameData::MetaObjects> metaObjects;
    InGameData::DemonCardData cards;
    Gameplay::GameplayEventManager hub;
    Gameplay::PlayerManager playerManager;
    // Last, so the live objects go first and never outlive the hub they raise into.
    std::unique_ptr<InGameData::PlayerObjects> playerObjects;
    int saveRequests = 0;
};

}  // namespace TestSupport
