// IDataBackend: the backend operations the data pipeline uses — server time, title data, user
// data, statistics and server-side scripts — in the shape of the game's backend client.
//
// Every operation returns at once; exactly one of its two callbacks is called later, on the main
// thread (never inside the call). Callers that may be destroyed before the answer must guard
// their callbacks themselves. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace InGameData {

class IDataBackend {
public:
    // The backend's error report: its message, the per-field details and the full report, as text.
    struct Error {
        int ErrorCode = 0;
        std::string ErrorMessage;
        std::string ErrorDetails;
        std::string Report;
    };
    struct Statistic {
        std::string StatisticName;
        int Value = 0;
    };
    using KeyValues = std::map<std::string, std::string, std::less<>>;
    using ErrorCallback = std::function<void(const Error&)>;

    virtual ~IDataBackend() = default;

    virtual bool IsClientLoggedIn() const = 0;
    // The backend clock (UTC).
    virtual void GetTime(std::function<void(Utility::DateTime)> onSuccess, ErrorCallback onError) = 0;
    // Every title-data key with its text.
    virtual void GetTitleData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) = 0;
    // Every user-data key of the logged-in player with its value text.
    virtual void GetUserData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) = 0;
    // Sets the given keys; removes none.
    virtual void UpdateUserData(const KeyValues& data, std::function<void()> onSuccess, ErrorCallback onError) = 0;
    virtual void UpdatePlayerStatistics(const std::vector<Statistic>& statistics, std::function<void()> onSuccess,
                                        ErrorCallback onError) = 0;
    // A script error counts as an error; the success callback gets the function's return value.
    virtual void ExecuteCloudScript(const std::string& functionName, const nlohmann::json& parameter,
                                    std::function<void(const nlohmann::json&)> onSuccess, ErrorCallback onError) = 0;
};

}  // namespace InGameData
