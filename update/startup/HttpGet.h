#pragma once

#include "update/startup/DownloadSettings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a GET hands its answer to while it arrives. Only 2xx answers get here, so an error
// page can never be taken for the file.
class ResponseReceiver {
public:
    virtual ~ResponseReceiver() = default;

    // Once, before the first byte of the body (or at the end of an empty one): the status
    // and the announced length, -1 when the answer announced none.
    virtual void Begin(long status, std::int64_t announcedSize) = 0;

    // The next bytes of the body, in whatever sizes the transfer delivers; false stops it.
    virtual bool Receive(std::string_view bytes) = 0;
};

struct HttpOutcome {
    // A 2xx answer arrived whole and the receiver took all of it.
    bool completed = false;
    // Why not, in a few words for the debug list.
    std::string reason;
};

// One GET of the URL with the extra request header lines ("Name: value"). Follows at most 5
// redirects; http and https only, for the URL and every redirect; certificates are always
// checked (against the settings' file when it names one, else the system's). The standard
// proxy variables apply. Pending window events are handled all the while, also while no
// byte arrives. One transfer at a time, on the calling thread.
HttpOutcome HttpGet(const std::string& url, const std::vector<std::string>& headers, const DownloadSettings& settings,
                    ResponseReceiver& receiver);
