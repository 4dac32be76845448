// The small components the screens share: SafeSetActive (UIShowExtensions), a link opened by a
// control (OpenExternalLink), an object shown only on some platforms (PlatformSpecificComponent)
// and an effect object that removes itself after its lifetime (AutoDestroy). Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Routine.h"

namespace Platform {
class IUrlOpener;
}

namespace UI {

struct UIShowExtensions {
    // A missing object is ignored.
    static void SafeSetActive(Engine::GameObject* object, bool active);
};

class OpenExternalLink final : public Engine::Component {
public:
    explicit OpenExternalLink(std::string url = {}) : url(std::move(url)) {}
    std::string url;

    void Inject(Platform::IUrlOpener* opener) { urlOpener = opener; }
    void InjectDependencies(Engine::InjectionContext& context) override;
    // Opens `url` with the platform's handler (nothing without one).
    void OpenLink();

private:
    Platform::IUrlOpener* urlOpener = nullptr;
};

enum class RuntimePlatform { Desktop, Android, IOS, Web };

// Which platform this build is; the game program sets it once at start (desktop by default).
struct CurrentPlatform {
    static inline RuntimePlatform Value = RuntimePlatform::Desktop;
};

class PlatformSpecificComponent final : public Engine::Component {
public:
    bool showOnIOS = true;
    bool showOnAndroid = true;

protected:
    // On Android the object is active exactly when showOnAndroid; on iOS when showOnIOS; other
    // platforms leave it as built.
    void Start() override;
};

class AutoDestroy final : public Engine::Component {
public:
    explicit AutoDestroy(float lifetimeInSeconds = 15) : lifetimeInSeconds(lifetimeInSeconds) {}
    float lifetimeInSeconds;

protected:
    void Start() override;

private:
    Engine::Routine DestroyLater(double seconds);
};

}  // namespace UI
