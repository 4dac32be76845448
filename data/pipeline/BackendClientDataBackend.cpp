/*
 * Adapts the pipeline's backend calls to the game client: each request method fills a client
 * request, unwraps the result into pipeline types and passes it to the caller's callback. Client
 * failures go through Forward, which converts them with FromClientError. GetTime can also fail
 * here, when the client has answered but the time does not parse. Success callbacks are called
 * without a check, so they must hold a function, whereas an empty error callback is accepted.
 */
#include "data/pipeline/BackendClientDataBackend.h"

#include "data/backend/WireTime.h"

namespace InGameData {
namespace {

// The returned lambda owns the callback, so it stays usable after the method that started the
// request has returned.
InGameData::ErrorCallback Forward(IDataBackend::ErrorCallback onError) {
    return [onError = std::move(onError)](const BackendError& error) {
        if (onError) onError(BackendClientDataBackend::FromClientError(error));
    };
}

}  // namespace

IDataBackend::Error BackendClientDataBackend::FromClientError(const BackendError& error) {
    Error converted;
    converted.ErrorCode = error.Error;
    converted.ErrorMessage = error.ErrorMessage;
    // Without this test, absent details would be stored as the text "null". The report below still
    // lists them as a JSON null.
    if (!error.ErrorDetails.is_null()) converted.ErrorDetails = error.ErrorDetails.dump();
    const nlohmann::json report = {{"error", error.ErrorName},
                                   {"errorCode", error.Error},
                                   {"code", error.HttpStatus},
                                   {"errorMessage", error.ErrorMessage},
                                   {"errorDetails", error.ErrorDetails}};
    // By default dump throws on invalid UTF-8; the replace handler substitutes U+FFFD instead, so
    // a badly encoded message still yields a report. The indent of -1 keeps it on one line.
    converted.Report = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return converted;
}

void BackendClientDataBackend::GetTime(std::function<void(Utility::DateTime)> onSuccess, ErrorCallback onError) {
    // onError is copied for both callbacks rather than moved: the evaluation order of arguments is
    // unspecified, so a move into Forward could leave the success lambda with an empty callback.
    client.GetTime(
        GetTimeRequest{},
        [onSuccess, onError](const GetTimeResult& result) {
            const auto time = ParseWireTime(result.Time);
            if (time) {
                onSuccess(*time);
            } else if (onError) {
                // To the client this answer was a success, so the forwarded error callback will
                // not run. The error is built here and carries the unreadable time text in its
                // message.
                onError({BackendError::InvalidResponseCode, "The backend time cannot be read: " + result.Time, "", ""});
            }
        },
        Forward(onError));
}

void BackendClientDataBackend::GetTitleData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) {
    client.GetTitleData(
        GetTitleDataRequest{},
        [onSuccess](const GetTitleDataResult& result) { onSuccess(KeyValues(result.Data.begin(), result.Data.end())); },
        Forward(std::move(onError)));
}

void BackendClientDataBackend::GetUserData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) {
    client.GetUserData(
        GetUserDataRequest{},
        [onSuccess](const GetUserDataResult& result) {
            KeyValues values;
            for (const auto& [key, record] : result.Data) values.emplace(key, record.Value);
            onSuccess(values);
        },
        Forward(std::move(onError)));
}

void BackendClientDataBackend::UpdateUserData(const KeyValues& data, std::function<void()> onSuccess,
                                              ErrorCallback onError) {
    UpdateUserDataRequest request;
    request.Data.insert(data.begin(), data.end());
    client.UpdateUserData(
        request, [onSuccess](const UpdateUserDataResult&) { onSuccess(); }, Forward(std::move(onError)));
}

void BackendClientDataBackend::UpdatePlayerStatistics(const std::vector<Statistic>& statistics,
                                                      std::function<void()> onSuccess, ErrorCallback onError) {
    UpdatePlayerStatisticsRequest request;
    // Entries are sent in the given order, and repeated names are not merged.
    for (const auto& statistic : statistics) {
        StatisticUpdate update;
        update.StatisticName = statistic.StatisticName;
        update.Value = statistic.Value;
        request.Statistics.push_back(std::move(update));
    }
    client.UpdatePlayerStatistics(
        request, [onSuccess](const UpdatePlayerStatisticsResult&) { onSuccess(); }, Forward(std::move(onError)));
}

void BackendClientDataBackend::ExecuteCloudScript(const std::string& functionName, const nlohmann::json& parameter,
                                                  std::function<void(const nlohmann::json&)> onSuccess,
                                                  ErrorCallback onError) {
    ExecuteCloudScriptRequest request;
    request.FunctionName = functionName;
    request.FunctionParameter = parameter;
    // The script's result is passed on uninterpreted, so callers must check its shape themselves,
    // as DataChangesDetector does.
    client.ExecuteCloudScript(
        request, [onSuccess](const ExecuteCloudScriptResult& result) { onSuccess(result.FunctionResult); },
        Forward(std::move(onError)));
}

}  // namespace InGameData
