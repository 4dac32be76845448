// FlushOnSuspend: sends the backend requests still queued when the app goes into the
// background, so a save made just before the switch reaches the backend even if the system
// ends the process while it is away (a phone does, without warning).
//
// A main-scene component, on the scene's last object but the injector, so every other
// component has had its pause first. Whatever drives the app — the headless loop, a window —
// gets this by calling Application::Suspend. Main thread. Collaborator (injected): GameServices.
#pragma once

#include "engine/core/Component.h"

namespace UmbrakGame {

class GameServices;

class FlushOnSuspend final : public Engine::Component {
public:
    void Inject(GameServices* services);
    void InjectDependencies(Engine::InjectionContext& context) override;

protected:
    void OnApplicationPause(bool paused) override;

private:
    GameServices* services = nullptr;
};

}  // namespace UmbrakGame
