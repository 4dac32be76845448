// A component that writes each lifecycle call it receives into a shared journal, as
// "<name>.<call>", so tests can compare whole call orders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace EngineTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder(Journal& journal, std::string tag) : journal(journal), tag(std::move(tag)) {}

    // Optional hooks, run after the call is recorded.
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    std::function<void(bool)> onPause;
    int updates = 0;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        if (recordUpdates) journal.push_back(tag + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        journal.push_back(tag + (paused ? ".Pause(true)" : ".Pause(false)"));
        if (onPause) onPause(paused);
    }

public:
    bool recordUpdates = true;

private:
    void Note(const char* call, const std::function<void()>& hook) {
        journal.push_back(tag + "." + call);
        if (hook) hook();
    }
    Journal& journal;
    std::string tag;
};

}  // namespace EngineTest
