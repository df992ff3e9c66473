/*
 * Sends one HTTP or HTTPS request through WinHTTP and gathers the answer into an HttpAnswer. The
 * URL is split first. Then a session, a connection and a request handle are opened in that order,
 * each held by an InternetHandle, so every return path closes them, the inner ones first. Any
 * system call that fails ends the exchange through one lambda that clears status and body and
 * turns the last error into words. The body is read in the pieces WinHTTP says are ready, up to
 * kMostAnswerBytes.
 */
#include "platform/win32/win32_http_exchange.h"

#include "platform/win32/win32_windows.h"

#include <winhttp.h>

#include <string>

namespace platform {

namespace {

// Closes a WinHTTP handle when it goes.
class InternetHandle {
public:
    // Takes a handle that may be null; the bool conversion tells which, so each open is checked
    // before the handle is used.
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_ != nullptr) WinHttpCloseHandle(handle_);
    }
    // Copying is deleted so that no handle is ever closed twice.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HINTERNET handle_;
};

// Addresses are ASCII here: the board's own, typed by the player.
std::wstring widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Maps the WinHTTP errors a player is likely to meet to a phrase; any other code falls through to
// a message carrying its decimal value.
std::string inWords(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_CANNOT_CONNECT: return "cannot connect";
        case ERROR_WINHTTP_TIMEOUT: return "no answer in time";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "its name is not known";
        case ERROR_WINHTTP_CONNECTION_ERROR: return "the connection broke";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID: return "its certificate is not trusted here";
        case ERROR_WINHTTP_INVALID_URL:
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return "not an http:// or https:// address";
        default: return "the request failed (WinHTTP error " + std::to_string(error) + ")";
    }
}

}  // namespace

HttpAnswer winHttpExchange(const HttpRequest& request, int seconds) {
    HttpAnswer answer;
    // Captures answer by reference and returns a copy. Every failure path therefore gets status 0,
    // an empty body and the words of GetLastError, which must still hold the failing call's error
    // when the lambda runs.
    const auto failed = [&answer] {
        answer.status = 0;
        answer.body.clear();
        answer.problem = inWords(GetLastError());
        return answer;
    };
    const std::wstring url = widened(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1: the parts are pointed out within url.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    // With the lengths of -1 above, lpszHostName, lpszUrlPath and lpszExtraInfo point into url
    // itself, so url must outlive their use below.
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return failed();
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    if (!secure && parts.nScheme != INTERNET_SCHEME_HTTP) {
        answer.problem = inWords(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
        return answer;
    }
    // The part pointers are not terminated at the part's end, so each part is copied by its
    // length.
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.empty()) target = L"/";

    InternetHandle session(WinHttpOpen(L"shooter", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return failed();
    // The same limit in milliseconds applies to resolving, connecting, sending and receiving: 10
    // seconds gives 10000 to each.
    const int ms = seconds * 1000;
    WinHttpSetTimeouts(session.get(), ms, ms, ms, ms);
    InternetHandle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return failed();
    const std::wstring method = widened(request.method);
    InternetHandle asked(WinHttpOpenRequest(connection.get(), method.c_str(), target.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            secure ? WINHTTP_FLAG_SECURE : 0));
    if (!asked) return failed();
    // With redirects switched off, a 3xx answer comes back as it is, with its own status.
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(asked.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
    const std::wstring headers =
        request.contentType.empty() ? std::wstring() : L"Content-Type: " + widened(request.contentType) + L"\r\n";
    const auto length = static_cast<DWORD>(request.body.size());
    // The cast only meets WinHTTP's non-const parameter type; the body is sent from request as it
    // stands.
    void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    // -1 as the header length means the header string is null-terminated. The body length is given
    // both as the data length and as the total, so the whole body goes in this one call.
    if (!WinHttpSendRequest(asked.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            static_cast<DWORD>(-1L), body, length, length, 0) ||
        !WinHttpReceiveResponse(asked.get(), nullptr)) {
        return failed();
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    // The status is asked for as a number written into a DWORD, so status and size must stay
    // DWORD-sized.
    if (!WinHttpQueryHeaders(asked.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        return failed();
    }
    // What comes back is the service's to choose: only so much of it is taken.
    for (;;) {
        DWORD ready = 0;
        if (!WinHttpQueryDataAvailable(asked.get(), &ready)) return failed();
        if (ready == 0) break;
        // The limit is checked before reading, on what is held plus what is ready. With a limit of
        // 1000, 900 bytes held and 200 ready, nothing more is read and the whole body is dropped.
        if (answer.body.size() + ready > kMostAnswerBytes) {
            answer.body.clear();
            answer.problem = "its answer is longer than " + std::to_string(kMostAnswerBytes) + " bytes";
            return answer;
        }
        const std::size_t at = answer.body.size();
        answer.body.resize(at + ready);
        DWORD read = 0;
        if (!WinHttpReadData(asked.get(), &answer.body[at], ready, &read)) return failed();
        // Fewer bytes than were ready may arrive, so the string is shrunk to what was actually
        // read.
        answer.body.resize(at + read);
    }
    // The status is set only after the whole body is in, so no failure above returns a real
    // status.
    answer.status = static_cast<int>(status);
    return answer;
}

}  // namespace platform
