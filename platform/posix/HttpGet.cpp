#include "platform/HttpGet.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/TextLines.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace {

// How long one wait for the network lasts before events are handled again.
constexpr int PollMilliseconds = 50;

// Larger than libcurl's default, so a fast server is read in few, large deliveries.
constexpr long ReceiveBufferBytes = 256 * 1024;

// libcurl is set up once for the whole process, before its first transfer.
void EnsureCurlReady()
{
    static const struct Ready {
        Ready() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~Ready() { curl_global_cleanup(); }
    } ready;
}

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// What the callbacks of one transfer share.
struct Transfer {
    CURL* easy;
    ResponseReceiver& receiver;
    // Set once the request is on its way; a stall is counted from here or the last byte.
    std::optional<std::uint64_t> lastByte;
    ResponseHead head;
    bool begun = false;
    bool refused = false;

    long Status() const
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // Introduces the answer to the receiver once; false for an answer that is not 2xx or
    // that the receiver refused.
    bool BeginOnce()
    {
        if (begun || refused)
            return begun;
        long status = Status();
        if (!IsSuccess(status))
            return false;
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        head.status = status;
        head.announcedSize = length;
        refused = !receiver.Begin(head);
        begun = !refused;
        return begun;
    }

    // Each answer's header lines start with its status line, so a redirect's are forgotten.
    void TakeHeaderLine(std::string_view line)
    {
        while (line.ends_with('\n') || line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            head = {};
            return;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        std::string_view name = line.substr(0, colon);
        std::string value(TrimBlanks(line.substr(colon + 1)));
        if (EqualsIgnoringCase(name, "ETag"))
            head.etag = value;
        else if (EqualsIgnoringCase(name, "Last-Modified"))
            head.lastModified = value;
        else if (EqualsIgnoringCase(name, "Content-Range"))
            head.contentRange = value;
    }

    void Heard() { lastByte = CurrentClock().Milliseconds(); }

    bool Stalled(long stallSeconds) const
    {
        return lastByte && CurrentClock().Milliseconds() - *lastByte > static_cast<std::uint64_t>(stallSeconds) * 1000;
    }
};

int OnRequest(void* transfer, char*, char*, int, int)
{
    static_cast<Transfer*>(transfer)->Heard();
    return CURL_PREREQFUNC_OK;
}

size_t OnHeader(char* data, size_t size, size_t count, void* transfer)
{
    auto& state = *static_cast<Transfer*>(transfer);
    state.Heard();
    state.TakeHeaderLine({data, size * count});
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* transfer)
{
    auto& state = *static_cast<Transfer*>(transfer);
    state.Heard();
    if (!state.BeginOnce() || !state.receiver.Receive({data, size * count}))
        return 0; // stops the transfer
    return size * count;
}

template <auto Cleanup>
struct Deleter {
    void operator()(auto* handle) const { Cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, Deleter<curl_easy_cleanup>>;
using MultiHandle = std::unique_ptr<CURLM, Deleter<curl_multi_cleanup>>;
using HeaderList = std::unique_ptr<curl_slist, Deleter<curl_slist_free_all>>;

HeaderList MakeHeaderList(const std::vector<std::string>& headers)
{
    HeaderList list;
    for (const std::string& header : headers)
        list.reset(curl_slist_append(list.release(), header.c_str()));
    return list;
}

void SetOptions(CURL* easy, const std::string& url, const curl_slist* headers, const DownloadSettings& settings,
                Transfer& transfer, char* errorText)
{
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings.connectSeconds);
    if (!settings.certificateFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.certificateFile.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, OnRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
}

std::string Reason(CURLcode code, const char* errorText)
{
    return *errorText ? errorText : curl_easy_strerror(code);
}

} // namespace

HttpOutcome HttpGet(const std::string& url, const std::vector<std::string>& headers, const DownloadSettings& settings,
                    ResponseReceiver& receiver)
{
    EnsureCurlReady();
    EasyHandle easy(curl_easy_init());
    MultiHandle multi(curl_multi_init());
    if (!easy || !multi)
        return {false, "libcurl could not start"};
    HeaderList headerList = MakeHeaderList(headers);
    Transfer transfer {easy.get(), receiver, std::nullopt, {}, false, false};
    char errorText[CURL_ERROR_SIZE] = "";
    SetOptions(easy.get(), url, headerList.get(), settings, transfer, errorText);

    curl_multi_add_handle(multi.get(), easy.get());
    int running = 1;
    bool stalled = false;
    while (running) {
        if (CURLMcode failure = curl_multi_perform(multi.get(), &running); failure != CURLM_OK) {
            curl_multi_remove_handle(multi.get(), easy.get());
            return {false, curl_multi_strerror(failure)};
        }
        PumpEvents();
        if (running && transfer.Stalled(settings.stallSeconds)) {
            stalled = true;
            break;
        }
        if (running)
            curl_multi_poll(multi.get(), nullptr, 0, PollMilliseconds, nullptr);
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued))
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    curl_multi_remove_handle(multi.get(), easy.get());

    long status = transfer.Status();
    if (stalled)
        return {false, "Timeout", status};
    if ((code == CURLE_OK || code == CURLE_WRITE_ERROR) && !IsSuccess(status))
        return {false, "HTTP " + std::to_string(status), status};
    if (transfer.refused || (code == CURLE_OK && !transfer.BeginOnce()))
        return {false, "the answer was refused", status};
    if (code != CURLE_OK)
        return {false, Reason(code, errorText), status};
    return {true, "", status};
}
