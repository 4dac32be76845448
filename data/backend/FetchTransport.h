// FetchTransport: the backend over HTTP(S) in the browser, through Emscripten's fetch — POST
// <BaseUrl>/<Operation> with the JSON body, as HttpTransport does with libcurl on the desktop.
//
// Each Send blocks its caller until the reply is in (a synchronous request), so it must run off
// the browser's main thread: the client's request worker, a Web Worker of the pthreads build.
// A reply with any HTTP status is delivered; no reply (unreachable, refused, timed out, the
// page's origin forbids it) is not, with the reason. Worker thread only (IBackendTransport).
#pragma once

#include "data/backend/HttpTransport.h"
#include "data/backend/IBackendTransport.h"

namespace InGameData {

class FetchTransport final : public IBackendTransport {
public:
    explicit FetchTransport(HttpTransportSettings settings);

    TransportReply Send(const TransportRequest& request) override;

private:
    HttpTransportSettings settings;
};

}  // namespace InGameData
