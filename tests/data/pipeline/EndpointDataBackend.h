// EndpointDataBackend: the pipeline's backend interface on a real backend entry point, for tests.
// Each call goes through Endpoint::Handle at once (so the backend state is visible right after
// the call) and its callback is posted to the app's main-thread queue, so it runs in the next
// frame, as the game's client delivers answers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "backend/api/ApiRequest.h"
#include "backend/api/Endpoint.h"
#include "backend/api/WireTime.h"
#include "data/pipeline/IDataBackend.h"
#include "engine/core/Application.h"

namespace PipelineTesting {

// Translates the pipeline's typed calls into API requests handled in the same process, and the
// JSON replies back into typed callbacks. Each method builds a body and gives Send a function that
// unpacks the reply's data; Send adds the ticket, counts the call and chooses between data and
// error. Posted callbacks own copies of what they need and do not touch this object. The endpoint
// and the application are held by reference and must outlive it.
class EndpointDataBackend : public InGameData::IDataBackend {
public:
    EndpointDataBackend(const Backend::Api::Endpoint& endpoint, Engine::Application& app)
        : endpoint(endpoint), app(app) {}

    // A session as the login flow leaves it; an unknown ticket still counts as logged in.
    void SetSession(std::string sessionTicket) { ticket = std::move(sessionTicket); }
    // Counts every request sent, refused ones included, so a test can tell whether a call was made
    // at all.
    int Calls() const { return calls; }

    // Looks only at the stored ticket and does not ask the endpoint. Setting an empty ticket
    // therefore logs the client out.
    bool IsClientLoggedIn() const override { return !ticket.empty(); }

    void GetTime(std::function<void(Utility::DateTime)> onSuccess, ErrorCallback onError) override {
        Send(
            "/Client/GetTime", nlohmann::json::object(),
            [onSuccess](const nlohmann::json& data) {
                // A missing or unreadable time throws here, inside the frame that runs the
                // callback, and does not go to onError.
                onSuccess(Backend::Api::ParseWireTime(data.at("Time").get<std::string>()).value());
            },
            std::move(onError));
    }

    void GetTitleData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) override {
        Send(
            "/Client/GetTitleData", nlohmann::json::object(),
            [onSuccess](const nlohmann::json& data) {
                KeyValues values;
                // A reply without Data is a success with an empty map, not an error.
                const auto found = data.find("Data");
                if (found != data.end())
                    for (auto it = found->begin(); it != found->end(); ++it)
                        values.emplace(it.key(), it->get<std::string>());
                onSuccess(values);
            },
            std::move(onError));
    }

    void GetUserData(std::function<void(const KeyValues&)> onSuccess, ErrorCallback onError) override {
        Send(
            "/Client/GetUserData", nlohmann::json::object(),
            [onSuccess](const nlohmann::json& data) {
                // Unlike title data, each user value is wrapped in an object:
                // {"Gates":{"Value":"[]"}} yields Gates with the text "[]". An entry without
                // Value, or with one that is not a string, throws.
                KeyValues values;
                const auto found = data.find("Data");
                if (found != data.end())
                    for (auto it = found->begin(); it != found->end(); ++it)
                        values.emplace(it.key(), it->at("Value").get<std::string>());
                onSuccess(values);
            },
            std::move(onError));
    }

    void UpdateUserData(const KeyValues& data, std::function<void()> onSuccess, ErrorCallback onError) override {
        // Data starts as an object so that an empty update sends {} and not null.
        nlohmann::json body = {{"Data", nlohmann::json::object()}};
        for (const auto& [key, value] : data) body["Data"][key] = value;
        Send(
            "/Client/UpdateUserData", body, [onSuccess](const nlohmann::json&) { onSuccess(); }, std::move(onError));
    }

    void UpdatePlayerStatistics(const std::vector<Statistic>& statistics, std::function<void()> onSuccess,
                                ErrorCallback onError) override {
        // Made an array explicitly, so an empty list is sent as [] and not as null.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& s : statistics) list.push_back({{"StatisticName", s.StatisticName}, {"Value", s.Value}});
        Send(
            "/Client/UpdatePlayerStatistics", {{"Statistics", list}},
            [onSuccess](const nlohmann::json&) { onSuccess(); }, std::move(onError));
    }

    void ExecuteCloudScript(const std::string& functionName, const nlohmann::json& parameter,
                            std::function<void(const nlohmann::json&)> onSuccess, ErrorCallback onError) override {
        nlohmann::json body = {{"FunctionName", functionName}};
        // A null parameter is left out of the body, while an empty object is sent as it is.
        if (!parameter.is_null()) body["FunctionParameter"] = parameter;
        // onError is copied here, not moved, because both the data callback and Send need it: one
        // for failures of the script, the other for failures of the call.
        Send(
            "/Client/ExecuteCloudScript", body,
            [onSuccess, onError](const nlohmann::json& data) {
                // A failed script still arrives in a successful reply, so its Error member is
                // checked before the result is used. The 500 is set here and not read from the
                // reply; the whole data goes along as the report.
                if (data.contains("Error") && !data["Error"].is_null()) {
                    onError({500, data["Error"].value("Message", std::string()), "", data.dump()});
                    return;
                }
                // A script that returned nothing gives a null result, which still counts as
                // success.
                onSuccess(data.value("FunctionResult", nlohmann::json()));
            },
            onError);
    }

private:
    void Send(const std::string& path, const nlohmann::json& body, std::function<void(const nlohmann::json&)> onData,
              ErrorCallback onError) {
        ++calls;
        const std::string text = body.dump();
        Backend::Api::ApiRequest request;
        request.Path = path;
        request.Body = text;
        request.ClientAddress = "127.0.0.1";
        // Without a ticket the header is left out altogether, so the endpoint sees a call with no
        // session.
        if (!ticket.empty()) request.Headers.emplace_back("X-Authorization", ticket);
        const Backend::Api::ApiResponse response = endpoint.Handle(request);
        // With exceptions turned off, a body that is not JSON gives a discarded value, which is
        // not an object and so ends as an error below.
        const nlohmann::json reply = nlohmann::json::parse(response.Body, nullptr, false);
        // is_object comes first because value throws on anything else. Code 200 alone is not
        // enough: a reply without data, or with an error beside it, is a failure.
        const bool ok =
            reply.is_object() && reply.value("code", 0) == 200 && reply.contains("data") && !reply.contains("error");
        if (ok) {
            // The data is copied into the closure, since reply is gone by the time the next frame
            // runs it.
            app.MainThread().Post([onData, data = reply["data"]] { onData(data); });
            return;
        }
        // For a reply that is no object the code stays as Error sets it by default, and only the
        // report tells what arrived.
        Error error;
        if (reply.is_object()) {
            error.ErrorCode = reply.value("errorCode", 0);
            error.ErrorMessage = reply.value("errorMessage", std::string());
            // The details are kept as JSON text, so their structure does not matter to the
            // receiver.
            if (reply.contains("errorDetails")) error.ErrorDetails = reply["errorDetails"].dump();
        }
        error.Report = response.Body;
        app.MainThread().Post([onError, error] { onError(error); });
    }

    // Both are borrowed; the queue used for posting belongs to the application.
    const Backend::Api::Endpoint& endpoint;
    Engine::Application& app;
    std::string ticket;
    int calls = 0;
};

}  // namespace PipelineTesting
