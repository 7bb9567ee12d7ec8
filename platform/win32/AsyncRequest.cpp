#include "platform/win32/AsyncRequest.h"

#include "platform/EventPump.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <atomic>

namespace {

// How long one wait lasts before events are handled again, when no message wakes it.
constexpr DWORD PollMilliseconds = 50;

} // namespace

// What WinHTTP's threads report of one request. What they write before setting the event
// is read after it.
struct RequestProgress {
    RequestProgress() : done(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~RequestProgress() { CloseHandle(done); }

    HANDLE done;
    DWORD error = 0;
    DWORD bytes = 0;
    std::atomic<DWORD> secureFailure = 0;
    AsyncRequest::CertificateJudge judge;
    std::string fault;
    // The judge closed the request.
    std::atomic<bool> refused = false;
};

namespace {

using Share = std::shared_ptr<RequestProgress>;

void Judge(HINTERNET request, RequestProgress& progress)
{
    PCCERT_CONTEXT certificate = nullptr;
    DWORD size = sizeof certificate;
    if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &certificate, &size)) {
        // Through a proxy the tunnel may not be open yet; the request is announced again once it is.
        if (GetLastError() == ERROR_WINHTTP_INCORRECT_HANDLE_STATE)
            return;
        certificate = nullptr;
    }
    std::string fault = certificate ? progress.judge(certificate) : "the server showed no certificate";
    CertFreeCertificateContext(certificate);
    if (fault.empty())
        return;
    progress.fault = fault;
    progress.refused = true;
    WinHttpCloseHandle(request);
}

void CALLBACK OnStatus(HINTERNET request, DWORD_PTR context, DWORD status, void* information, DWORD length)
{
    auto* share = reinterpret_cast<Share*>(context);
    if (!share)
        return;
    RequestProgress& progress = **share;
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDING_REQUEST:
        if (progress.judge && !progress.refused)
            Judge(request, progress);
        return;
    case WINHTTP_CALLBACK_STATUS_SECURE_FAILURE:
        progress.secureFailure = *static_cast<const DWORD*>(information);
        return;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        SetEvent(progress.done);
        delete share;
        return;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        progress.error = static_cast<const WINHTTP_ASYNC_RESULT*>(information)->dwError;
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        progress.bytes = length;
        break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        progress.bytes = *static_cast<const DWORD*>(information);
        break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        break;
    default:
        return;
    }
    SetEvent(progress.done);
}

constexpr DWORD Notifications = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_SECURE_FAILURE
    | WINHTTP_CALLBACK_FLAG_SEND_REQUEST | WINHTTP_CALLBACK_FLAG_HANDLES;

} // namespace

AsyncRequest::AsyncRequest(HINTERNET connection, const std::wstring& path, bool secure, CertificateJudge judge)
    : request_(WinHttpOpenRequest(connection, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                  WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0)),
      progress_(std::make_shared<RequestProgress>())
{
    progress_->judge = std::move(judge);
    if (!request_)
        return;
    theirs_ = new Share(progress_);
    auto context = reinterpret_cast<DWORD_PTR>(theirs_);
    if (!WinHttpSetOption(request_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)
        || WinHttpSetStatusCallback(request_, OnStatus, Notifications, 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
        WinHttpCloseHandle(request_);
        request_ = nullptr;
    }
}

AsyncRequest::~AsyncRequest()
{
    if (request_ && !progress_->refused)
        WinHttpCloseHandle(request_);
    if (!request_)
        delete theirs_;
}

DWORD AsyncRequest::Await(BOOL started)
{
    if (!started)
        return progress_->refused ? ERROR_WINHTTP_SECURE_FAILURE : GetLastError();
    for (;;) {
        DWORD woken = MsgWaitForMultipleObjectsEx(1, &progress_->done, PollMilliseconds, QS_ALLINPUT, 0);
        PumpEvents();
        if (progress_->refused)
            return ERROR_WINHTTP_SECURE_FAILURE;
        if (woken == WAIT_OBJECT_0)
            return progress_->error;
        if (woken == WAIT_FAILED)
            return GetLastError();
    }
}

DWORD AsyncRequest::Send(const std::wstring& headers)
{
    progress_->error = 0;
    ResetEvent(progress_->done);
    return Await(WinHttpSendRequest(request_, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                    headers.empty() ? 0 : static_cast<DWORD>(-1), WINHTTP_NO_REQUEST_DATA, 0, 0,
                                    reinterpret_cast<DWORD_PTR>(theirs_)));
}

DWORD AsyncRequest::ReceiveResponse()
{
    progress_->error = 0;
    ResetEvent(progress_->done);
    return Await(WinHttpReceiveResponse(request_, nullptr));
}

DWORD AsyncRequest::Read(char* buffer, DWORD size, DWORD& read)
{
    // A read of more than has arrived waits for the rest, so first what has arrived (at
    // least a byte, or the end), then no more than that.
    read = 0;
    progress_->error = 0;
    progress_->bytes = 0;
    ResetEvent(progress_->done);
    if (DWORD error = Await(WinHttpQueryDataAvailable(request_, nullptr)))
        return error;
    DWORD available = std::min(progress_->bytes, size);
    if (available == 0)
        return 0;
    progress_->bytes = 0;
    ResetEvent(progress_->done);
    DWORD error = Await(WinHttpReadData(request_, buffer, available, nullptr));
    read = error ? 0 : progress_->bytes;
    return error;
}

DWORD AsyncRequest::SecureFailure() const
{
    return progress_->secureFailure;
}

std::string AsyncRequest::CertificateFault() const
{
    return progress_->refused ? progress_->fault : std::string();
}

std::string AsyncRequest::Header(DWORD query) const
{
    DWORD bytes = 0;
    WinHttpQueryHeaders(request_, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0)
        return {};
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request_, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    value.resize(bytes / sizeof(wchar_t));
    return TextOfWide(value);
}
