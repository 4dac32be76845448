// IAppLifecycle: the game's requests to quit the app or to reload it from its first scene
// (after a refused device session, a forced update, an account reset).
//
// Main thread only; both only record the request, which takes effect at the frame's fixed
// points. ApplicationLifecycle forwards to Engine::Application; RecordingAppLifecycle is the
// fake.
#pragma once

#include "engine/core/Application.h"

namespace Platform {

class IAppLifecycle {
public:
    virtual ~IAppLifecycle() = default;
    virtual void RequestQuit() = 0;
    virtual void RequestReload() = 0;
};

class ApplicationLifecycle final : public IAppLifecycle {
public:
    explicit ApplicationLifecycle(Engine::Application& app) : app(app) {}
    void RequestQuit() override { app.Quit(); }
    void RequestReload() override { app.Scenes().LoadScene(0, Engine::LoadSceneMode::Single); }

private:
    Engine::Application& app;
};

class RecordingAppLifecycle final : public IAppLifecycle {
public:
    void RequestQuit() override { ++Quits; }
    void RequestReload() override { ++Reloads; }
    int Quits = 0;
    int Reloads = 0;
};

}  // namespace Platform
