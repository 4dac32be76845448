// TrackedBackendClient: the game's backend client as the scene sees it — every call forwarded to
// the real client, with a count of the calls whose answer has not run yet, and an observer told
// of every answer (which operation, and its error if it failed).
//
// The headless frame loop reads InFlight to hold virtual time still while the backend works,
// so a minute of play never races a slow answer; the game's services count the saves the
// backend acknowledged and keep the latest failure through the observer. Main thread only,
// like the client it wraps; the inner client must outlive this object.
#pragma once

#include <functional>
#include <string_view>

#include "data/backend/BackendOperations.h"
#include "data/backend/IBackendClient.h"

namespace UmbrakGame {

class TrackedBackendClient final : public InGameData::IBackendClient {
public:
    // Runs before the call's own callback; `error` is nullptr on success.
    using AnswerObserver = std::function<void(std::string_view operation, const InGameData::BackendError* error)>;

    explicit TrackedBackendClient(InGameData::IBackendClient& inner, AnswerObserver observer = {})
        : inner(inner), observer(std::move(observer)) {}

    int InFlight() const { return inFlight; }
    // Calls made so far.
    long Calls() const { return calls; }

    bool IsClientLoggedIn() const override { return inner.IsClientLoggedIn(); }
    void ForgetAllCredentials() override { inner.ForgetAllCredentials(); }
    Utility::Event<const InGameData::BackendError&>& OnSessionRejected() override { return inner.OnSessionRejected(); }

#define UMBRAK_TRACKED_OPERATION(Operation, Request, Result)                                                      \
    void Operation(const InGameData::Request& request, InGameData::SuccessCallback<InGameData::Result> onSuccess, \
                   InGameData::ErrorCallback onError) override {                                                  \
        Begin();                                                                                                  \
        inner.Operation(request, TrackSuccess(#Operation, std::move(onSuccess)),                                  \
                        TrackError(#Operation, std::move(onError)));                                              \
    }
    UMBRAK_BACKEND_OPERATIONS(UMBRAK_TRACKED_OPERATION)
#undef UMBRAK_TRACKED_OPERATION

private:
    void Begin() {
        ++inFlight;
        ++calls;
    }
    // Exactly one of a call's two callbacks runs, so each wrapper ends the call once.
    template <typename Callback>
    Callback TrackSuccess(const char* operation, Callback callback) {
        return [this, operation, callback = std::move(callback)](const auto& value) {
            --inFlight;
            if (observer) observer(operation, nullptr);
            if (callback) callback(value);
        };
    }
    InGameData::ErrorCallback TrackError(const char* operation, InGameData::ErrorCallback callback) {
        return [this, operation, callback = std::move(callback)](const InGameData::BackendError& error) {
            --inFlight;
            if (observer) observer(operation, &error);
            if (callback) callback(error);
        };
    }

    InGameData::IBackendClient& inner;
    AnswerObserver observer;
    int inFlight = 0;
    long calls = 0;
};

}  // namespace UmbrakGame
