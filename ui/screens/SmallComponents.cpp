/*
 * Independent helpers: a null-tolerant activation call, a link opener, a platform switch applied
 * in Start, and a timed removal run as a coroutine.
 */
#include "ui/screens/SmallComponents.h"

#include "engine/core/GameObject.h"
#include "platform/IUrlOpener.h"

namespace UI {

void UIShowExtensions::SafeSetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void OpenExternalLink::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &OpenExternalLink::Inject);
}

void OpenExternalLink::OpenLink() {
    // An empty url, which is the constructor's default, opens nothing.
    if (urlOpener != nullptr && !url.empty()) urlOpener->OpenUrl(url);
}

void PlatformSpecificComponent::Start() {
    switch (CurrentPlatform::Value) {
        case RuntimePlatform::Android: Object().SetActive(showOnAndroid); break;
        case RuntimePlatform::IOS: Object().SetActive(showOnIOS); break;
        // Desktop and Web land here, so neither flag affects them.
        default: break;
    }
}

void AutoDestroy::Start() { StartRoutine(DestroyLater(lifetimeInSeconds)); }

// Suspends for the given time, then destroys the whole object, not just this component.
Engine::Routine AutoDestroy::DestroyLater(double seconds) {
    co_await Engine::WaitSeconds{seconds};
    Engine::Destroy(Object());
}

}  // namespace UI
