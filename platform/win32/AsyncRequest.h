#pragma once

#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <functional>
#include <memory>
#include <string>

struct RequestProgress;

// One GET of a session opened with WINHTTP_FLAG_ASYNC, driven from the calling thread: each
// step is started and then waited for while pending events are handled, so the window stays
// served; WinHTTP's own time-outs end a step that a silent server would leave waiting.
class AsyncRequest {
public:
    // Judges the certificate of a secure server once the handshake is done and before the
    // request is sent: empty when it is trusted, else why not, and the request is closed
    // unsent.
    using CertificateJudge = std::function<std::string(PCCERT_CONTEXT certificate)>;

    // Opened() tells whether WinHTTP gave a request; the connection outlives it.
    AsyncRequest(HINTERNET connection, const std::wstring& path, bool secure, CertificateJudge judge = {});
    // Closes the request; what WinHTTP's threads still report of it is dropped.
    ~AsyncRequest();
    AsyncRequest(const AsyncRequest&) = delete;
    AsyncRequest& operator=(const AsyncRequest&) = delete;

    bool Opened() const { return request_ != nullptr; }
    HINTERNET Handle() const { return request_; }

    // Each step gives 0 when done, else the WinHTTP error code.
    DWORD Send(const std::wstring& headers);
    DWORD ReceiveResponse();
    // The next bytes of the body into the buffer, as many as have arrived (waiting for one at
    // least) and no more than it holds; 0 bytes read at its end.
    DWORD Read(char* buffer, DWORD size, DWORD& read);

    // The WINHTTP_CALLBACK_STATUS_FLAG_* that a failed handshake reported; 0 if none.
    DWORD SecureFailure() const;
    // Why the judge refused the server's certificate; empty when it did not.
    std::string CertificateFault() const;

    // The value of the answer's header, empty when it sent none.
    std::string Header(DWORD query) const;

private:
    DWORD Await(BOOL started);

    HINTERNET request_ = nullptr;
    // Shared with WinHTTP's threads until the request's last notification.
    std::shared_ptr<RequestProgress> progress_;
    // The share those threads hold, when they were given one.
    std::shared_ptr<RequestProgress>* theirs_ = nullptr;
};
