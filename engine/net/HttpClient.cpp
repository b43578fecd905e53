/*
 * Runs HTTP transfers, each on a thread of its own, and brings the responses back to the main
 * thread. The send method starts a worker, which runs the blocking perform and then queues a
 * delivery on the director. While curl works, its callbacks fill a Transfer with body and headers,
 * and poll the cancel flag of the token the request began with. Redirects are followed by a loop
 * in perform, which starts the Transfer afresh for each hop. A shutdown cancels the current token,
 * installs a new one, joins the workers and then clears their callbacks.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/Url.h"

namespace eng {

namespace {

HttpClient* s_client = nullptr;
std::once_flag g_curlInit;

// State shared by perform and the curl callbacks of one request. It lives on the worker's stack,
// so it needs no lock; the cancel flag it points to is atomic because the main thread sets it. The
// body goes to file when that is set, otherwise into the string. Both overCap and fileError record
// why onWrite stopped, which curl's own code would not tell.
struct Transfer {
    const std::atomic<bool>* cancelled = nullptr;
    std::string body;
    FILE* file = nullptr;
    size_t total = 0;
    size_t cap = 0;
    bool overCap = false;
    bool fileError = false;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The cap is checked before anything is stored, so a body of exactly cap bytes passes. With a cap
// of 4194304 and 4194000 bytes stored, a block of 304 is taken and one of 305 refused. Counting
// here also covers replies that declare no length.
size_t onWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    if (t->total + len > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->total += len;
    if (t->file) {
        if (std::fwrite(data, 1, len, t->file) != len) {
            t->fileError = true;
            return 0;
        }
    } else {
        t->body.append(data, len);
    }
    return len;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Curl calls this once per header line. The split is at the first colon, so "X: a:b" gives the
// value "a:b"; the blank line that ends the headers has no colon and is skipped. Returning
// anything but len would abort the transfer.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    std::string line(data, len);
    if (line.compare(0, 5, "HTTP/") == 0) {
        t->headers.clear();  // a new response (after a redirect or 100-continue)
    } else {
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            t->headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return len;
}

// A non-zero return makes curl fail with CURLE_ABORTED_BY_CALLBACK. Curl keeps calling this while
// a connection is idle, so a cancelled request ends without waiting for its timeout.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled->load() ? 1 : 0;
}

void resetForNextHop(Transfer& t) {
    t.body.clear();
    t.headers.clear();
    t.total = 0;
    if (t.file) {
        // The redirect's own body is not part of the download.
        std::fflush(t.file);
        // Buffered bytes must be flushed before the cut, or they would land in the file after it.
        // Truncating does not move the file position; without the rewind the next body would start
        // at the old offset, behind a gap of zeros.
        if (::ftruncate(fileno(t.file), 0) != 0) t.fileError = true;
        std::rewind(t.file);
    }
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!s_client) s_client = new HttpClient();
    return s_client;
}

void HttpClient::destroyInstance() {
    delete s_client;
    s_client = nullptr;
}

HttpClient::HttpClient() : _director(Director::getInstance()), _token(std::make_shared<Token>()) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Workers use the client's _active counter, so they must be joined before the members go;
// destroying a joinable std::thread would also end the process.
HttpClient::~HttpClient() { shutdown(); }

void HttpClient::reapFinished() {
    // Caller holds _mutex.
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}

uint64_t HttpClient::send(HttpRequest request, HttpCallback cb) {
    uint64_t id = _nextId++;
    std::lock_guard<std::mutex> lock(_mutex);
    reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto delivery = std::make_shared<Delivery>();
    delivery->cb = std::move(cb);
    // The request keeps the token current at its start. A later shutdown replaces _token, so it
    // cancels this request but not those sent afterwards.
    std::shared_ptr<Token> token = _token;
    Director* director = _director;
    // Counted before the thread exists, so the worker's decrement cannot come first and wrap the
    // unsigned counter.
    ++_active;
    // The worker never touches the callback: it hands the response to the
    // main thread, where the callback runs (or, cancelled, is dropped).
    std::thread th([this, request = std::move(request), id, token, done, delivery, director]() mutable {
        HttpResponse resp = perform(request, id, *token);
        // With callerCommits a non-empty filePath names a temp file that the callback should take
        // over. If no callback runs, here or in the delivery, the file has to be removed.
        const bool uncommitted = request.callerCommits && !resp.filePath.empty();
        if (token->cancelled.load()) {
            if (uncommitted) std::remove(resp.filePath.c_str());
        } else {
            director->runOnMainThread([token, delivery, uncommitted, resp = std::move(resp)] {
                // Moved to a local first, so a callback that calls shutdown, which clears
                // delivery->cb, does not destroy itself while running.
                HttpCallback cb = std::move(delivery->cb);
                delivery->cb = nullptr;
                if (!token->cancelled.load() && cb) cb(resp);
                else if (uncommitted) std::remove(resp.filePath.c_str());
            });
        }
        --_active;
        // Set last: reapFinished joins under the lock once it sees this, and then has next to
        // nothing to wait for.
        done->store(true);
    });
    _workers.push_back(Worker{std::move(th), done, std::move(delivery)});
    return id;
}

void HttpClient::shutdown() {
    std::vector<Worker> workers;
    {
        // The lock covers just the swap; the joins below may take a while and run without it.
        std::lock_guard<std::mutex> lock(_mutex);
        _token->cancelled.store(true);
        _token = std::make_shared<Token>();  // later requests start afresh
        workers.swap(_workers);
    }
    for (auto& w : workers) {
        w.thread.join();
        // Drops what the callback holds now, even if its delivery is queued.
        w.delivery->cb = nullptr;
    }
}

HttpResponse HttpClient::perform(const HttpRequest& req, uint64_t id, const Token& token) {
    HttpResponse resp;
    resp.id = id;
    const char* method = req.method == HttpRequest::Method::Post ? "POST" : "GET";
    CURL* curl = curl_easy_init();
    if (!curl) {
        resp.error = "cannot create a curl handle";
        log("HttpClient: %s %s failed: %s", method, loggableUrl(req.url).c_str(), resp.error.c_str());
        return resp;
    }
    Transfer t;
    t.cancelled = &token.cancelled;
    t.cap = req.maxBodyBytes;
    std::string tmpPath;
    if (!req.toFile.empty()) {
        // Process id and request id keep two downloads to the same target apart: request 7 of
        // process 812 writes "a.png.part-812-7" for "a.png". Being in the same folder lets the
        // final rename stay within one file system.
        tmpPath = req.toFile + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(id);
        t.file = std::fopen(tmpPath.c_str(), "wb");
        if (!t.file) {
            resp.error = std::string("cannot write ") + tmpPath + ": " + std::strerror(errno);
            log("HttpClient: %s %s failed: %s", method, loggableUrl(req.url).c_str(),
                resp.error.c_str());
            curl_easy_cleanup(curl);
            return resp;
        }
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& h : req.headers) headers = curl_slist_append(headers, h.c_str());

    // Curl must not use signals for its timeouts, as it runs on worker threads here.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are judged hop by hop below, never followed by curl itself.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!req.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, req.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(req.timeoutMs, 10000L));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Veyrant/1.0");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    if (req.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        // Curl keeps this pointer without copying the bytes, so req.body must stay unchanged until
        // the last perform.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
    }

    std::string url = req.url;
    std::string redirectError;
    CURLcode rc = CURLE_OK;
    long status = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int hop = 0;; ++hop) {
        // The timeout covers the whole exchange, every hop together.
        const long spent = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        // With a timeout of 15000 ms and 4000 ms spent, the next hop gets 11000. The floor of 1
        // matters because curl takes 0 as no limit.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, req.timeoutMs - spent));
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        rc = curl_easy_perform(curl);
        status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // A 3xx reply without a Location, such as 304, leaves the loop here and is returned as a
        // completed exchange.
        if (rc != CURLE_OK || status < 300 || status >= 400 ||
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            break;
        // Copied because the string belongs to the curl handle and does not outlast the next
        // transfer.
        const std::string to = location;
        if (req.method != HttpRequest::Method::Get || !mayFollowRedirect(req.redirects, url, to)) {
            redirectError = "redirect (" + std::to_string(status) + ") to " + urlOrigin(to) + " refused";
            break;
        }
        // Here hop is the number of redirects already followed: the fifth is followed at hop 4,
        // and a sixth is refused at hop 5.
        if (hop >= HttpRequest::kMaxRedirects) {
            redirectError = "more than " + std::to_string(HttpRequest::kMaxRedirects) + " redirects";
            break;
        }
        url = to;
        resetForNextHop(t);
        errbuf[0] = 0;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // The order matters. A refused redirect leaves rc at CURLE_OK, and a stop by onWrite shows up
    // as a plain write error, so the recorded reasons are tested before rc.
    if (!redirectError.empty()) {
        resp.error = redirectError;
    } else if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
        resp.error = "body larger than " + std::to_string(req.maxBodyBytes) + " bytes";
    } else if (t.fileError) {
        resp.error = "cannot write " + tmpPath;
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        resp.error = "cancelled";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        resp.error = "timed out after " + std::to_string(req.timeoutMs) + " ms";
    } else if (rc != CURLE_OK) {
        resp.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }

    if (t.file) {
        bool written = std::fflush(t.file) == 0 && ::fsync(fileno(t.file)) == 0;
        // The close comes first in the expression so that it happens even when the flush failed.
        written = std::fclose(t.file) == 0 && written;
        if (resp.error.empty() && !written) resp.error = "cannot write " + tmpPath;
        // A 404 completes without an error, yet its body is not kept: the temp file is removed and
        // filePath stays empty. Data is synced before the rename, so the target name does not
        // appear ahead of its content.
        bool keep = resp.error.empty() && status >= 200 && status < 300;
        if (keep && !req.callerCommits && std::rename(tmpPath.c_str(), req.toFile.c_str()) != 0) {
            resp.error = "cannot rename to " + req.toFile + ": " + std::strerror(errno);
            keep = false;
        }
        if (keep) resp.filePath = req.callerCommits ? tmpPath : req.toFile;
        else std::remove(tmpPath.c_str());
    }

    // On an error the status stays 0 and headers and body stay empty. Cancelled transfers are not
    // logged.
    if (!resp.error.empty()) {
        // Nothing partial is handed on as if it had arrived.
        if (rc != CURLE_ABORTED_BY_CALLBACK)
            log("HttpClient: %s %s failed: %s", method, loggableUrl(req.url).c_str(),
                resp.error.c_str());
        return resp;
    }
    resp.status = status;
    resp.headers = std::move(t.headers);
    resp.body = std::move(t.body);
    return resp;
}

}  // namespace eng
