// Application: the running app: its scenes, its frame loop, its clocks and its platform services.
//
// A driver (SDL window or headless) owns one Application and calls RunFrame once per frame.
// One frame, always in this order:
//   1. drain the main-thread queue (completions posted by worker threads);
//   2. advance time (Time::AdvanceFrame);
//   3. start step: Start on components enabled since the last frame;
//   4. update step: Update on every started, enabled, active component, in awake order;
//   5. routine step: resume the routines whose wait is over, in start order;
//   6. destroy step: objects and components marked by Engine::Destroy are disabled, destroyed
//      and freed;
//   7. scene step: requested unloads and loads take effect.
// Suspend/Resume are called by the driver between frames; no frames run while suspended (real
// time goes on, game time does not). Creating an Application resets the engine clocks: it stands
// for the start of the process. Main thread only, except MainThread().Post.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace Engine {

class IDeviceSettings;
class IInput;
class IAudioDevice;

namespace UI {
class IDisplay;
}

namespace Detail {
struct ContainerState;
}

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently created application; none once that one is destroyed.
    static Application* Current();

    SceneManager& Scenes() { return scenes; }
    MainThreadQueue& MainThread() { return mainThread; }
    RoutineScheduler& Routines() { return routines; }
    Resources& Templates() { return templates; }

    // Device settings; an in-memory store until a driver sets the persistent one.
    IDeviceSettings& Settings() { return *settings; }
    void SetSettings(std::unique_ptr<IDeviceSettings> store);
    // nullptr when the driver has no keyboard.
    IInput* Input() const { return input; }
    void SetInput(IInput* value) { input = value; }
    // The screen of a windowed or offscreen driver; nullptr in a plain headless run.
    UI::IDisplay* Display() const { return display; }
    void SetDisplay(UI::IDisplay* value) { display = value; }
    // Never null: a silent device until a driver sets a real one (or sets nullptr back).
    IAudioDevice& AudioDevice() const;
    void SetAudioDevice(IAudioDevice* value) { audioDevice = value; }

    // Loads the first scene at once, before the first frame. Precondition: not inside a frame.
    void Boot(int sceneIndex = 0);
    void RunFrame(double realDelta);
    bool InFrame() const { return inFrame; }

    void Suspend();
    void Resume();
    bool IsSuspended() const { return suspended; }

    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Engine side.
    Detail::ContainerState& Containers() { return *containers; }
    std::vector<Component*>& Registry() { return registry; }

private:
    friend class Detail::Lifecycle;

    void StartStep();
    void UpdateStep();
    void DestroyStep();
    void DeliverPause(bool paused);
    void CompactRegistry();

    MainThreadQueue mainThread;
    RoutineScheduler routines;
    Resources templates;
    std::unique_ptr<Detail::ContainerState> containers;
    std::unique_ptr<IDeviceSettings> settings;
    IInput* input = nullptr;
    UI::IDisplay* display = nullptr;
    IAudioDevice* audioDevice = nullptr;

    // Awakened components in awake order (nullptr where one was freed, until compaction).
    std::vector<Component*> registry;
    int registryIterating = 0;
    bool registryHasHoles = false;

    // Components added while a tree is being built, awakened when the build ends.
    int buildDepth = 0;
    std::vector<Component*> deferred;

    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;

    bool inFrame = false;
    bool suspended = false;
    bool quitRequested = false;

    // Declared last: scenes are torn down first, while everything above still exists.
    SceneManager scenes;
};

}  // namespace Engine
