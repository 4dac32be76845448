// BenchScreens: what the headless screen benchmarks share to put the screens up with real
// texts: the default content's localization files merged into one table, and a scene context
// that hands the localization manager to the screens' injected components.
// Benchmark programs only, main thread.
#pragma once

#include <filesystem>
#include <string>

#include "accounts/localization/LocalizationManager.h"
#include "engine/core/WaspContainer.h"

namespace BenchSupport {

// The items of title/localization.json and title/localization_5.json under `contentDir`, as one
// localization document.
std::string MergedScreenTexts(const std::filesystem::path& contentDir);

// Offers `manager` (set once the scene has made it) to whatever the scene injects.
class LocalizationContext final : public Engine::WaspSceneContainer {
public:
    explicit LocalizationContext(Localization::LocalizationManager*& manager) : manager(manager) {}

protected:
    void SetContainer() override { SetValue<Localization::LocalizationManager>(manager); }

private:
    Localization::LocalizationManager*& manager;
};

}  // namespace BenchSupport
