#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a GET reaches its server.
struct DownloadSettings {
    // A file of trusted certificates (PEM) for a shop's own server; empty: the system's.
    std::string certificateFile;
    // Seconds to wait for the connection.
    long connectSeconds = 30;
    // Seconds without a byte after which a transfer fails.
    long stallSeconds = 60;
};

// What is known of an answer before its body.
struct ResponseHead {
    long status = 0;
    // The announced length of the body, -1 when the answer announced none.
    std::int64_t announcedSize = -1;
    // These headers' values as sent, blanks around them removed; empty when absent.
    std::string etag;
    std::string lastModified;
    std::string contentRange;
};

// What a GET hands its answer to while it arrives. Only 2xx answers get here, so an error
// page can never be taken for the file.
class ResponseReceiver {
public:
    virtual ~ResponseReceiver() = default;

    // Once, before the first byte of the body (or at the end of an empty one), with the head
    // of the last answer (redirects are followed before it); false refuses the answer and
    // stops the transfer.
    virtual bool Begin(const ResponseHead& head) = 0;

    // The next bytes of the body, in whatever sizes the transfer delivers; false stops it.
    virtual bool Receive(std::string_view bytes) = 0;
};

struct HttpOutcome {
    // A 2xx answer arrived whole and the receiver took all of it.
    bool completed = false;
    // Why not, in a few words for the debug list.
    std::string reason;
    // The status of the last answer; 0 when none came.
    long status = 0;
};

// One GET of the URL with the extra request header lines ("Name: value"). Follows at most 5
// redirects; http and https only, for the URL and every redirect; certificates are always
// checked, host name included. A file the settings name holds the trusted certificates: on
// Windows in addition to the system's trusted authorities, with libcurl in their place.
// The system's proxy settings apply (with libcurl, the standard proxy variables). Pending
// window events are handled all the while, also while no byte arrives. One transfer at a
// time, on the calling thread.
HttpOutcome HttpGet(const std::string& url, const std::vector<std::string>& headers, const DownloadSettings& settings,
                    ResponseReceiver& receiver);
