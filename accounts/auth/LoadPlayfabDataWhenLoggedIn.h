// LoadPlayfabDataWhenLoggedIn: starts the three data reads (starting date, meta data, player
// data) as soon as the backend session exists, without waiting for the session claim.
//
// Component on the object of the game's DataReaderPlayFab; main thread only. Collaborator
// (injected): IBackendClient, whose session it checks once per frame. Preconditions: the reader
// sits on the same object (without one, nothing is read).
#pragma once

#include "engine/core/Component.h"

namespace InGameData {
class DataReaderPlayFab;
class IBackendClient;
}  // namespace InGameData

namespace Accounts {

class LoadPlayfabDataWhenLoggedIn : public Engine::Component {
public:
    void Inject(InGameData::IBackendClient* backendClient);
    void InjectDependencies(Engine::InjectionContext& context) override;

    bool ReadsStarted() const { return readsStarted; }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine LoadWhenLoggedIn();

    InGameData::DataReaderPlayFab* reader = nullptr;
    InGameData::IBackendClient* backendClient = nullptr;
    bool readsStarted = false;
};

}  // namespace Accounts
