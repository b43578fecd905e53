// The remote advert configuration fetched from a loopback backend.
#include <atomic>
#include <map>
#include <chrono>
#include <mutex>
#include <thread>

#include "boot/AppDelegate.h"
#include "BridgeFixture.h"
#include "engine/core/NotificationCenter.h"
#include "data/GameDataHelper.h"
#include "engine/json/JsonText.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"
#include "platform/GLBmobUtil.h"
#include "support/AppHarness.h"
#include "support/Wait.h"
#include "util/LogicUtil.h"

using namespace bridgetest;

namespace {

// The two keys differ, so sending one of them in the other's header would fail the checks on
// seenAppId and seenKey.
const char* kAppId = "0123456789abcdef0123456789abcdef";
const char* kRestKey = "fedcba9876543210fedcba9876543210";
const char* kObjectId = "aBcDe12345";

// A test sets status, body and location, then calls fetch(), which sends the request and waits
// until the answer has been handled on the main thread. The handler reads these members without a
// lock, so change them between requests and not while one is under way.
class RemoteConfigTest : public ChineseBridgeTest {
protected:
    void SetUp() override {
        ChineseBridgeTest::SetUp();
        ASSERT_TRUE(languageIs(true));
        server.route("GET", std::string("/1/classes/ReGameInfo/") + kObjectId, [this](const loopback::Request& req) {
            // What the client sent is kept here so that a test can compare it after the answer has
            // arrived.
            seenAppId = req.header("x-bmob-application-id");
            seenKey = req.header("x-bmob-rest-api-key");
            ++hits;
            // Counted first and held after, so a held request already shows in hits.
            if (holdReplies) hang.pass();
            loopback::Reply reply{status, {{"Content-Type", "application/json"}}, body};
            // Without a location the reply has no such header; only the redirect test sets one.
            if (!location.empty()) reply.headers.emplace_back("Location", location);
            return reply;
        });
        // Holds each request until hang is opened, for the test that cancels a query in flight.
        server.route("GET", std::string("/1/classes/Hang/") + kObjectId, [this](const loopback::Request&) {
            hang.pass();
            return loopback::Reply{200, {}, "{}"};
        });
        port = server.start();
        ASSERT_GT(port, 0);
        // Another host (127/8 is all this machine) that must never see the keys.
        other.route("GET", "/1/classes/ReGameInfo/" + std::string(kObjectId), [this](const loopback::Request& req) {
            ++otherHits;
            std::lock_guard<std::mutex> lock(otherMutex);
            // Appended and not assigned, so keys from any request would remain visible. The
            // ad_interval of 1 in the reply would likewise show in the store if its answer were
            // ever used.
            otherKeys += req.header("x-bmob-application-id") + req.header("x-bmob-rest-api-key");
            return loopback::Reply{200, {{"Content-Type", "application/json"}}, R"({"ad_interval": 1})"};
        });
        otherPort = other.start("127.0.0.2");
        ASSERT_GT(otherPort, 0);
        // Last, because the address needs the port that the running server was given.
        useBackend("http://127.0.0.1:" + std::to_string(port));
    }

    // Requests, moves the manual clock, then waits for the answer to reach the main thread.
    void fetch(double secondsBeforeAnswer) {
        // events() grows over the test, so the answer is recognised by the list becoming longer
        // and not by its content.
        const size_t before = events().size();
        GLBmobUtil::getInstance()->getServerData();
        // The clock moves before the queue is drained below, so the answer counts as having taken
        // that many seconds however quick the loopback was: 3.4 is reported as
        // zadidovod_data_time_3.
        advance(secondsBeforeAnswer);
        ASSERT_TRUE(testsupport::waitUntil([&] { return events().size() > before; }, std::chrono::seconds(10), drain))
            << "no answer reached the main thread";
    }
    // Given to waitUntil so that the queue that carries the answer is served while the test waits;
    // otherwise the wait would run out.
    static void drain() { eng::Director::getInstance()->drainMainThreadQueue(); }

    // Held handlers are let go first, then the client is shut down, and only then does the base
    // class take down what an answer would need.
    void TearDown() override {
        hang.open();
        eng::HttpClient::getInstance()->shutdown();
        ChineseBridgeTest::TearDown();
    }

    // Fills in all the fields, so a test that passes another address changes only where the
    // request goes.
    void useBackend(const std::string& baseUrl) {
        BmobConfig c;
        c.baseUrl = baseUrl;
        c.appId = kAppId;
        c.restKey = kRestKey;
        c.objectId = kObjectId;
        GLBmobUtil::setConfig(c);
    }
    std::string otherUrl() const { return "http://127.0.0.2:" + std::to_string(otherPort); }
    // Nothing of the keys reached the other host, nor the log.
    void expectKeysStayedHome() {
        // The lack of any contact is the stronger check. The key text and the log are checked as
        // well, so that a failure shows what got out.
        EXPECT_EQ(otherHits.load(), 0);
        // The handler of the other server writes otherKeys from outside the test thread.
        std::lock_guard<std::mutex> lock(otherMutex);
        EXPECT_EQ(otherKeys, "");
        EXPECT_EQ(logLinesContaining(kRestKey), 0);
        EXPECT_EQ(logLinesContaining(kAppId), 0);
    }
    // A full good row, so a later field that is refused has a value to keep.
    void storeGoodRow() {
        // None of these are the defaults seen elsewhere in this file, such as 65000 for the
        // interval or 100,0 for the banner, so a fall back to a default is told apart from a kept
        // value.
        body = R"({"banner_percent": "50,50", "fullpage_percent": "30,70", "video_percent": "10,20,70",
                   "fullpage_turn": 3, "no_fullpage_turn": 4, "comment_turn": 5, "opentimes_showbanner": 7,
                   "ad_interval": 30000, "music_enabled": 1})";
        fetch(1);
        // Leaves only the events of the test's own requests for later comparisons.
        clearCalls();
        ASSERT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 30000);
    }

    // Every stored entry a reply may set, by its reply key.
    static std::map<std::string, std::string> storedRow() {
        // Turns texts and numbers alike into strings, so that one comparison of two maps covers
        // the whole row and also catches a change to a field that the test did not name.
        GameDataHelper* store = GameDataHelper::getInstance();
        std::map<std::string, std::string> row;
        for (auto [field, key] : {std::pair{"banner_percent", BannerAdWeights},
                                  std::pair{"fullpage_percent", InterstitialAdWeights},
                                  std::pair{"video_percent", VideoAdWeights}})
            row[field] = store->getStringValue(key);
        // The store's names do not follow the reply's: no_fullpage_turn is kept under
        // GameInfoExtra and comment_turn under GameInfoReserved. Keep these pairs in step with the
        // code that stores a reply.
        for (auto [field, key] : {std::pair{"fullpage_turn", AdShowTurn}, std::pair{"no_fullpage_turn", GameInfoExtra},
                                  std::pair{"comment_turn", GameInfoReserved},
                                  std::pair{"opentimes_showbanner", BannerLaunchThreshold},
                                  std::pair{"ad_interval", AdIntervalMs}, std::pair{"music_enabled", MusicAllowed}})
            row[field] = std::to_string(store->getValue(key));
        return row;
    }

    loopback::Server server, other;
    int port = 0, otherPort = 0;
    int status = 200;
    std::string body;
    // Empty means that the reply is no redirect.
    std::string location;
    std::string seenAppId, seenKey;
    std::atomic<int> hits{0};
    std::atomic<int> otherHits{0};
    // Guards otherKeys, which the second server's handler writes and the test reads.
    std::mutex otherMutex;
    std::string otherKeys;
    // Shared by the Hang route and, while holdReplies is set, by the normal one. TearDown opens it
    // in any case.
    loopback::Gate hang;
    std::atomic<bool> holdReplies{false};
};

}  // namespace

TEST_F(RemoteConfigTest, ReplyIsStoredAndReportedWithItsDelay) {
    // The row mixes good values with odd ones: a comment inside the JSON, which the parser
    // accepts, percent signs in one list of weights, a threshold of 0 and a switch of 5.
    body = R"({ // the row
        "banner_percent": "50,50", "fullpage_percent": "30%,70%", "video_percent": "10,20,70",
        "fullpage_turn": 3, "no_fullpage_turn": 4, "comment_turn": 5, "opentimes_showbanner": 0,
        "ad_interval": 30000, "music_enabled": 5, "objectId": "aBcDe12345"})";
    // Taken before the request because the list with percent signs is refused and the weights in
    // force must stay.
    const std::vector<int> oldFullpage = GameController::getInstance()->getInterstitialWeights();
    fetch(3.4);
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(seenAppId, kAppId);
    EXPECT_EQ(seenKey, kRestKey);
    // The delay comes first and in whole seconds, then the success.
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_3", "zadidovod_data_success"}));
    GameController* gc = GameController::getInstance();
    EXPECT_EQ(gc->getBannerWeights(), (std::vector<int>{50, 50}));
    EXPECT_EQ(gc->getInterstitialWeights(), oldFullpage);
    EXPECT_EQ(gc->getVideoWeights(), (std::vector<int>{10, 20, 70}));
    EXPECT_EQ(gc->getAdShowTurn(), 3);
    EXPECT_EQ(gc->getCommentTurn(), 5);
    // A threshold of 0 launches is already met, so the banner may show.
    EXPECT_TRUE(gc->getShowBannerForGame());
    GameDataHelper* store = GameDataHelper::getInstance();
    EXPECT_EQ(store->getValue(GameInfoExtra), 4);
    EXPECT_EQ(store->getValue(AdIntervalMs), 30000);
    // The 5 from the reply is stored as 1.
    EXPECT_EQ(store->getValue(MusicAllowed), 1);
    EXPECT_EQ(logLinesContaining("*Bmob onGetSucess"), 1);
    EXPECT_EQ(logLinesContaining(kRestKey), 0);
    EXPECT_EQ(logLinesContaining(kAppId), 0);
}

TEST_F(RemoteConfigTest, SlowReplyReportsTenPlus) {
    body = R"({"music_enabled": 0})";
    // Twelve seconds is past the range that is reported by number, so the event carries 10+
    // instead.
    fetch(12);
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_10+", "zadidovod_data_success"}));
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(MusicAllowed), 0);
    // The fields the reply leaves out keep what was stored (here the defaults).
    EXPECT_EQ(GameController::getInstance()->getBannerWeights(), (std::vector<int>{100, 0}));
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 65000);
}

// Each row is compared with the whole stored row, so a field that the reply does not name may not
// change, not even back to a default.
TEST_F(RemoteConfigTest, AFieldTheReplyLeavesOutKeepsItsStoredValue) {
    storeGoodRow();
    struct Row {
        const char* body;
        std::map<std::string, std::string> changed;
    } rows[] = {
        {"{}", {}},
        {R"({"ad_interval": 5000})", {{"ad_interval", "5000"}}},
        {R"({"music_enabled": 0, "comment_turn": 8})", {{"music_enabled", "0"}, {"comment_turn", "8"}}},
        {R"({"video_percent": "0,100"})", {{"video_percent", "0,100"}}},
        {R"({"banner_percent": ""})", {{"banner_percent", ""}}},  // given empty: source 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.body);
        // Starts from what is stored now, not from the good row, because the changes add up: the
        // 5000 of the second reply is still there at the end.
        std::map<std::string, std::string> expected = storedRow();
        for (const auto& [field, value] : r.changed) expected[field] = value;
        clearCalls();
        body = r.body;
        fetch(1);
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_1", "zadidovod_data_success"}));
        EXPECT_EQ(storedRow(), expected);
        // The lists in force follow the store.
        std::vector<int> banner;
        // Split with the game's own helper, so that the text in the store and the list in use are
        // compared in the same form, the empty text included.
        LogicUtil::cutStringToIntVector(expected["banner_percent"], banner, ",");
        EXPECT_EQ(GameController::getInstance()->getBannerWeights(), banner);
    }
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 5000);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(MusicAllowed), 0);
}

// Weights that the one-step draw could not use as meant (more sources than
// there are, a weight or a total past 100) are refused when they arrive; the
// rest of the row applies.
TEST_F(RemoteConfigTest, AdWeightsOutOfBoundsKeepTheStoredOnes) {
    storeGoodRow();
    // Each row breaks one rule: too many sources, a single weight over 100, a total over 100 or an
    // empty place. The value with twenty nines does not even fit 64 bits and must still be refused
    // as over 100.
    struct Row {
        const char* field;
        const char* text;
        const char* why;
    } rows[] = {
        {"banner_percent", "1,0,0,2147483647", "4 sources"},
        {"fullpage_percent", "0,0,2147483647", "over 100"},
        {"video_percent", "99999999999999999999,1", "over 100"},
        {"banner_percent", "101", "over 100"},
        {"fullpage_percent", "60,60", "add up to 120"},
        {"video_percent", "50,50,1", "add up to 101"},
        {"banner_percent", ",100", "an empty place"},
        {"fullpage_percent", "100,,0", "an empty place"},
        {"video_percent", "0,0,", "an empty place"},
    };
    int round = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.field) + ": " + r.text);
        ++round;
        std::map<std::string, std::string> expected = storedRow();
        // A new interval for each round, 1001, 1002 and so on, shows that the rest of this very
        // reply was applied although its weights were refused.
        expected["ad_interval"] = std::to_string(1000 + round);
        // The lists in use are compared besides the store, since a refused text could leave the
        // store alone and still upset what the game draws from.
        const std::vector<int> banner = GameController::getInstance()->getBannerWeights();
        const std::vector<int> fullpage = GameController::getInstance()->getInterstitialWeights();
        const std::vector<int> video = GameController::getInstance()->getVideoWeights();
        clearCalls();
        body = std::string("{\"") + r.field + "\": \"" + r.text + "\", \"ad_interval\": " + expected["ad_interval"] + "}";
        // Exactly one more refusal is expected, so a second field wrongly refused in the same
        // reply would be noticed.
        const int refusals = logLinesContaining("ad weights refused");
        fetch(1);
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_1", "zadidovod_data_success"}));
        EXPECT_EQ(storedRow(), expected);
        EXPECT_EQ(GameController::getInstance()->getBannerWeights(), banner);
        EXPECT_EQ(GameController::getInstance()->getInterstitialWeights(), fullpage);
        EXPECT_EQ(GameController::getInstance()->getVideoWeights(), video);
        EXPECT_EQ(logLinesContaining("ad weights refused"), refusals + 1);
        EXPECT_GE(logLinesContaining(r.why), 1);
    }
    // The banner still comes at once from a source the stored weights allow.
    PlatformUtil::getInstance()->readyShowBanner();
    const std::vector<int> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    // With 50,50 still in force the draw may pick either of the two sources, so both messages are
    // right.
    EXPECT_TRUE(shown[0] == 100 || shown[0] == 101) << shown[0];
}

TEST_F(RemoteConfigTest, FailuresChangeNothing) {
    // The 404 has a valid JSON object as its body, so the status alone must make it fail. The list
    // [1,2] is valid JSON too, but not an object.
    struct Row {
        int status;
        std::string body;
        const char* log;
    } rows[] = {{404, R"({"code":101,"error":"object not found"})", "*Bmob onGetError:HTTP 404"},
                {200, "not json at all", "*Bmob reply is not a JSON object"},
                {200, "[1,2]", "*Bmob reply is not a JSON object"}};
    GameDataHelper::getInstance()->setValue(AdIntervalMs, 65000);
    for (const Row& r : rows) {
        clearCalls();
        status = r.status;
        body = r.body;
        fetch(1);
        // A failure reports just the error and no delay, unlike a success with its two events.
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"})) << r.body;
        EXPECT_GE(logLinesContaining(r.log), 1) << r.log;
        EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 65000);
        EXPECT_EQ(GameController::getInstance()->getBannerWeights(), (std::vector<int>{100, 0}));
    }
}

TEST_F(RemoteConfigTest, UnusableConfigurationIsNotSent) {
    BmobConfig c;
    c.baseUrl = "http://example.org";  // keys would travel in the clear
    c.appId = kAppId;
    c.restKey = kRestKey;
    c.objectId = kObjectId;
    GLBmobUtil::setConfig(c);
    // There is no waiting or draining after this call: the refusal has to be reported before it
    // returns.
    GLBmobUtil::getInstance()->getServerData();
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"}));
    EXPECT_EQ(logLinesContaining("*Bmob configuration unusable: backend address is not HTTPS"), 1);
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(RemoteConfigTest, FirstChineseLaunchFetchesThroughTheBridge) {
    body = R"({"ad_interval": 1000})";
    // Goes through the bridge and not through GLBmobUtil, so this also covers the bridge's own
    // decision to ask.
    PlatformUtil::getInstance()->readyGetSeverData();
    // Waits for both events, the delay and the success, and so for the reply to have been dealt
    // with.
    ASSERT_TRUE(testsupport::waitUntil([&] { return events().size() >= 2; }, std::chrono::seconds(10), drain));
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 1000);
}

TEST_F(RemoteConfigTest, HostileRepliesAreRefusedWholeAndChangeNothing) {
    storeGoodRow();
    // Builds the nested texts. For 1000 nested objects it writes the opening part 1000 times, then
    // a 1, then 1000 closing braces, which is correct JSON whose only fault is its depth.
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Several rows begin with a complete object that holds ad_interval 1. A reader that stopped
    // after the first value would store it, so the check for 30000 shows that the reply is refused
    // as a whole.
    struct Row {
        const char* name;
        // A std::string because the last row contains a NUL. Its length of 39 is 18 bytes of the
        // first object, the NUL and 20 bytes of the second; without the length the text would end
        // at the NUL and look like a good reply.
        std::string body;
        const char* log;
    } rows[] = {
        {"2 KB of opening brackets", std::string(2000, '['), "nested deeper than"},
        {"1000 nested arrays", repeat("[", 1000) + repeat("]", 1000), "nested deeper than"},
        {"1000 nested objects", repeat("{\"a\":", 1000) + "1" + repeat("}", 1000), "nested deeper than"},
        {"a row nested in a deep value", R"({"ad_interval": 1, "x": )" + repeat("[", 500) + repeat("]", 500) + "}",
         "nested deeper than"},
        {"a second object", R"({"ad_interval": 1}{"ad_interval": 2})", "Extra non-whitespace"},
        {"a second object after a line break", "{\"ad_interval\": 1}\n{\"music_enabled\": 0}",
         "Extra non-whitespace"},
        {"trailing text", R"({"ad_interval": 1} and more)", "Extra non-whitespace"},
        {"a NUL, then more", std::string("{\"ad_interval\": 1}\0{\"music_enabled\": 0}", 39), "*Bmob onGetError:"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearCalls();
        body = r.body;
        // Rows share their log texts, so each has to add a line of its own.
        const int linesBefore = logLinesContaining(r.log);
        fetch(1);
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"}));
        EXPECT_GT(logLinesContaining(r.log), linesBefore);
        GameDataHelper* store = GameDataHelper::getInstance();
        // These are the values of storeGoodRow(), so nothing from the refused reply was applied.
        EXPECT_EQ(store->getValue(AdIntervalMs), 30000);
        EXPECT_EQ(store->getValue(MusicAllowed), 1);
        EXPECT_EQ(store->getValue(AdShowTurn), 3);
        EXPECT_EQ(GameController::getInstance()->getBannerWeights(), (std::vector<int>{50, 50}));
    }
}

TEST_F(RemoteConfigTest, AFieldOfTheWrongTypeOrRangeKeepsItsStoredValueAndTheRestApplies) {
    storeGoodRow();
    // Wrong types and numbers out of range. 65000.0 is refused although its value is whole, and so
    // are true and false for the switch. 4294967296 is 2 to the power 32, which cut to 32 bits
    // would be 0, and -2147483649 is one below the smallest 32-bit int.
    struct Row {
        const char* field;
        const char* value;  // JSON
        GameDataHelperType key;
    } rows[] = {
        {"ad_interval", R"("65000")", AdIntervalMs},
        {"ad_interval", "65000.5", AdIntervalMs},
        {"ad_interval", "65000.0", AdIntervalMs},
        {"ad_interval", "4294967296", AdIntervalMs},
        {"ad_interval", "null", AdIntervalMs},
        {"music_enabled", R"("1")", MusicAllowed},
        {"music_enabled", "true", MusicAllowed},
        {"music_enabled", "false", MusicAllowed},
        {"fullpage_turn", R"("9")", AdShowTurn},
        {"comment_turn", "[9]", GameInfoReserved},
        {"opentimes_showbanner", "1.5", BannerLaunchThreshold},
        {"no_fullpage_turn", "-2147483649", GameInfoExtra},
        {"banner_percent", "5050", BannerAdWeights},
        {"fullpage_percent", R"({"a": "1,2"})", InterstitialAdWeights},
        {"video_percent", "null", VideoAdWeights},
    };
    GameDataHelper* store = GameDataHelper::getInstance();
    int round = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.field) + ": " + r.value);
        ++round;
        // Read both as a number and as text, as the key under test may hold either; both forms
        // must be the same afterwards.
        const int storedInt = store->getValue(r.key);
        const std::string storedText = store->getStringValue(r.key);
        // Every other field of the row changes to a value of its own.
        const std::string n = std::to_string(round);
        // In round 3 the others become 40,3 and 20,3 and 1,2,3 for the weights, 103 for the turns
        // and the threshold, 1003 for the interval and 1 for the switch. With fifteen rows the
        // weights never add up to more than 100; keep that in mind when adding rows.
        std::vector<std::pair<std::string, std::string>> fields = {
            {"banner_percent", "\"40," + n + "\""}, {"fullpage_percent", "\"20," + n + "\""},
            {"video_percent", "\"1,2," + n + "\""}, {"fullpage_turn", std::to_string(100 + round)},
            {"no_fullpage_turn", std::to_string(100 + round)}, {"comment_turn", std::to_string(100 + round)},
            {"opentimes_showbanner", std::to_string(100 + round)}, {"ad_interval", std::to_string(1000 + round)},
            {"music_enabled", std::to_string(round % 2)}};
        std::string text = "{";
        // Puts the bad value in the place of the field under test and the round's value everywhere
        // else. The text is longer than its opening brace from the second field on, which is when
        // a comma is needed.
        for (const auto& [field, value] : fields)
            text += (text.size() > 1 ? ", \"" : "\"") + field + "\": " + (field == r.field ? r.value : value);
        text += "}";
        // Makes sure that the reply is sound JSON, so that it is judged by its one bad field and
        // not refused as a whole.
        ASSERT_TRUE(eng::json::parse(text)) << text;
        body = text;
        clearCalls();
        fetch(1);
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_time_1", "zadidovod_data_success"})) << text;
        EXPECT_EQ(store->getValue(r.key), storedInt);
        EXPECT_EQ(store->getStringValue(r.key), storedText);
        EXPECT_GE(logLinesContaining(std::string("*Bmob reply: \"") + r.field + "\" is not"), 1);
        // The rest of the row applied.
        for (auto [field, k] : {std::pair{"fullpage_turn", AdShowTurn}, std::pair{"no_fullpage_turn", GameInfoExtra},
                                std::pair{"comment_turn", GameInfoReserved},
                                std::pair{"opentimes_showbanner", BannerLaunchThreshold}})
            if (k != r.key) {
                EXPECT_EQ(store->getValue(k), 100 + round) << field;
            }
        if (r.key != AdIntervalMs) {
            EXPECT_EQ(store->getValue(AdIntervalMs), 1000 + round);
        }
        if (r.key != MusicAllowed) {
            // Switches between 1 and 0 from round to round, so a value left over from the round
            // before would be noticed.
            EXPECT_EQ(store->getValue(MusicAllowed), round % 2);
        }
        if (r.key != BannerAdWeights) {
            // The weights are read from the controller and not from the store, so this also shows
            // that a reply takes effect without a restart.
            EXPECT_EQ(GameController::getInstance()->getBannerWeights(), (std::vector<int>{40, round}));
        }
        if (r.key != VideoAdWeights) {
            EXPECT_EQ(GameController::getInstance()->getVideoWeights(), (std::vector<int>{1, 2, round}));
        }
    }
    // The in-memory lists follow the store.
    EXPECT_EQ(GameController::getInstance()->getAdShowTurn(), store->getValue(AdShowTurn));
}

TEST_F(RemoteConfigTest, ARedirectIsAnErrorAndTheKeysGoNowhereElse) {
    storeGoodRow();
    const std::string row = "/1/classes/ReGameInfo/" + std::string(kObjectId);
    struct Row {
        int status;
        std::string location;
    } rows[] = {
        {302, otherUrl() + row},                                  // another host
        {301, "http://127.0.0.1:1@127.0.0.2:" + std::to_string(otherPort) + row},
        {307, "https://127.0.0.2:" + std::to_string(otherPort) + row},  // up to https, still elsewhere
        {308, "http://127.0.0.1:" + std::to_string(port) + "/elsewhere"},  // same host
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.location);
        clearCalls();
        status = r.status;
        location = r.location;
        body = "moved";
        fetch(1);
        EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"}));
        // The status is part of the log line, so each row is matched by a message of its own.
        EXPECT_GE(logLinesContaining("*Bmob onGetError:redirect (" + std::to_string(r.status) + ")"), 1);
        // The other host would have answered with 1, so 30000 also shows that no redirected answer
        // was used.
        EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 30000);
    }
    expectKeysStayedHome();
}

TEST_F(RemoteConfigTest, PlainHttpOnlyToAHostThatIsThisMachine) {
    struct Row {
        std::string url;
        bool usable;
    } rows[] = {
        {"https://api2.bmob.cn", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:8080", true},
        {"http://[::1]:8080", true},
        {"http://127.0.0.1:1@any-host", false},
        {"http://127.0.0.1:1@any-host/", false},
        {"http://localhost:1@any-host:80", false},
        {"http://127.0.0.1.any-host.example:80", false},
        {"http://localhost.any-host.example", false},
        {"http://127.0.0.2:8080", false},
        {"http://any-host/?x=http://127.0.0.1:1", false},
        {"ftp://127.0.0.1:21", false},
        {"127.0.0.1:8080", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        BmobConfig c;
        c.baseUrl = r.url;
        c.appId = kAppId;
        c.restKey = kRestKey;
        c.objectId = kObjectId;
        // An empty problem means that the configuration may be used.
        EXPECT_EQ(c.problem(), r.usable ? "" : "backend address is not HTTPS");
    }
    // The one that would reach a live host: refused before anything is sent.
    useBackend("http://127.0.0.1:1@127.0.0.2:" + std::to_string(otherPort));
    GLBmobUtil::getInstance()->getServerData();
    // An answer from a request sent by mistake would come through this queue, so it is drained
    // repeatedly before the events are compared.
    for (int i = 0; i < 50; ++i) eng::Director::getInstance()->drainMainThreadQueue();
    EXPECT_EQ(events(), (std::vector<std::string>{"zadidovod_data_error"}));
    EXPECT_EQ(eng::HttpClient::getInstance()->activeRequests(), 0u);
    // And straight through the kit, past the configuration check.
    struct Delegate : BmobGetDelegate {
        int answers = 0;
        std::string error;
        void onGetSucess(const void*) override { ++answers; }
        void onGetError(int, const void* data) override {
            ++answers;
            error = static_cast<const char*>(data);
        }
    } delegate;
    // The query object is called directly, so the check in getServerData() is not involved; the
    // query must refuse by itself, and before the call returns, as nothing is drained here.
    BmobQuery::create("ReGameInfo")->getObject(kObjectId, &delegate);
    EXPECT_EQ(delegate.answers, 1);
    EXPECT_EQ(delegate.error, "backend not configured");
    expectKeysStayedHome();
}

// The app ends (quit, a time limit) while the configuration request waits on
// the backend: the request is cancelled and its worker joined, so nothing of it
// runs once the game is gone.
TEST_F(RemoteConfigTest, TheAppEndingJoinsTheRequestInFlight) {
    // Has to be set before the boot, because the launch itself sends the request.
    holdReplies = true;
    AppHarness::Options o;
    // The configuration is asked for on a Chinese launch.
    o.language = "zh";
    o.render = false;
    AppHarness app(o);
    ASSERT_TRUE(app.boot(std::make_unique<AppDelegate>()));
    // Waits until the server really holds the request, so that the shutdown below meets it in
    // flight and not before it was sent.
    ASSERT_TRUE(hang.waitForHeld(std::chrono::seconds(10))) << "the launch asked the backend nothing";
    EXPECT_EQ(eng::HttpClient::getInstance()->activeRequests(), 1u);
    // The gate is still closed, so the shutdown has to cancel the request and cannot count on a
    // reply to end it.
    app.shutdown();
    EXPECT_EQ(eng::HttpClient::getInstance()->activeRequests(), 0u) << "a request outlived the app";
}

TEST_F(RemoteConfigTest, ACancelledQueryLeavesNoReferenceBehind) {
    struct Delegate : BmobGetDelegate {
        int answers = 0;
        void onGetSucess(const void*) override { ++answers; }
        void onGetError(int, const void*) override { ++answers; }
    } delegate;
    eng::RefPtr<BmobQuery> query(BmobQuery::create("Hang"));
    // Drops the reference that create() left in the pool, so that query holds the only one and the
    // counts below are exact.
    eng::AutoreleasePool::getInstance()->clear();
    ASSERT_EQ(query->getReferenceCount(), 1u);
    query->getObject(kObjectId, &delegate);
    // The reply is now held by the server, so the cancellation comes while the request is waiting
    // for it.
    ASSERT_TRUE(hang.waitForHeld(std::chrono::seconds(10)));
    EXPECT_EQ(query->getReferenceCount(), 2u);  // the request holds it
    eng::HttpClient::getInstance()->shutdown();
    // The reference is given back during the shutdown itself, before any frame runs.
    EXPECT_EQ(query->getReferenceCount(), 1u);
    // Runs whole frames in which a late answer could still be delivered. The delegate must hear
    // neither success nor error, as a cancelled query stays silent.
    for (int i = 0; i < 5; ++i) eng::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(query->getReferenceCount(), 1u);
    EXPECT_EQ(delegate.answers, 0);
}

TEST_F(BridgeTest, RatingAndShareDetectionAcrossTheBackground) {
    auto* center = eng::NotificationCenter::getInstance();
    int comments = 0, shares = 0;
    center->addObserver(this, [&](eng::Ref*) { ++comments; }, "EVENT_COMMENT_SUCCESS");
    center->addObserver(this, [&](eng::Ref*) { ++shares; }, "EVENT_SHARED_FORROLE_SUCCESS");
    // The last two numbers are totals so far and not per row, so the 1 for comments in the last
    // row comes from the row before. A rating needs at least 5 seconds away, 4.9 is too short,
    // while a share counts even after 0 seconds. Ten seconds away with nothing started count for
    // nothing.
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
        // The pending counts are back to 0 after each return, whether it was counted or not, so a
        // visit that was too short cannot add to the next one.
        EXPECT_EQ(GameController::getInstance()->getCommentCount(), 0);
        EXPECT_EQ(GameController::getInstance()->getShareCount(), 0);
    }
    // The observers refer to local variables of this test, so they have to go before it ends.
    center->removeAllObservers(this);
    // Kept so that the observers can still be looked up by this address once the controller is
    // gone. The check before the destruction shows that it was registered at all; without it the
    // two checks afterwards would prove nothing.
    GameController* old = GameController::getInstance();
    EXPECT_TRUE(center->hasObserver(old, "EVENT_ENTERFOREGROUND"));
    GameController::destroyInstance();
    EXPECT_FALSE(center->hasObserver(old, "EVENT_ENTERBACKGROUND"));
    EXPECT_FALSE(center->hasObserver(old, "EVENT_ENTERFOREGROUND"));
}
