// PlayFabAuthService: an outside identity service (Facebook, Google Play Games) that can sign
// the player in and tie that identity to the backend account.
//
// Abstract scene component; main thread only. Every callback runs later on the main thread,
// never inside the call, and not at all once the component is gone.
#pragma once

#include <functional>
#include <string>

#include "accounts/auth/PlayFabAuthResult.h"
#include "engine/core/Component.h"

namespace Accounts {

class PlayFabAuthService : public Engine::Component {
public:
    using ReadyCallback = std::function<void(bool)>;
    using ResultCallback = std::function<void(const PlayFabAuthResult&)>;

    // Prepares the outside service; reports whether it is ready.
    virtual void Initialize(ReadyCallback resultCallback) = 0;
    // Signs in to the outside service; reports the outcome.
    virtual void Login(ReadyCallback resultCallback) = 0;
    virtual void Logout() = 0;
    // Signs in to the backend with the outside identity.
    virtual void LoginToPlayFab(ResultCallback resultCallback) = 0;
    // Ties the outside identity to the current backend account; `force` takes it from another.
    virtual void LinkToPlayFab(bool force, ResultCallback resultCallback) = 0;
    virtual void UnlinkFromPlayFab(ResultCallback resultCallback) = 0;
    virtual bool IsInitialized() const = 0;
    // Signed in to the outside service.
    virtual bool IsLoggedIn() const = 0;
    // The name the account menu logs ("Facebook", "GooglePlay").
    virtual std::string ServiceName() const = 0;

    // Login, then `action` when signed in afterwards, else `errorAction`.
    void LoginAndRun(std::function<void()> action, std::function<void()> errorAction);
};

}  // namespace Accounts
