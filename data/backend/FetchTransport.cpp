/*
 * Sends each request as a blocking browser fetch and turns the outcome into a TransportReply. Send
 * builds the URL and the flat header array, starts the fetch, sorts the result into no reply, too
 * large or delivered, and then closes it. The fetch gets pointers into the request and into local
 * variables, which works because the call returns only when the transfer has ended.
 */
#include "data/backend/FetchTransport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

namespace InGameData {

FetchTransport::FetchTransport(HttpTransportSettings transportSettings) : settings(std::move(transportSettings)) {
    while (!settings.BaseUrl.empty() && settings.BaseUrl.back() == '/') settings.BaseUrl.pop_back();
}

TransportReply FetchTransport::Send(const TransportRequest& request) {
    TransportReply reply;
    const std::string url = settings.BaseUrl + "/" + request.Operation;

    // The header list is name, value, name, value, …, null; the strings live in request.
    std::vector<const char*> headers;
    bool typed = false;
    for (const auto& [name, value] : request.Headers) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
        // Header names ignore case, so "content-type" from the caller also prevents the default
        // from being added.
        if (strcasecmp(name.c_str(), "Content-Type") == 0) typed = true;
    }
    headers.push_back("Accept");
    headers.push_back("application/json");
    if (!typed) {
        headers.push_back("Content-Type");
        headers.push_back("application/json");
    }
    headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    // Loading to memory fills fetch->data, and the synchronous flag makes the status readable as
    // soon as the call returns.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.requestHeaders = headers.data();
    attr.requestData = request.Body.data();
    attr.requestDataSize = request.Body.size();
    attr.timeoutMSecs = static_cast<unsigned long>(settings.TotalTimeoutMilliseconds);

    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (fetch == nullptr) {
        reply.FailureMessage = "the browser could not start the request to " + url;
        return reply;
    }
    // Status 0: no HTTP reply at all (network error, timeout, refused by the browser).
    if (fetch->status == 0) {
        reply.FailureMessage = "no reply from " + url + (fetch->statusText[0] != '\0' ? std::string(" (") + fetch->statusText + ")" : std::string());
    } else if (static_cast<std::size_t>(fetch->numBytes) > settings.MaxReplyBytes) {
        reply.FailureMessage = "the backend's reply is larger than allowed";
    } else {
        reply.Delivered = true;
        reply.HttpStatus = fetch->status;
        // Copied with its explicit length, because the data need not end in a null, and before the
        // close below, which frees it.
        reply.Body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    return reply;
}

}  // namespace InGameData
