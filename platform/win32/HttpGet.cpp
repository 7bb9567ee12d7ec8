#include "platform/HttpGet.h"

#include "platform/TextLines.h"
#include "platform/win32/AsyncRequest.h"
#include "platform/win32/ServerCertificate.h"
#include "platform/win32/WideText.h"

#include <shlwapi.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr int MaxRedirects = 5;

// Large enough that a fast server is read in few, large deliveries.
constexpr DWORD ReadBytes = 256 * 1024;

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

bool IsRedirect(long status) { return status >= 300 && status <= 399 && status != 304; }

// WinHTTP's time-outs are ints of milliseconds; a longer time is as good as none.
int Milliseconds(long seconds)
{
    constexpr long Longest = std::numeric_limits<int>::max() / 1000;
    return static_cast<int>(std::min(seconds, Longest) * 1000);
}

struct HandleCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The system's proxy settings (those of the user's network settings, automatic detection and
// configuration scripts included) and the settings' time-outs; redirects are followed here,
// so that each hop is checked as the first one is.
Handle OpenSession(const DownloadSettings& settings)
{
    Handle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
    if (!session)
        return session;
    int connect = Milliseconds(settings.connectSeconds);
    int stall = Milliseconds(settings.stallSeconds);
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!WinHttpSetTimeouts(session.get(), connect, connect, stall, stall)
        || !WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never)) {
        DWORD error = GetLastError();
        session.reset();
        SetLastError(error);
    }
    return session;
}

std::string ErrorText(DWORD error, DWORD secureFailure)
{
    switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
    // Wine hands on the socket's error when no byte came in time.
    case WSAETIMEDOUT: return "Timeout";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "Could not resolve the host name";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "Could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "The connection to the server was broken";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "The server's answer is not HTTP";
    case ERROR_WINHTTP_INVALID_URL: return "Malformed address";
    // Wine refuses a certificate with the first, and tells no flags.
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_FAILURE:
        if (secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA)
            return "the server's certificate is not signed by a trusted authority";
        if (secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID)
            return "the server's certificate is for another host";
        if (secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID)
            return "the server's certificate has expired or is not valid yet";
        if (secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED)
            return "the server's certificate was revoked";
        return "the secure connection to the server failed (its certificate or the handshake)";
    default: return "WinHTTP error " + std::to_string(error);
    }
}

// Where one request goes.
struct Address {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;
    bool secure = false;
};

// The address of an http or https URL (its fragment is not sent), or why there is none.
std::optional<Address> AddressOf(const std::string& url, std::string& reason)
{
    std::size_t colon = url.find("://");
    std::string scheme = ToLowerAscii(url.substr(0, colon));
    if (colon == std::string::npos || (scheme != "http" && scheme != "https")) {
        reason = colon == std::string::npos ? "Malformed address" : "Protocol \"" + url.substr(0, colon) + "\" not supported";
        return std::nullopt;
    }
    std::wstring wide = WideOfText(url.substr(0, url.find('#')));
    URL_COMPONENTS parts {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) || parts.dwHostNameLength == 0) {
        reason = "Malformed address";
        return std::nullopt;
    }
    Address address;
    address.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    address.port = parts.nPort;
    address.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    address.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (address.path.empty())
        address.path = L"/";
    address.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return address;
}

// A Location, perhaps relative, against the URL that answered with it.
std::string RedirectTarget(const std::string& url, const std::string& location)
{
    std::wstring base = WideOfText(url);
    std::wstring relative = WideOfText(location);
    DWORD length = 1;
    wchar_t probe[1];
    UrlCombineW(base.c_str(), relative.c_str(), probe, &length, 0);
    std::wstring combined(length, L'\0');
    if (FAILED(UrlCombineW(base.c_str(), relative.c_str(), combined.data(), &length, 0)))
        return location;
    combined.resize(length);
    return TextOfWide(combined);
}

std::int64_t AnnouncedSize(const AsyncRequest& request)
{
    if (ToLowerAscii(request.Header(WINHTTP_QUERY_TRANSFER_ENCODING)).find("chunked") != std::string::npos)
        return -1;
    std::string text(TrimBlanks(request.Header(WINHTTP_QUERY_CONTENT_LENGTH)));
    std::int64_t size = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size >= 0 ? size : -1;
}

// One request and the head of its answer.
struct Exchange {
    Handle connection;
    std::unique_ptr<AsyncRequest> request;
    ResponseHead head;
    std::string location;
};

// Sends the GET and waits for the head of the answer. With trusted certificates of the
// settings, WinHTTP lets an unknown authority through the handshake and the server's
// certificate is judged in full here instead, before the request is sent.
std::optional<Exchange> Ask(HINTERNET session, const Address& address, const std::wstring& headers,
                            const TrustedCertificates* trusted, std::string& reason)
{
    AsyncRequest::CertificateJudge judge;
    if (trusted)
        judge = [host = address.host, trusted](PCCERT_CONTEXT certificate) {
            return ServerCertificateFault(certificate, host, *trusted);
        };
    Exchange exchange;
    exchange.connection.reset(WinHttpConnect(session, address.host.c_str(), address.port, 0));
    if (exchange.connection)
        exchange.request = std::make_unique<AsyncRequest>(exchange.connection.get(), address.path, address.secure,
                                                          std::move(judge));
    if (!exchange.request || !exchange.request->Opened()) {
        reason = ErrorText(GetLastError(), 0);
        return std::nullopt;
    }
    AsyncRequest& request = *exchange.request;
    // A connection kept for later could serve a request whose certificate file is another.
    DWORD oneRequest = WINHTTP_DISABLE_KEEP_ALIVE;
    WinHttpSetOption(request.Handle(), WINHTTP_OPTION_DISABLE_FEATURE, &oneRequest, sizeof oneRequest);
    if (trusted) {
        DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
        WinHttpSetOption(request.Handle(), WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    }
    if (DWORD error = request.Send(headers)) {
        reason = request.CertificateFault();
        if (reason.empty())
            reason = ErrorText(error, request.SecureFailure());
        return std::nullopt;
    }
    if (DWORD error = request.ReceiveResponse()) {
        reason = ErrorText(error, 0);
        return std::nullopt;
    }
    std::string status = request.Header(WINHTTP_QUERY_STATUS_CODE);
    std::from_chars(status.data(), status.data() + status.size(), exchange.head.status);
    exchange.head.announcedSize = AnnouncedSize(request);
    exchange.head.etag = TrimBlanks(request.Header(WINHTTP_QUERY_ETAG));
    exchange.head.lastModified = TrimBlanks(request.Header(WINHTTP_QUERY_LAST_MODIFIED));
    exchange.head.contentRange = TrimBlanks(request.Header(WINHTTP_QUERY_CONTENT_RANGE));
    exchange.location = TrimBlanks(request.Header(WINHTTP_QUERY_LOCATION));
    return exchange;
}

// The body of a 2xx answer, handed on as it arrives; the receiver hears of the answer with
// its first byte, or at the end of an empty body.
HttpOutcome Take(Exchange& exchange, ResponseReceiver& receiver)
{
    long status = exchange.head.status;
    bool begun = false;
    auto begin = [&] {
        if (begun)
            return true;
        begun = true;
        return receiver.Begin(exchange.head);
    };
    std::string buffer(ReadBytes, '\0');
    std::int64_t received = 0;
    for (;;) {
        DWORD read = 0;
        if (DWORD error = exchange.request->Read(buffer.data(), ReadBytes, read))
            return {false, ErrorText(error, 0), status};
        if (read == 0)
            break;
        received += read;
        if (!begin())
            return {false, "the answer was refused", status};
        if (!receiver.Receive({buffer.data(), read}))
            return {false, "the body could not be taken", status};
    }
    std::int64_t announced = exchange.head.announcedSize;
    if (announced >= 0 && received < announced)
        return {false, "transfer closed with " + std::to_string(announced - received) + " bytes remaining to read",
                status};
    if (!begin())
        return {false, "the answer was refused", status};
    return {true, "", status};
}

std::wstring HeaderLines(const std::vector<std::string>& headers)
{
    std::string lines;
    for (const std::string& header : headers)
        lines += header + "\r\n";
    return WideOfText(lines);
}

} // namespace

HttpOutcome HttpGet(const std::string& url, const std::vector<std::string>& headers, const DownloadSettings& settings,
                    ResponseReceiver& receiver)
{
    Handle session = OpenSession(settings);
    if (!session)
        return {false, "WinHTTP could not start: " + ErrorText(GetLastError(), 0)};
    std::wstring headerLines = HeaderLines(headers);
    // Read at the first secure address, and before it is asked.
    std::optional<TrustedCertificates> trusted;
    std::string next = url;
    for (int redirects = 0;; ++redirects) {
        std::string reason;
        std::optional<Address> address = AddressOf(next, reason);
        if (!address)
            return {false, reason};
        bool ownAuthorities = address->secure && !settings.certificateFile.empty();
        if (ownAuthorities && !trusted)
            trusted.emplace(settings.certificateFile);
        if (ownAuthorities && trusted->Empty())
            return {false, "no certificate could be read from " + settings.certificateFile};
        std::optional<Exchange> exchange = Ask(session.get(), *address, headerLines,
                                               ownAuthorities ? &*trusted : nullptr, reason);
        if (!exchange)
            return {false, reason};
        long status = exchange->head.status;
        if (IsRedirect(status) && !exchange->location.empty()) {
            if (redirects == MaxRedirects)
                return {false, "Maximum (" + std::to_string(MaxRedirects) + ") redirects followed", status};
            next = RedirectTarget(next, exchange->location);
            continue;
        }
        if (!IsSuccess(status))
            return {false, "HTTP " + std::to_string(status), status};
        return Take(*exchange, receiver);
    }
}
