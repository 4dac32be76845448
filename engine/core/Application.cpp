/*
 * Runs the main loop over a flat registry of components. A frame drains queued main-thread work,
 * advances time, starts and updates components, ticks routines, carries out destroy requests, and
 * only then applies pending scene changes. Empty registry slots stay null while a pass is walking
 * the list and are squeezed out afterwards.
 */
#include "engine/core/Application.h"

#include "engine/core/ContainerState.h"
#include "engine/core/IAudioDevice.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MemoryDeviceSettings.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
Application* current = nullptr;
// Destroy requests that keep making destroy requests stop here for this frame.
constexpr int MaxDestroyRounds = 8;
}  // namespace

IAudioDevice& Application::AudioDevice() const {
    static SilentAudioDevice silent;
    return audioDevice != nullptr ? *audioDevice : silent;
}

Application::Application()
    : containers(std::make_unique<Detail::ContainerState>()),
      settings(std::make_unique<MemoryDeviceSettings>()),
      scenes(*this) {
    Time::Reset();
    current = this;
}

// Pending destroys are carried out before the scenes unload. A newer Application may already be
// the current one, so the pointer is cleared only if it is still this.
Application::~Application() {
    DestroyStep();
    scenes.UnloadEverything();
    if (current == this) current = nullptr;
}

Application* Application::Current() {
    return current;
}

void Application::SetSettings(std::unique_ptr<IDeviceSettings> store) {
    if (store) settings = std::move(store);
}

void Application::Boot(int sceneIndex) {
    scenes.LoadScene(sceneIndex);
    scenes.ApplyPending();
    CompactRegistry();
}

void Application::RunFrame(double realDelta) {
    // A nested call from inside a frame does nothing, nor does a frame while suspended.
    if (inFrame || suspended) return;
    inFrame = true;
    mainThread.Drain();
    Time::AdvanceFrame(realDelta, true);
    StartStep();
    UpdateStep();
    routines.Tick();
    DestroyStep();
    scenes.ApplyPending();
    CompactRegistry();
    inFrame = false;
}

void Application::StartStep() {
    ++registryIterating;
    // The count is fixed up front, so components added during the pass wait for a later one;
    // indexing stays valid if the registry reallocates.
    for (std::size_t i = 0, n = registry.size(); i < n; ++i) {
        Component* c = registry[i];
        if (c != nullptr && c->IsActiveAndEnabled() && !c->HasStarted() && !c->IsMarkedForDestroy())
            Detail::Lifecycle::CallStart(*c);
    }
    --registryIterating;
}

void Application::UpdateStep() {
    ++registryIterating;
    for (std::size_t i = 0, n = registry.size(); i < n; ++i) {
        Component* c = registry[i];
        if (c != nullptr && c->IsActiveAndEnabled() && c->HasStarted() && !c->IsMarkedForDestroy())
            Detail::Lifecycle::CallUpdate(*c);
    }
    --registryIterating;
}

void Application::DestroyStep() {
    for (int round = 0; round < MaxDestroyRounds && (!destroyObjects.empty() || !destroyComponents.empty()); ++round) {
        // The lists are taken out first, so requests made during teardown gather in fresh ones for
        // the next round.
        std::vector<GameObject*> objects = std::move(destroyObjects);
        std::vector<Component*> components = std::move(destroyComponents);
        destroyObjects.clear();
        destroyComponents.clear();
        Detail::Lifecycle::TearDown(*this, objects, components);
    }
    CompactRegistry();
}

void Application::Suspend() {
    if (suspended) return;
    suspended = true;
    DeliverPause(true);
}

void Application::Resume() {
    if (!suspended) return;
    suspended = false;
    DeliverPause(false);
}

void Application::DeliverPause(bool paused) {
    ++registryIterating;
    for (std::size_t i = 0, n = registry.size(); i < n; ++i) {
        Component* c = registry[i];
        // Started or not, an active component is told.
        if (c != nullptr && c->IsActiveAndEnabled() && !c->IsMarkedForDestroy())
            Detail::Lifecycle::CallPause(*c, paused);
    }
    --registryIterating;
}

void Application::CompactRegistry() {
    // Erasing during a pass would shift components under its index and skip some.
    if (registryIterating > 0 || !registryHasHoles) return;
    std::erase(registry, nullptr);
    // Closing [A, null, B] moves B from slot 2 to 1, so stored indices are rewritten.
    for (std::size_t i = 0; i < registry.size(); ++i) registry[i]->registryIndex = i;
    registryHasHoles = false;
}

}  // namespace Engine
