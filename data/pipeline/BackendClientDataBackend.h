// BackendClientDataBackend: the pipeline's backend interface on the game's backend client.
//
// Main thread only, like the client. The client must outlive this object. Every answer keeps
// the client's delivery (later, on the main thread); an answer the client cannot read (a time
// that does not parse) goes to the error callback.
#pragma once

#include "data/backend/IBackendClient.h"
#include "data/pipeline/IDataBackend.h"

namespace InGameData {

class BackendClientDataBackend final : public IDataBackend {
public:
    explicit BackendClientDataBackend(IBackendClient& client) : client(client) {}

    bool IsClientLoggedIn() const override { return client.IsClientLoggedIn(); }
    void GetTime(std::function<void(Utility::DateTime)> onSuccess, ErrorCallback onError) override;
    void GetTitleData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) override;
    void GetUserData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) override;
    void UpdateUserData(const KeyValues& data, std::function<void()> onSuccess, ErrorCallback onError) override;
    void UpdatePlayerStatistics(const std::vector<Statistic>& statistics, std::function<void()> onSuccess,
                                ErrorCallback onError) override;
    void ExecuteCloudScript(const std::string& functionName, const nlohmann::json& parameter,
                            std::function<void(const nlohmann::json&)> onSuccess, ErrorCallback onError) override;

    // The client's report in the pipeline's form; Report holds every field as JSON.
    static Error FromClientError(const BackendError& error);

private:
    IBackendClient& client;
};

}  // namespace InGameData
