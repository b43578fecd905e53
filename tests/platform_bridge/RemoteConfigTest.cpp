// The remote advert configuration fetched from a loopback backend.
#include <atomic>
#include <chrono>

#include "BridgeFixture.h"
#include "core/NotificationCenter.h"
#include "data/GameDataHelper.h"
#include "net/LoopbackServer.h"
#include "platform/GLBmobUtil.h"
#include "support/Wait.h"

using namespace bridgetest;

namespace {

// The reply test expects this and the REST key in the request headers and in no log line.
const char* kAppId = "0123456789abcdef0123456789abcdef";
const char* kRestKey = "fedcba9876543210fedcba9876543210";
const char* kObjectId = "aBcDe12345";

// Points the fetcher at a local server whose single route replies with the current status and
// body. A test sets those two first, then calls fetch(), and afterwards checks the events, the
// stored values and what the server saw.
class RemoteConfigTest : public ChineseBridgeTest {
protected:
    void SetUp() override {
        ChineseBridgeTest::SetUp();
        // Stops here if an earlier use in this process has already fixed another language.
        ASSERT_TRUE(languageIs(true));
        // Runs on a connection thread and reads status and body when the request arrives, so they
        // must be set before the fetch starts.
        server.route("GET", std::string("/1/classes/ReGameInfo/") + kObjectId, [this](const loopback::Request& req) {
            seenAppId = req.header("x-bmob-application-id");
            seenKey = req.header("x-bmob-rest-api-key");
            ++hits;
            return loopback::Reply{status, {{"Content-Type", "application/json"}}, body};
        });
        port = server.start();
        ASSERT_GT(port, 0);
        BmobConfig c;
        c.baseUrl = "http://127.0.0.1:" + std::to_string(port);
        c.appId = kAppId;
        c.restKey = kRestKey;
        c.objectId = kObjectId;
        GLBmobUtil::setConfig(c);
    }

    // Requests, moves the manual clock, then waits for the answer to reach the main thread.
    void fetch(double secondsBeforeAnswer) {
        // Events from earlier fetches stay in the log, so the wait is for growth and not for a
        // first event.
        const size_t before = events().size();
        GLBmobUtil::getInstance()->getServerData();
        // The clock moves before the queue is drained, so the answer is handled at exactly this
        // delay, however long the real request takes.
        advance(secondsBeforeAnswer);
        ASSERT_TRUE(testsupport::waitUntil([&] { return events().size() > before; }, std::chrono::seconds(10), drain))
            << "no answer reached the main thread";
    }
    // No main loop runs in these tests, so the wait has to empty the main thread's queue itself.
    static void drain() { eng::Director::getInstance()->drainMainThreadQueue(); }

    loopback::Server server;
    int port = 0;
    int status = 200;
    std::string body;
    std::string seenAppId, seenKey;
    // Atomic because the server's thread raises it while the test thread reads it.
    std::atomic<int> hits{0};
};

}  // namespace

// One reply mixes good and bad fields to show that they are judged one by one. It also starts with
// a comment, which the parser has to accept.
TEST_F(RemoteConfigTest, ReplyIsStoredAndReportedWithItsDelay) {
    body = R"({ // the row
        "banner_percent": "50,50", "fullpage_percent": "30%,70%", "video_percent": "10,20,70",
        "fullpage_turn": 3, "no_fullpage_turn": 4, "comment_turn": 5, "opentimes_showbanner": 0,
        "ad_interval": 30000, "music_enabled": 5, "objectId": "aBcDe12345"})";
    // Kept for comparison: "30%,70%" is not a valid weight list, so the weights from before the
    // fetch must survive while the other fields are still taken over.
    const std::vector<int> oldFullpage = GameController::getInstance()->getInterstitialWeights();
    fetch(3.4);
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(seenAppId, kAppId);
    EXPECT_EQ(seenKey, kRestKey);
    // The delay is reported in whole seconds, so 3.4 becomes 3, and it comes before the result.
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_3", "zadidovod_data_success"}));
    GameController* gc = GameController::getInstance();
    EXPECT_EQ(gc->getBannerWeights(), (std::vector<int>{50, 50}));
    EXPECT_EQ(gc->getInterstitialWeights(), oldFullpage);
    EXPECT_EQ(gc->getVideoWeights(), (std::vector<int>{10, 20, 70}));
    EXPECT_EQ(gc->getAdShowTurn(), 3);
    EXPECT_EQ(gc->getCommentTurn(), 5);
    EXPECT_TRUE(gc->getShowBannerForGame());
    GameDataHelper* store = GameDataHelper::getInstance();
    EXPECT_EQ(store->getValue(GameInfoExtra), 4);
    EXPECT_EQ(store->getValue(AdIntervalMs), 30000);
    // The reply says 5, but the store holds a plain on or off, so 1 is expected.
    EXPECT_EQ(store->getValue(MusicAllowed), 1);
    EXPECT_EQ(logLinesContaining("*Bmob onGetSucess"), 1);
    EXPECT_EQ(logLinesContaining(kRestKey), 0);
    EXPECT_EQ(logLinesContaining(kAppId), 0);
}

// At 12 seconds the delay is no longer given as a number but falls into the open "10+" group. The
// short body also shows what absent fields turn into: the interval is stored as 0.
TEST_F(RemoteConfigTest, SlowReplyReportsTenPlus) {
    body = R"({"music_enabled": 0})";
    fetch(12);
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_10+", "zadidovod_data_success"}));
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(MusicAllowed), 0);
    // Missing weight texts read as empty, which is valid: empty lists pick source 0.
    EXPECT_TRUE(GameController::getInstance()->getBannerWeights().empty());
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 0);
}

// An HTTP error, a body that is not JSON and JSON that is not an object must each report one error
// and leave store and weights alone.
TEST_F(RemoteConfigTest, FailuresChangeNothing) {
    struct Row {
        int status;
        std::string body;
        const char* log;
    } rows[] = {{404, R"({"code":101,"error":"object not found"})", "*Bmob onGetError:HTTP 404"},
                {200, "not json at all", "*Bmob reply is not a JSON object"},
                {200, "[1,2]", "*Bmob reply is not a JSON object"}};
    // A value set beforehand, so that a failure that wrote 0 or a default would show.
    GameDataHelper::getInstance()->setValue(AdIntervalMs, 65000);
    for (const Row& r : rows) {
        clearCalls();
        status = r.status;
        body = r.body;
        fetch(1);
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"})) << r.body;
        // The log is not cleared between rows and the last two share a message, so the count is a
        // lower bound.
        EXPECT_GE(logLinesContaining(r.log), 1) << r.log;
        EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 65000);
        EXPECT_EQ(GameController::getInstance()->getBannerWeights(), (std::vector<int>{100, 0}));
    }
}

// Replaces the loopback address from SetUp(). The refusal is reported within the call itself, so
// the events are read without waiting or draining, and the server must see no request.
TEST_F(RemoteConfigTest, UnusableConfigurationIsNotSent) {
    BmobConfig c;
    c.baseUrl = "http://example.org";  // keys would travel in the clear
    c.appId = kAppId;
    c.restKey = kRestKey;
    c.objectId = kObjectId;
    GLBmobUtil::setConfig(c);
    GLBmobUtil::getInstance()->getServerData();
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"}));
    EXPECT_EQ(logLinesContaining("*Bmob configuration unusable: backend address is not HTTPS"), 1);
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(RemoteConfigTest, FirstChineseLaunchFetchesThroughTheBridge) {
    body = R"({"ad_interval": 1000})";
    PlatformUtil::getInstance()->readyGetSeverData();
    // A successful fetch reports two events, the delay and the result, so the wait is for both.
    // fetch() is not used because the bridge starts the request here.
    ASSERT_TRUE(testsupport::waitUntil([&] { return events().size() >= 2; }, std::chrono::seconds(10), drain));
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 1000);
}

// A rating counts after at least 5 seconds away, a share after any time. The expected numbers are
// running totals: 4.9 seconds leaves comments at 0, 5 seconds makes it 1, and the share row keeps
// that 1 and adds a share.
TEST_F(BridgeTest, RatingAndShareDetectionAcrossTheBackground) {
    auto* center = eng::NotificationCenter::getInstance();
    int comments = 0, shares = 0;
    center->addObserver(this, [&](eng::Ref*) { ++comments; }, "EVENT_COMMENT_SUCCESS");
    center->addObserver(this, [&](eng::Ref*) { ++shares; }, "EVENT_SHARED_FORROLE_SUCCESS");
    struct Row {
        bool comment, share;
        double awaySeconds;
        int comments, shares;
    } rows[] = {{false, false, 10, 0, 0}, {true, false, 4.9, 0, 0}, {true, false, 5, 1, 0}, {false, true, 0, 1, 1}};
    for (const Row& r : rows) {
        if (r.comment) GameController::getInstance()->readyForComment();
        if (r.share) GameController::getInstance()->readyForShare(ForRole);
        center->postNotification("EVENT_ENTERBACKGROUND");
        advance(r.awaySeconds);
        center->postNotification("EVENT_ENTERFOREGROUND");
        EXPECT_EQ(comments, r.comments);
        EXPECT_EQ(shares, r.shares);
        // Checked after each row, also the one that came back too early, so no pending request
        // leaks into the next.
        EXPECT_EQ(GameController::getInstance()->getCommentCount(), 0);
        EXPECT_EQ(GameController::getInstance()->getShareCount(), 0);
    }
    // The observers capture local counters by reference and must be gone before this function
    // returns.
    center->removeAllObservers(this);
    // Kept as the key to ask for after the object is destroyed, to show that it took its observers
    // with it.
    GameController* old = GameController::getInstance();
    EXPECT_TRUE(center->hasObserver(old, "EVENT_ENTERFOREGROUND"));
    GameController::destroyInstance();
    EXPECT_FALSE(center->hasObserver(old, "EVENT_ENTERBACKGROUND"));
    EXPECT_FALSE(center->hasObserver(old, "EVENT_ENTERFOREGROUND"));
}
