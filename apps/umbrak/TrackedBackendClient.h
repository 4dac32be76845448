// TrackedBackendClient: the game's backend client as the scene sees it — every call forwarded to
// the real client, with a count of the calls whose answer has not run yet.
//
// The headless frame loop reads InFlight to hold virtual time still while the backend works,
// so a minute of play never races a slow answer. Main thread only, like the client it wraps;
// the inner client must outlive this object.
#pragma once

#include "data/backend/BackendOperations.h"
#include "data/backend/IBackendClient.h"

namespace UmbrakGame {

class TrackedBackendClient final : public InGameData::IBackendClient {
public:
    explicit TrackedBackendClient(InGameData::IBackendClient& inner) : inner(inner) {}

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
        inner.Operation(request, Track(std::move(onSuccess)), Track(std::move(onError)));                         \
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
    Callback Track(Callback callback) {
        return [this, callback = std::move(callback)](const auto& value) {
            --inFlight;
            if (callback) callback(value);
        };
    }

    InGameData::IBackendClient& inner;
    int inFlight = 0;
    long calls = 0;
};

}  // namespace UmbrakGame
