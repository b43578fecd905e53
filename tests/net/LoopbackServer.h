/*
 * Answers plain HTTP requests from a table of handlers keyed by method and path. Routes are added
 * first, then start() opens the listener and its accept thread, and each accepted socket is read,
 * answered and closed by serve(). stop(), which the destructor also calls, ends accepting before
 * it waits for the connection threads. Those threads read the route table without a lock, so it
 * must not change after start().
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests.
// One thread per connection, one request per connection. Handlers run on
// those threads and may block (the test releases them before stop()).
// Debian ships cpp-httplib as a compiled library the test link line lacks,
// hence this plain-socket peer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // lower-case names
    // Pass the name in lower case, because serve() lowers names before storing them. A missing
    // header and an empty one both give "".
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
    Server() = default;
    Server(const Server&) = delete;
    ~Server() { stop(); }

    // The match is exact on "GET /path", and a query string counts as part of the path. Adding the
    // same pair again replaces the handler.
    void route(const std::string& method, const std::string& path, Handler h) {
        routes_[method + " " + path] = std::move(h);
    }

    // Returns the port, or 0 on failure.
    int start() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname() then writes the chosen one back
        // into addr.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return 0;
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
        return port_;
    }

    // The accept thread is joined first, so no connection can be added while the list is taken
    // over. Joining the rest waits for running handlers, so a handler that still blocks holds up
    // this call. Later calls return at once, and the flag is not cleared, so a server runs once.
    void stop() {
        if (stopping_.exchange(true)) return;
        if (acceptor_.joinable()) acceptor_.join();
        if (fd_ >= 0) ::close(fd_);
        std::vector<std::thread> conns;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            conns.swap(connections_);
        }
        for (auto& t : conns) t.join();
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to check stopping_ even when no client
            // connects; a bare accept() would block there.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, c] { serve(c); });
        }
    }

    // send() may take only part of the data, so the loop goes on from the offset reached.
    // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE that
    // would end the test process.
    static bool sendAll(int fd, const std::string& data) {
        size_t off = 0;
        while (off < data.size()) {
            ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += static_cast<size_t>(n);
        }
        return true;
    }

    void serve(int c) {
        std::string in;
        char buf[4096];
        size_t headerEnd;
        // The blank line may arrive split over two reads, so the whole text so far is searched
        // each time. A client that closes before it gets no reply.
        while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(c);
                return;
            }
            in.append(buf, static_cast<size_t>(n));
        }
        Request req;
        std::string head = in.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // The path lies between the first and last space: "GET /a HTTP/1.1" has them at 3 and 6,
        // so two characters from 4 give "/a".
        size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        req.method = first.substr(0, sp1);
        req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t e = head.find("\r\n", pos);
            // The last header has no line end of its own, since head stops before the blank line.
            if (e == std::string::npos) e = head.size();
            std::string line = head.substr(pos, e - pos);
            pos = e + 2;
            size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return std::tolower(ch); });
            size_t v = line.find_first_not_of(' ', colon + 1);
            req.headers[name] = v == std::string::npos ? "" : line.substr(v);
        }
        // The read that completed the headers may already hold some or all of the body. Without a
        // Content-Length the wanted size is 0 and nothing more is read.
        req.body = in.substr(headerEnd + 4);
        size_t want = static_cast<size_t>(std::atol(req.header("content-length").c_str()));
        while (req.body.size() < want) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.body.append(buf, static_cast<size_t>(n));
        }

        Reply rep;
        auto it = routes_.find(req.method + " " + req.path);
        if (it == routes_.end()) {
            rep.status = 404;
            rep.body = "no route";
        } else {
            rep = it->second(req);
        }
        std::string out = "HTTP/1.1 " + std::to_string(rep.status) +
                          (rep.status == 200 ? " OK" : " Status") + "\r\nConnection: close\r\n";
        for (const auto& h : rep.headers) out += h.first + ": " + h.second + "\r\n";
        if (rep.chunked) {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            // Each chunk is led by its size in hex: 2500 bytes go out as 3e8, 3e8 and 1f4. An
            // empty body sends just the closing zero chunk.
            for (size_t off = 0; off < rep.body.size(); off += 1000) {
                std::string part = rep.body.substr(off, 1000);
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                out += size + part + "\r\n";
            }
            out += "0\r\n\r\n";
        } else {
            out += "Content-Length: " + std::to_string(rep.body.size()) + "\r\n\r\n" + rep.body;
        }
        sendAll(c, out);
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }

    std::map<std::string, Handler> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    // Guards connections_, which the accept thread fills and stop() empties.
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace loopback
