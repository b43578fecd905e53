#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace eng {

namespace {

HttpClient* s_client = nullptr;
std::once_flag g_curlInit;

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

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled->load() ? 1 : 0;
}

// Query strings may carry ids or keys: logs show scheme, host and path only.
std::string loggableUrl(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    return "";
}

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
    std::shared_ptr<Token> token = _token;
    Director* director = _director;
    ++_active;
    std::thread th([this, request = std::move(request), cb = std::move(cb), id, token, done,
                    director]() mutable {
        HttpResponse resp = perform(request, id, *token);
        if (!token->cancelled.load() && cb) {
            director->runOnMainThread([token, cb = std::move(cb), resp = std::move(resp)] {
                if (!token->cancelled.load()) cb(resp);
            });
        }
        --_active;
        done->store(true);
    });
    _workers.push_back(Worker{std::move(th), done});
    return id;
}

uint64_t HttpClient::get(const std::string& url, HttpCallback cb,
                         const std::vector<std::string>& headers) {
    HttpRequest r;
    r.url = url;
    r.headers = headers;
    return send(std::move(r), std::move(cb));
}

uint64_t HttpClient::post(const std::string& url, const std::string& body, HttpCallback cb,
                          const std::vector<std::string>& headers) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = body;
    r.headers = headers;
    return send(std::move(r), std::move(cb));
}

uint64_t HttpClient::getToFile(const std::string& url, const std::string& path, HttpCallback cb,
                               const std::vector<std::string>& headers) {
    HttpRequest r;
    r.url = url;
    r.headers = headers;
    r.toFile = path;
    r.maxBodyBytes = 32u << 20;
    return send(std::move(r), std::move(cb));
}

void HttpClient::shutdown() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _token->cancelled.store(true);
        _token = std::make_shared<Token>();  // later requests start afresh
        workers.swap(_workers);
    }
    for (auto& w : workers) w.thread.join();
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

    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, req.timeoutMs);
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
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
    }

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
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
        written = std::fclose(t.file) == 0 && written;
        if (resp.error.empty() && !written) resp.error = "cannot write " + tmpPath;
        bool keep = resp.error.empty() && status >= 200 && status < 300;
        if (keep && std::rename(tmpPath.c_str(), req.toFile.c_str()) != 0) {
            resp.error = "cannot rename to " + req.toFile + ": " + std::strerror(errno);
            keep = false;
        }
        if (keep) resp.filePath = req.toFile;
        else std::remove(tmpPath.c_str());
    }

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
