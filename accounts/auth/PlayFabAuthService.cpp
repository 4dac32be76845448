/*
 * Runs one of two actions after a login attempt, chosen by asking IsLoggedIn() once Login answers;
 * the bool that Login reports is ignored, and either action may be empty.
 */
#include "accounts/auth/PlayFabAuthService.h"

namespace Accounts {

void PlayFabAuthService::LoginAndRun(std::function<void()> action, std::function<void()> errorAction) {
    Engine::Ref<PlayFabAuthService> self(this);
    Login([self, action = std::move(action), errorAction = std::move(errorAction)](bool) {
        auto* me = self.Get();
            if (me == nullptr) return;
        if (me->IsLoggedIn()) {
            if (action) action();
        } else if (errorAction) {
            errorAction();
        }
    });
}

}  // namespace Accounts
