#pragma once
// HTTP(S) requests over libcurl. Each request runs on its own worker thread;
// its response is handed to the main thread through the Director's queue, so
// callbacks only ever run there. Shutting down cancels and joins every
// outstanding request; no callback runs after that, and the callbacks of
// cancelled requests (with whatever they hold) are destroyed by shutdown, on
// the main thread. Send, shut down and destroy from the main thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

class Director;

struct HttpResponse {
    uint64_t id = 0;
    // HTTP status of a complete exchange; 0 when error is set.
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Empty when the exchange completed (any status); otherwise why it failed
    // (connection, timeout, body over the cap, cancelled, file error).
    std::string error;
    // getToFile: the written file on success (the temp file when the
    // request had callerCommits), else empty.
    std::string filePath;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // First header of that name, case-insensitive; "" when absent.
    std::string header(const std::string& name) const;
};

// Which redirects a request follows. None (the default) treats a redirect as
// an error: a request carrying credentials must never send them to a host
// the caller did not name. HttpsOnly follows at most kMaxRedirects hops, each
// from https to https, sending the request's headers to every hop (so only
// for requests without credentials); a redirect from or to plain http is an
// error.
enum class Redirects { None, HttpsOnly };

// Whether a reply for `from` that redirects to `to` may be followed.
bool mayFollowRedirect(Redirects policy, const std::string& from, const std::string& to);

struct HttpRequest {
    enum class Method { Get, Post };
    static constexpr int kMaxRedirects = 5;
    Method method = Method::Get;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // POST only
    long timeoutMs = 15000;            // whole exchange
    size_t maxBodyBytes = 4u << 20;    // larger bodies are refused
    Redirects redirects = Redirects::None;  // POST never follows one
    // A PEM file of certificates trusted besides the system's (a backend
    // with a private authority); empty: the system's only.
    std::string caFile;
    std::string toFile;                // download target (set by getToFile)
    // With toFile: a complete 2xx body is left in a temp file beside toFile
    // (HttpResponse::filePath) for the callback to check, then rename or
    // remove; a callback that is dropped removes it.
    bool callerCommits = false;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    static HttpClient* getInstance();
    // Cancels and joins outstanding requests, then drops the client.
    static void destroyInstance();

    // Returns the request id (also in the response). cb may be empty.
    uint64_t send(HttpRequest request, HttpCallback cb);
    uint64_t get(const std::string& url, HttpCallback cb,
                 const std::vector<std::string>& headers = {});
    uint64_t post(const std::string& url, const std::string& body, HttpCallback cb,
                  const std::vector<std::string>& headers = {});
    // Downloads into a temp file beside path and renames it to path on a
    // complete 2xx reply; on any failure path is left untouched.
    uint64_t getToFile(const std::string& url, const std::string& path, HttpCallback cb,
                       const std::vector<std::string>& headers = {});

    // Cancels and joins outstanding requests; their callbacks never run. The
    // client can be used again afterwards.
    void shutdown();
    // Requests whose worker has not finished yet.
    size_t activeRequests() const { return _active.load(); }

    ~HttpClient();

private:
    HttpClient();
    struct Token {
        std::atomic<bool> cancelled{false};
    };
    // The callback, touched on the main thread only, so whatever it holds is
    // released there whether the request is answered or cancelled.
    struct Delivery {
        HttpCallback cb;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<Delivery> delivery;
    };
    void reapFinished();
    static HttpResponse perform(const HttpRequest& req, uint64_t id, const Token& token);

    Director* _director;
    std::mutex _mutex;
    std::vector<Worker> _workers;
    std::shared_ptr<Token> _token;
    std::atomic<uint64_t> _nextId{1};
    std::atomic<size_t> _active{0};
};

}  // namespace eng
