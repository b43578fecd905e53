#pragma once
// A cpp-httplib server on a loopback address (127.0.0.1 unless told another
// one of 127/8) and an ephemeral port, for tests, with a
// small route table. Handlers run on the server's threads and may block (the
// test releases them before stop()).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace loopback {

struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? "" : it->second;
    }
};

struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;  // no Content-Length; body sent in 1000-byte chunks
};

using Handler = std::function<Reply(const Request&)>;

class Server {
public:
    Server() : server_(std::make_unique<httplib::Server>()) {}
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // https with this certificate and key (PEM files).
    Server(const std::string& certPath, const std::string& keyPath)
        : server_(std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str())) {}
#endif
    Server(const Server&) = delete;
    ~Server() { stop(); }

    void route(const std::string& method, const std::string& path, Handler h) {
        auto serve = [h](const httplib::Request& in, httplib::Response& out) {
            Request req;
            req.method = in.method;
            req.path = in.path;
            req.body = in.body;
            for (const auto& kv : in.headers) {
                std::string name = kv.first;
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                req.headers[name] = kv.second;
            }
            Reply reply = h(req);
            out.status = reply.status;
            std::string type = "application/octet-stream";
            for (const auto& kv : reply.headers) {
                if (kv.first == "Content-Type") type = kv.second;
                else out.set_header(kv.first, kv.second);
            }
            if (!reply.chunked) {
                out.set_content(reply.body, type);
                return;
            }
            auto body = std::make_shared<std::string>(std::move(reply.body));
            out.set_chunked_content_provider(type, [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                const size_t n = std::min<size_t>(1000, body->size() - offset);
                return sink.write(body->data() + offset, n);
            });
        };
        if (method == "GET") server_->Get(path, serve);
        else if (method == "POST") server_->Post(path, serve);
    }

    // Returns the port, or 0 on failure.
    int start(const std::string& address = "127.0.0.1") {
        if (!server_->is_valid()) return 0;
        port_ = server_->bind_to_any_port(address);
        if (port_ <= 0) return 0;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Bounded wait for the listener thread to come up.
        for (int i = 0; i < 2000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server_->is_running() ? port_ : 0;
    }

    void stop() {
        if (stopped_) return;
        stopped_ = true;
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool stopped_ = false;
};

// Holds the requests whose handlers pass it until the test opens it: a reply
// that is late for as long as the test wants. Open it before stop().
class Gate {
public:
    // On a server thread: counts the request and waits until open().
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++held_;
        cv_.notify_all();
        cv_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // True once a request has reached the gate; false when `limit` passes first.
    bool waitForHeld(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, limit, [this] { return held_ > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int held_ = 0;
    bool open_ = false;
};

}  // namespace loopback
