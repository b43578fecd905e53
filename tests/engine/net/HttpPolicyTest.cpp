// Which redirects a request follows, how URLs are read, and what happens to a
// cancelled request's callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "Fetch.h"
#include "LoopbackServer.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "support/TempDir.h"

using eng::Director;
using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;
using eng::Redirects;

namespace {

TEST(UrlTest, PartsAsLibcurlReadsThem) {
    struct Case {
        const char* url;
        bool parses;
        const char* scheme;
        const char* host;
        const char* port;
    } cases[] = {
        {"https://api.example.org/1/classes/x", true, "https", "api.example.org", ""},
        {"HTTP://127.0.0.1:8080/a?b#c", true, "http", "127.0.0.1", "8080"},
        {"http://127.0.0.1:1@any-host/x", true, "http", "any-host", ""},
        {"http://user:pw@127.0.0.1:99/", true, "http", "127.0.0.1", "99"},
        {"http://[::1]:5000/", true, "http", "::1", "5000"},
        {"http://localhost:1/", true, "http", "localhost", "1"},
        {"http://127.0.0.1.example.org/", true, "http", "127.0.0.1.example.org", ""},
        {"127.0.0.1:80/x", false, "", "", ""},
        {"http://", false, "", "", ""},
        {"", false, "", "", ""},
        {"http://a b/", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<eng::UrlParts> p = eng::parseUrl(c.url);
        ASSERT_EQ(p.has_value(), c.parses);
        if (!p) continue;
        EXPECT_EQ(p->scheme, c.scheme);
        EXPECT_EQ(p->host, c.host);
        EXPECT_EQ(p->port, c.port);
    }
    for (const char* h : {"127.0.0.1", "::1", "localhost"}) EXPECT_TRUE(eng::isLoopbackHost(h)) << h;
    for (const char* h : {"127.0.0.1.example.org", "any-host", "127.0.0.2", "", "localhost.example", "0"})
        EXPECT_FALSE(eng::isLoopbackHost(h)) << h;
    EXPECT_EQ(eng::urlOrigin("https://u:secret@example.org:8443/p?key=1"), "https://example.org:8443");
    EXPECT_EQ(eng::loggableUrl("https://u:secret@example.org:8443/a/b?key=1#k"), "https://example.org:8443/a/b");
    EXPECT_EQ(eng::loggableUrl("http://127.0.0.1:1@any-host/x"), "http://any-host/x");
}

TEST(RedirectPolicyTest, OnlyHttpsToHttpsAndOnlyWhenAsked) {
    struct Case {
        Redirects policy;
        const char* from;
        const char* to;
        bool follow;
    } cases[] = {
        {Redirects::HttpsOnly, "https://a.example/p.png", "https://cdn.example/p.png", true},
        {Redirects::HttpsOnly, "https://a.example/p.png", "https://a.example/q.png", true},
        {Redirects::HttpsOnly, "https://a.example/p.png", "http://a.example/p.png", false},
        {Redirects::HttpsOnly, "http://a.example/p.png", "https://a.example/p.png", false},
        {Redirects::HttpsOnly, "http://127.0.0.1:1/p.png", "http://127.0.0.1:1/q.png", false},
        {Redirects::HttpsOnly, "https://a.example/p.png", "ftp://a.example/p.png", false},
        {Redirects::HttpsOnly, "https://a.example/p.png", "not a url", false},
        {Redirects::None, "https://a.example/p.png", "https://a.example/q.png", false},
        {Redirects::None, "https://a.example/p.png", "https://cdn.example/p.png", false},
        {Redirects::None, "https://a.example/p.png", "http://a.example/p.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(eng::mayFollowRedirect(c.policy, c.from, c.to), c.follow);
    }
    EXPECT_EQ(HttpRequest().redirects, Redirects::None);
}

// A first server that redirects, a second one (another loopback address, so
// another host) that records what reaches it.
class HttpPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        other.route("GET", "/target", [this](const loopback::Request& req) {
            ++otherHits;
            std::lock_guard<std::mutex> lock(seenMutex);
            seenKey = req.header("x-api-key");
            return loopback::Reply{200, {}, "from the other host"};
        });
        otherPort = other.start("127.0.0.2");
        ASSERT_GT(otherPort, 0);
        const std::string target = "http://127.0.0.2:" + std::to_string(otherPort) + "/target";
        first.route("GET", "/cross-host", [target](const loopback::Request&) {
            return loopback::Reply{302, {{"Location", target}}, "moved"};
        });
        first.route("GET", "/same-host", [this](const loopback::Request&) {
            return loopback::Reply{301, {{"Location", "http://127.0.0.1:" + std::to_string(port) + "/final"}}, ""};
        });
        first.route("GET", "/to-https", [this](const loopback::Request&) {
            return loopback::Reply{307, {{"Location", "https://127.0.0.1:" + std::to_string(port) + "/final"}}, ""};
        });
        first.route("GET", "/final", [](const loopback::Request&) { return loopback::Reply{200, {}, "final"}; });
        first.route("GET", "/hang", [this](const loopback::Request&) {
            hang.pass();
            return loopback::Reply{200, {}, "late"};
        });
        port = first.start();
        ASSERT_GT(port, 0);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        hang.open();
        first.stop();
        other.stop();
        Director::getInstance()->drainMainThreadQueue();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    HttpResponse fetch(HttpRequest req) { return nettest::fetch(std::move(req)); }
    void waitForHang() { ASSERT_TRUE(hang.waitForHeld(std::chrono::seconds(10))); }

    loopback::Server first, other;
    int port = 0, otherPort = 0;
    std::atomic<int> otherHits{0};
    std::mutex seenMutex;
    std::string seenKey;
    loopback::Gate hang;
};

TEST_F(HttpPolicyTest, RedirectsAreErrorsUnlessThePolicyAllowsTheHop) {
    struct Case {
        const char* path;
        Redirects policy;
        bool toFile;
        const char* errorHas;
    } cases[] = {
        {"/cross-host", Redirects::None, false, "redirect (302) to http://127.0.0.2:"},
        {"/same-host", Redirects::None, false, "redirect (301) to http://127.0.0.1:"},
        {"/to-https", Redirects::None, false, "redirect (307) to https://127.0.0.1:"},
        // From plain http nothing is followed, not even to https.
        {"/cross-host", Redirects::HttpsOnly, false, "refused"},
        {"/to-https", Redirects::HttpsOnly, false, "refused"},
        {"/cross-host", Redirects::HttpsOnly, true, "refused"},
        {"/same-host", Redirects::HttpsOnly, true, "refused"},
    };
    namespace fs = std::filesystem;
    const TempDir tmp("veyrant-redirect");
    ASSERT_FALSE(tmp.path().empty());
    const fs::path dir = tmp.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.toFile ? " to a file" : ""));
        HttpRequest r;
        r.url = url(c.path);
        r.headers = {"X-Api-Key: secret-key"};
        r.redirects = c.policy;
        if (c.toFile) r.toFile = (dir / "p.png").string();
        HttpResponse got = fetch(r);
        EXPECT_FALSE(got.ok());
        EXPECT_EQ(got.status, 0);
        EXPECT_NE(got.error.find(c.errorHas), std::string::npos) << got.error;
        EXPECT_EQ(got.error.find("secret"), std::string::npos);
        EXPECT_TRUE(got.body.empty());
        EXPECT_TRUE(fs::is_empty(dir));
    }
    EXPECT_EQ(otherHits.load(), 0);
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seenKey, "");
}

// Counts live instances; released on the main thread only, as every Ref must be.
class Owner : public eng::Ref {
public:
    static std::atomic<int> alive;
    static std::atomic<bool> freedOffMainThread;
    static std::thread::id mainThread;
    Owner() { ++alive; }
    ~Owner() override {
        if (std::this_thread::get_id() != mainThread) freedOffMainThread = true;
        --alive;
    }
};
std::atomic<int> Owner::alive{0};
std::atomic<bool> Owner::freedOffMainThread{false};
std::thread::id Owner::mainThread;

TEST_F(HttpPolicyTest, ACancelledRequestDropsItsCallbackOnTheMainThreadAtShutdown) {
    Owner::mainThread = std::this_thread::get_id();
    Owner::freedOffMainThread = false;
    bool called = false;
    {
        eng::RefPtr<Owner> owner;
        owner.reset(eng::createAutoreleased<Owner>([](Owner*) { return true; }));
        Director::getInstance()->drainMainThreadQueue();
        eng::AutoreleasePool::getInstance()->clear();
        ASSERT_EQ(owner->getReferenceCount(), 1u);
        HttpRequest r;
        r.url = url("/hang");
        r.timeoutMs = 60000;
        HttpClient::getInstance()->send(r, [owner, &called](const HttpResponse&) { called = true; });
        EXPECT_EQ(owner->getReferenceCount(), 2u);
    }
    waitForHang();
    EXPECT_EQ(Owner::alive.load(), 1);
    HttpClient::getInstance()->shutdown();
    // Gone as shutdown returns, without a frame in between.
    EXPECT_EQ(Owner::alive.load(), 0);
    EXPECT_FALSE(Owner::freedOffMainThread.load());
    for (int i = 0; i < 5; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_FALSE(called);
}

TEST_F(HttpPolicyTest, AnAnsweredRequestDropsItsCallbackOnTheMainThread) {
    Owner::mainThread = std::this_thread::get_id();
    Owner::freedOffMainThread = false;
    int answers = 0;
    {
        eng::RefPtr<Owner> owner(eng::createAutoreleased<Owner>([](Owner*) { return true; }));
        eng::AutoreleasePool::getInstance()->clear();
        HttpRequest r;
        r.url = url("/final");
        HttpClient::getInstance()->send(r, [owner, &answers](const HttpResponse& got) {
            EXPECT_EQ(got.body, "final");
            ++answers;
        });
    }
    for (int i = 0; i < 2000 && answers == 0; ++i) {
        Director::getInstance()->mainLoop(1.f / 60.f);
        if (answers == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(answers, 1);
    // The worker is done but not yet reaped: the callback went with its delivery.
    EXPECT_EQ(Owner::alive.load(), 0);
    EXPECT_FALSE(Owner::freedOffMainThread.load());
}

}  // namespace

namespace {

// Two https peers on two loopback hosts with a certificate made for the test,
// and a plain http one, so a redirect can go https to https, or down to http.
class HttpsRedirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        cert = (dir / "cert.pem").string();
        key = (dir / "key.pem").string();
        const std::string cmd = std::string(VEYRANT_OPENSSL) +
                                " req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1,IP:127.0.0.2 -keyout " +
                                key + " -out " + cert + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        a = std::make_unique<loopback::Server>(cert, key);
        b = std::make_unique<loopback::Server>(cert, key);
        b->route("GET", "/pic", [this](const loopback::Request& req) {
            ++bHits;
            std::lock_guard<std::mutex> lock(seenMutex);
            seenKey += req.header("x-api-key");
            return loopback::Reply{200, {}, "picture from b"};
        });
        bPort = b->start("127.0.0.2");
        ASSERT_GT(bPort, 0);
        plain.route("GET", "/pic", [this](const loopback::Request&) {
            ++plainHits;
            return loopback::Reply{200, {}, "picture over plain http"};
        });
        plainPort = plain.start("127.0.0.2");
        ASSERT_GT(plainPort, 0);
        auto redirect = [](std::string to) {
            return [to](const loopback::Request&) { return loopback::Reply{302, {{"Location", to}}, "moved"}; };
        };
        a->route("GET", "/to-b", redirect("https://127.0.0.2:" + std::to_string(bPort) + "/pic"));
        a->route("GET", "/to-http", redirect("http://127.0.0.2:" + std::to_string(plainPort) + "/pic"));
        a->route("GET", "/self", [this](const loopback::Request&) {
            return loopback::Reply{302, {{"Location", "https://127.0.0.1:" + std::to_string(aPort) + "/self"}}, ""};
        });
        a->route("GET", "/hello", [](const loopback::Request&) { return loopback::Reply{200, {}, "hello"}; });
        aPort = a->start();
        ASSERT_GT(aPort, 0);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        if (a) a->stop();
        if (b) b->stop();
        plain.stop();
        Director::getInstance()->drainMainThreadQueue();
    }
    HttpResponse fetch(HttpRequest req) { return nettest::fetch(std::move(req)); }

    TempDir tmp{"veyrant-tls"};
    std::filesystem::path dir;
    std::string cert, key;
    std::unique_ptr<loopback::Server> a, b;
    loopback::Server plain;
    int aPort = 0, bPort = 0, plainPort = 0;
    std::atomic<int> bHits{0}, plainHits{0};
    std::mutex seenMutex;
    std::string seenKey;
};

TEST_F(HttpsRedirectTest, DownloadsFollowHttpsToHttpsOnly) {
    struct Case {
        const char* name;
        const char* path;
        Redirects policy;
        bool toFile;
        bool trusted;
        const char* body;      // nullptr: refused
        const char* errorHas;  // when refused
        int bHits, plainHits;
    } cases[] = {
        {"https to https on another host", "/to-b", Redirects::HttpsOnly, false, true, "picture from b", nullptr, 1, 0},
        {"the same into a file", "/to-b", Redirects::HttpsOnly, true, true, "picture from b", nullptr, 1, 0},
        {"a request that follows none", "/to-b", Redirects::None, false, true, nullptr, "redirect (302) to https://127.0.0.2:", 0, 0},
        {"https down to http", "/to-http", Redirects::HttpsOnly, false, true, nullptr, "redirect (302) to http://127.0.0.2:", 0, 0},
        {"https down to http into a file", "/to-http", Redirects::HttpsOnly, true, true, nullptr, "refused", 0, 0},
        {"a redirect loop", "/self", Redirects::HttpsOnly, false, true, nullptr, "more than 5 redirects", 0, 0},
        {"a certificate nobody vouches for", "/hello", Redirects::HttpsOnly, false, false, nullptr, "", 0, 0},
    };
    namespace fs = std::filesystem;
    const fs::path downloads = dir / "downloads";
    fs::create_directories(downloads);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bBefore = bHits.load(), plainBefore = plainHits.load();
        HttpRequest r;
        r.url = "https://127.0.0.1:" + std::to_string(aPort) + c.path;
        r.redirects = c.policy;
        r.headers = {"X-Api-Key: secret-key"};
        if (c.trusted) r.caFile = cert;
        if (c.toFile) r.toFile = (downloads / "p.png").string();
        HttpResponse got = fetch(r);
        EXPECT_EQ(bHits.load() - bBefore, c.bHits);
        EXPECT_EQ(plainHits.load() - plainBefore, c.plainHits);
        if (c.body) {
            EXPECT_TRUE(got.ok()) << got.error;
            if (c.toFile) {
                std::ifstream in(got.filePath, std::ios::binary);
                // Only the final reply's body: nothing of the redirect's own.
                EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.body);
                fs::remove(got.filePath);
            } else {
                EXPECT_EQ(got.body, c.body);
            }
        } else {
            EXPECT_FALSE(got.ok());
            EXPECT_NE(got.error, "");
            EXPECT_NE(got.error.find(c.errorHas), std::string::npos) << got.error;
            EXPECT_EQ(got.body, "");
        }
        EXPECT_TRUE(fs::is_empty(downloads));
    }
}

}  // namespace
