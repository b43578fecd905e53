#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Fetch.h"
#include "LoopbackServer.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "support/TempDir.h"

using eng::Director;
using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

namespace {

// A loopback server on an ephemeral port, owned by one test.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        using loopback::Reply;
        using loopback::Request;
        server.route("GET", "/hello", [](const Request&) {
            return Reply{200, {{"X-Served-By", "loopback"}, {"Content-Type", "text/plain"}},
                         "hello world"};
        });
        server.route("GET", "/missing", [](const Request&) {
            return Reply{404, {}, "no such thing"};
        });
        server.route("GET", "/big", [](const Request&) {
            return Reply{200, {}, std::string(10000, 'b')};
        });
        server.route("GET", "/bigchunked", [](const Request&) {
            return Reply{200, {}, std::string(10000, 'c'), true};
        });
        server.route("GET", "/hang", [this](const Request&) {
            hang.pass();
            return Reply{200, {}, "late"};
        });
        server.route("POST", "/echo", [](const Request& req) {
            return Reply{200,
                         {{"X-Echo-Key", req.header("x-api-key")},
                          {"X-Echo-Type", req.header("content-type")}},
                         "echo:" + req.body};
        });
        port = server.start();
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        hang.open();
        server.stop();
        Director::getInstance()->drainMainThreadQueue();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    bool runUntil(const bool& flag) { return nettest::runFrameLoopUntil(flag); }
    HttpResponse fetch(HttpRequest req) { return nettest::fetch(std::move(req)); }
    HttpRequest getReq(const std::string& path, size_t cap = 1 << 20, long timeoutMs = 10000) {
        HttpRequest r;
        r.url = url(path);
        r.maxBodyBytes = cap;
        r.timeoutMs = timeoutMs;
        return r;
    }

    loopback::Server server;
    int port = 0;
    loopback::Gate hang;
};

TEST_F(HttpClientTest, StatusBodyAndErrorsPerRequest) {
    struct Case {
        const char* path;
        size_t cap;
        long timeoutMs;
        long status;
        const char* body;
        const char* errorHas;  // nullptr: no error
    } cases[] = {
        {"/hello", 1 << 20, 10000, 200, "hello world", nullptr},
        {"/missing", 1 << 20, 10000, 404, "no such thing", nullptr},
        {"/big", 1000, 10000, 0, "", "larger than 1000"},
        {"/bigchunked", 1000, 10000, 0, "", "larger than 1000"},
        {"/big", 10000, 10000, 200, nullptr, nullptr},  // exactly at the cap
        {"/hang", 1 << 20, 300, 0, "", "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.cap));
        HttpResponse r = fetch(getReq(c.path, c.cap, c.timeoutMs));
        EXPECT_EQ(r.status, c.status);
        if (c.body) EXPECT_EQ(r.body, c.body);
        else EXPECT_EQ(r.body.size(), c.cap);
        if (c.errorHas) {
            EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
            EXPECT_FALSE(r.ok());
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.ok(), c.status == 200);
        }
    }
}

TEST_F(HttpClientTest, ResponseHeadersAreCaseInsensitive) {
    HttpResponse r = fetch(getReq("/hello"));
    EXPECT_EQ(r.header("x-served-by"), "loopback");
    EXPECT_EQ(r.header("Content-Type"), "text/plain");
    EXPECT_EQ(r.header("X-Absent"), "");
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    bool done = false;
    HttpResponse got;
    HttpClient::getInstance()->post(
        url("/echo"), "{\"a\":1}",
        [&](const HttpResponse& r) {
            got = r;
            done = true;
        },
        {"X-Api-Key: k123", "Content-Type: application/json"});
    ASSERT_TRUE(runUntil(done));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "echo:{\"a\":1}");
    EXPECT_EQ(got.header("X-Echo-Key"), "k123");
    EXPECT_EQ(got.header("X-Echo-Type"), "application/json");
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsideTheMainThreadQueue) {
    const auto mainId = std::this_thread::get_id();
    int calls = 0;
    std::thread::id seen;
    auto* client = HttpClient::getInstance();
    for (int i = 0; i < 3; ++i)
        client->get(url("/hello"), [&](const HttpResponse& r) {
            EXPECT_EQ(r.status, 200);
            seen = std::this_thread::get_id();
            ++calls;
        });
    // Workers finish without anyone draining the queue: nothing may run yet.
    for (int i = 0; i < 2000 && client->activeRequests() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(client->activeRequests(), 0u);
    EXPECT_EQ(calls, 0);
    Director::getInstance()->drainMainThreadQueue();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seen, mainId);
}

TEST_F(HttpClientTest, ShutdownCancelsAndJoinsOutstandingRequests) {
    bool called = false;
    HttpRequest r = getReq("/hang", 1 << 20, 60000);
    HttpClient::getInstance()->send(r, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(hang.waitForHeld(std::chrono::seconds(10)));
    HttpClient::getInstance()->shutdown();  // returns only once the worker is joined
    EXPECT_EQ(HttpClient::getInstance()->activeRequests(), 0u);
    for (int i = 0; i < 10; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_FALSE(called);
    // Still usable afterwards.
    HttpResponse after = fetch(getReq("/hello"));
    EXPECT_EQ(after.body, "hello world");
}

TEST_F(HttpClientTest, QueuedResponsesAreDroppedByShutdown) {
    bool called = false;
    auto* client = HttpClient::getInstance();
    client->get(url("/hello"), [&](const HttpResponse&) { called = true; });
    for (int i = 0; i < 2000 && client->activeRequests() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(client->activeRequests(), 0u) << "the reply never reached the main thread's queue";
    HttpClient::destroyInstance();
    Director::getInstance()->drainMainThreadQueue();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, DownloadToFileRenamesOnlyOnSuccess) {
    namespace fs = std::filesystem;
    const TempDir tmp("veyrant-http");
    ASSERT_FALSE(tmp.path().empty());
    const fs::path dir = tmp.path();
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {{"/hello", true}, {"/missing", false}, {"/big", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fs::path target = dir / "promo.png";
        fs::remove(target);
        bool done = false;
        HttpResponse got;
        HttpClient::getInstance()->getToFile(url(c.path), target.string(),
                                             [&](const HttpResponse& r) {
                                                 got = r;
                                                 done = true;
                                             });
        ASSERT_TRUE(runUntil(done));
        EXPECT_EQ(got.ok(), c.ok);
        EXPECT_EQ(fs::exists(target), c.ok);
        EXPECT_EQ(got.filePath, c.ok ? target.string() : "");
        EXPECT_TRUE(got.body.empty());
        if (c.ok) {
            std::ifstream in(target, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            EXPECT_EQ(ss.str(), std::string(c.path) == "/hello" ? "hello world" : std::string(10000, 'b'));
        }
        size_t entries = 0;
        for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++entries;
        EXPECT_EQ(entries, c.ok ? 1u : 0u);  // no temp file left behind
    }
}

TEST_F(HttpClientTest, DownloadOverTheCapLeavesNoFile) {
    namespace fs = std::filesystem;
    const TempDir tmp("veyrant-httpcap");
    ASSERT_FALSE(tmp.path().empty());
    const fs::path dir = tmp.path();
    HttpRequest r = getReq("/bigchunked", 500);
    r.toFile = (dir / "x.bin").string();
    HttpResponse got = fetch(r);
    EXPECT_NE(got.error.find("larger than 500"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
