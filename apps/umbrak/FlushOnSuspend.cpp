/*
 * Asks GameServices to flush the backend when the app pauses; a resume, or a missing GameServices,
 * does nothing.
 */
#include "apps/umbrak/FlushOnSuspend.h"

#include "apps/umbrak/GameServices.h"
#include "engine/core/InjectionContext.h"

namespace UmbrakGame {

void FlushOnSuspend::InjectDependencies(Engine::InjectionContext& context) {
    context.Call(this, &FlushOnSuspend::Inject);
}

void FlushOnSuspend::Inject(GameServices* gameServices) {
    services = gameServices;
}

void FlushOnSuspend::OnApplicationPause(bool paused) {
    if (paused && services != nullptr) services->FlushBackend();
}

}  // namespace UmbrakGame
