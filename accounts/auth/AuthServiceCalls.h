// AuthServiceCalls: the shared plumbing of the outside identity services — backend answers
// turned into PlayFabAuthResult, guarded against the component being gone.
//
// Internal to umbrak_auth; main thread only.
#pragma once

#include <memory>
#include <string>

#include "accounts/auth/PlayFabAuthService.h"
#include "data/backend/BackendError.h"

namespace Accounts::Detail {

// A result callback pair for any backend call: success → Ok, error → Failed(error).
template <typename Result>
struct AuthAnswer {
    std::shared_ptr<PlayFabAuthService::ResultCallback> callback;
    Engine::Ref<PlayFabAuthService> owner;

    auto OnSuccess() const {
        return [callback = callback, owner = owner](const Result&) {
            if (owner && *callback) (*callback)(PlayFabAuthResult::Ok());
        };
    }
    auto OnError() const {
        return [callback = callback, owner = owner](const InGameData::BackendError& error) {
            if (owner && *callback) (*callback)(PlayFabAuthResult::Failed(error));
        };
    }
};

template <typename Result>
AuthAnswer<Result> Answer(PlayFabAuthService* owner, PlayFabAuthService::ResultCallback callback) {
    return {std::make_shared<PlayFabAuthService::ResultCallback>(std::move(callback)),
            Engine::Ref<PlayFabAuthService>(owner)};
}

// The error a service reports when the platform sign-in failed or nothing can be called.
inline InGameData::BackendError ServiceError(const std::string& message) {
    InGameData::BackendError error;
    error.ErrorMessage = message;
    error.ErrorName = "IdentityServiceError";
    return error;
}

}  // namespace Accounts::Detail
