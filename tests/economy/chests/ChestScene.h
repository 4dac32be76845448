// ChestScene: the shared economy scene with the daily chest and the starter pack. The game has no
// clock component here: a start sets the clock running, and a test sets the game date with
// GameClockAt; a day of coin recharge passes on the backend's manual clock.
#pragma once

#include "economy/chests/DailyChestManager.h"
#include "economy/chests/TempFirstTimePackage.h"
#include "tests/support/EconomyScene.h"

namespace ChestTesting {

class ChestScene : public GameTesting::EconomyScene {
protected:
    void AddComponents(Engine::Scene& s) override {
        auto& rewards = s.CreateObject("Rewards");
        dailyChest = &rewards.AddComponent<Economy::DailyChestManager>();
        starterPack = &rewards.AddComponent<Economy::TempFirstTimePackage>();
    }
    void Register(Engine::WaspContainer& c) override {
        c.SetValue<Economy::DailyChestManager>(dailyChest);
        c.SetValue<Economy::TempFirstTimePackage>(starterPack);
    }
    void OnStarted() override { Gameplay::GameTurnManager::GameClockState = Gameplay::GameClockStates::running; }

    Economy::DailyChestManager* dailyChest = nullptr;
    Economy::TempFirstTimePackage* starterPack = nullptr;
};

}  // namespace ChestTesting
