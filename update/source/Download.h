#pragma once

#include "update/source/DownloadSettings.h"

#include <filesystem>
#include <functional>
#include <string>

struct DownloadResult {
    // A 2xx answer arrived and its body is stored whole in the target.
    bool arrived = false;
    // Why not, in a few words for the debug list ("HTTP 404", "Timeout", the transfer's own).
    std::string reason;
};

// One GET of the URL (blanks around it removed) into the target, which is replaced. The body
// is handed on in pieces of 512 bytes; after each piece pending events are handled and, when
// the answer announced its size, showProgress gets the share read so far in per cent,
// rounded half to even. Anything but a 2xx answer stored whole (an error status, a failed
// transfer or write) leaves the target empty.
DownloadResult DownloadFile(const std::string& url, const std::filesystem::path& target,
                            const DownloadSettings& settings, const std::function<void(int percent)>& showProgress);

// A package: the same GET, except that a download that ends early keeps what arrived beside
// the target (PartialDownload.h), and the next download of the same URL asks only for the
// rest, with Range and If-Range naming the kept bytes by the validator their answer gave. A
// partial answer is appended only when it is exactly that rest; any other 2xx answer is the
// package from its first byte, and a partial answer that is not the rest (or a range the
// server cannot give) has the package asked for whole. The progress is that of the whole
// package. The target is absent until the whole package is there; then the kept files are
// gone.
DownloadResult DownloadPackage(const std::string& url, const std::filesystem::path& target,
                               const DownloadSettings& settings, const std::function<void(int percent)>& showProgress);

// The connectivity probe: true only when a 2xx answer, asked for past every cache, is stored
// whole in the target. A failure leaves no target.
bool FetchUrlToFile(const std::string& url, const std::filesystem::path& target, const DownloadSettings& settings);
