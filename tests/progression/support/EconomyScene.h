// EconomyScene (progression): the shared economy scene with the clock component and the
// progression managers — challenges, trophy road, notifications (also the wallet's mana-full
// scheduler) scheduling into an in-memory phone — registered as the game registers them.
#pragma once

#include "platform/ILocalNotifications.h"
#include "progression/challenges/ChallengeManager.h"
#include "progression/notifications/NotificationsManager.h"
#include "progression/trophyroad/TrophyRoadManager.h"
#include "tests/support/EconomyScene.h"

namespace ProgressionTesting {

class EconomyScene : public GameTesting::EconomyScene {
protected:
    EconomyScene() { withGameClock = true; }

    void AddComponents(Engine::Scene& s) override {
        auto& progression = s.CreateObject("Progression");
        challenges = &progression.AddComponent<Gameplay::ChallengeManager>();
        trophyRoad = &progression.AddComponent<Gameplay::TrophyRoadManager>();
        notificationsManager = &s.CreateObject("Notifications").AddComponent<Gameplay::NotificationsManager>();
    }
    void Register(Engine::WaspContainer& c) override {
        c.SetValue<Platform::ILocalNotifications>(&phone);
        c.SetValue<Gameplay::ChallengeManager>(challenges);
        c.SetValue<InGameData::IChallengeManagerLink>(challenges);
        c.SetValue<Gameplay::TrophyRoadManager>(trophyRoad);
        c.SetValue<Gameplay::NotificationsManager>(notificationsManager);
        c.SetValue<Economy::IManaFullScheduler>(notificationsManager);
    }

    Platform::MemoryLocalNotifications phone;
    Gameplay::ChallengeManager* challenges = nullptr;
    Gameplay::TrophyRoadManager* trophyRoad = nullptr;
    Gameplay::NotificationsManager* notificationsManager = nullptr;
};

}  // namespace ProgressionTesting
