/*
 * Posts each request through one libcurl handle that is kept for the life of the transport. The
 * constructor prepares libcurl and the handle, and Send resets the handle, sets every option
 * again, performs the transfer and translates the result. Collect gathers the reply during the
 * transfer and stops it when the size limit is passed. Since the handle is shared by successive
 * calls, two Sends must not run at the same time.
 */
#include "data/backend/HttpTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace InGameData {

namespace {

struct Body {
    std::string Text;
    std::size_t Limit = 0;
    bool Overflowed = false;
};

// Returning fewer bytes than were offered makes curl end the transfer with a write error. With a
// limit of 1000 and 900 bytes stored, a chunk of 100 is kept and one of 101 ends it.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t bytes = size * count;
    if (body->Text.size() + bytes > body->Limit) {
        body->Overflowed = true;
        return 0;  // curl aborts the transfer
    }
    body->Text.append(data, bytes);
    return bytes;
}

void InitializeCurlOnce() {
    // Global setup is shared by the process, so several transports, even on different threads, run
    // it a single time.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Defined here so that the header needs no curl types; the destructor of the transport stands
// below it for the same reason.
struct HttpTransport::Handle {
    CURL* easy = nullptr;
    ~Handle() {
        if (easy) curl_easy_cleanup(easy);
    }
};

HttpTransport::HttpTransport(HttpTransportSettings settings) : settings(std::move(settings)) {
    InitializeCurlOnce();
    while (!this->settings.BaseUrl.empty() && this->settings.BaseUrl.back() == '/') this->settings.BaseUrl.pop_back();
    handle = std::make_unique<Handle>();
    // Can return null; Send tests for that and reports an undelivered request.
    handle->easy = curl_easy_init();
}

HttpTransport::~HttpTransport() = default;

std::string HttpTransport::HostedBaseUrl(const std::string& titleId) { return "https://" + titleId + ".playfabapi.com"; }

TransportReply HttpTransport::Send(const TransportRequest& request) {
    TransportReply reply;
    CURL* easy = handle->easy;
    if (!easy) {
        reply.FailureMessage = "the HTTP client could not be initialized";
        return reply;
    }
    // Reset clears the options of the previous request but keeps its open connection.
    curl_easy_reset(easy);
    std::string url = settings.BaseUrl + "/" + request.Operation;
    // The handle keeps pointers to this and to errorText after Send returns. The reset at the
    // start of the next call drops them before the handle is used again.
    Body body;
    body.Limit = settings.MaxReplyBytes;
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.Headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // No Content-Type is added here, and curl marks a POST body as form data by default, so the
    // caller's headers must name the JSON type.
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Curl does not copy the body, so request must stay unchanged until the transfer ends. The
    // explicit size below lets it contain null bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.ConnectTimeoutMilliseconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.TotalTimeoutMilliseconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for timeouts
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: a 302 goes back to the caller as an ordinary delivered status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);

    CURLcode code = curl_easy_perform(easy);
    // Freed only after the transfer, because curl reads the list while it runs.
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        // The overflow is tested first, since curl itself would only report a failed write. Next
        // comes the detailed error text, then the general text for the code.
        reply.FailureMessage = body.Overflowed ? "the backend's reply is larger than allowed"
                               : errorText[0] ? std::string(errorText)
                                              : std::string(curl_easy_strerror(code));
        return reply;
    }
    // Must be a long, the type curl writes for this query.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    reply.Delivered = true;
    reply.HttpStatus = static_cast<int>(status);
    reply.Body = std::move(body.Text);
    return reply;
}

}  // namespace InGameData
