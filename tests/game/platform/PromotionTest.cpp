// The house promotion end to end: a loopback server hands out real PNG and
// JPEG pictures, the engine's HTTP client fetches them, and the layer is
// driven with the manual clock and real touches.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/GameDataHelper.h"
#include "engine/json/JsonText.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"
#include "platform/ADHelper.h"
#include "platform/ADLayer.h"
#include "platform/DesktopHost.h"
#include "platform/ImageDownloader.h"
#include "platform/PlatformUtil.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/AppHarness.h"
#include "support/GameTest.h"
#include "support/TempDir.h"
#include "engine/ui/MenuItem.h"

namespace {

namespace fs = std::filesystem;

// Writes a w x h image with every byte 200 to a temporary folder and reads the encoded file back,
// so the routes serve what the engine's own encoder produced. The callers choose PNG or JPEG only
// through ext.
std::string pictureBytes(int w, int h, const char* ext) {
    // The cast comes first so that the whole product, four bytes a pixel, is computed in size_t
    // and not in int.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 200);
    eng::RefPtr<eng::Image> img(eng::Image::create());
    EXPECT_TRUE(img->initWithRawData(rgba.data(), w, h));
    const TempDir dir("veyrant-promo-pic");
    const std::string tmp = dir / (std::string("picture") + ext);
    EXPECT_TRUE(img->saveToFile(tmp));
    std::ifstream in(tmp, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A test registers replies with serve(), asks for a picture, runs frames with settle() until the
// download is answered, then looks for an ADLayer on the scene. Route handlers run while the test
// thread steps or sleeps, so what they share with it is the atomic hits and the gate.
class PromotionTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Drops any helper left from earlier, so that a request or picture it held cannot carry
        // over into this test.
        ADHelper::destroyInstance();
        // The boot made the bridge and counted this launch; only its host changes.
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
        port = server.start();
        // A fatal failure here keeps the test body from running against a base address with no
        // server behind it.
        ASSERT_GT(port, 0);
        base = "http://127.0.0.1:" + std::to_string(port);
    }
    // The order matters. The gate opens first so that a handler still held in gate.pass() can
    // return, then the client and the server stop. The handlers use this fixture's hits and gate,
    // so the server has to stop while the fixture still exists.
    void TearDown() override {
        gate.open();
        eng::HttpClient::getInstance()->shutdown();
        server.stop();
        ADHelper::destroyInstance();
        PlatformUtil::destroyInstance();
        GameTest::TearDown();
    }

    // Registers a GET reply. Status and body are copied into the handler, so the caller's strings
    // may go out of scope before the request arrives.
    void serve(const std::string& path, int status, std::string body, bool gated = false) {
        server.route("GET", path, [this, status, body, gated](const loopback::Request&) {
            // Counted before the gate, so a test can see that a request has reached the server
            // while its reply is still held back.
            ++hits;
            if (gated) gate.pass();
            loopback::Reply r;
            r.status = status;
            r.body = body;
            return r;
        });
    }

    // Frames until every download has been answered on the main thread.
    void settle() {
        // At most 5000 turns with a sleep of at least 1 ms each, so a download that never ends
        // fails the assertion below after some seconds instead of hanging the run. A gated route
        // must be opened before this is called.
        for (int i = 0; i < 5000 && eng::HttpClient::getInstance()->activeRequests() > 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(eng::HttpClient::getInstance()->activeRequests(), 0u);
        // An answered request is not yet a layer on screen: the file can be on disk before the
        // layer is shown. These extra frames let that remaining work happen before the test looks.
        for (int i = 0; i < 5; ++i) step();
    }

    // Null means that no promotion is on the scene; the tests use it for both outcomes.
    static ADLayer* layerIn(eng::Node* scene) { return AppHarness::firstChildOf<ADLayer>(scene); }

    // Reads the host's call log from the start on each use, so the result covers the whole test so
    // far and counts taken from it are running totals. Lines that do not parse are passed over.
    std::vector<Json::Value> calls(const std::string& kind) const {
        std::vector<Json::Value> out;
        std::ifstream in(DesktopHost::callLogPath());
        for (std::string line; std::getline(in, line);) {
            eng::json::ReadResult r = eng::json::parse(line);
            if (r && (*r.value)["call"].asString() == kind) out.push_back(*r.value);
        }
        return out;
    }
    // The names of the logged events in the order they were written, which lets a test check the
    // first one as well as count them.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const Json::Value& c : calls("event")) out.push_back(c["name"].asString());
        return out;
    }

    // A promotion of a w x h PNG requested and shown on the current scene.
    ADLayer* showPicture(int w, int h, bool tapToOpen) {
        // A route of its own: the first route of a path wins.
        const std::string name = "p" + std::to_string(++pictures) + ".png";
        serve("/" + name, 200, pictureBytes(w, h, ".png"));
        // The picture name doubles as the file name, so each call also downloads to a file of its
        // own.
        ADHelper::getInstance()->startRequestImage(base + "/" + name, name, "com.example.other", tapToOpen);
        settle();
        // Null if the picture was refused or not shown, so callers assert on it before use.
        return layerIn(scene);
    }

    loopback::Server server;
    int port = 0;
    int pictures = 0;
    std::string base;
    // Raised on the server's side and read by the test thread, hence atomic.
    std::atomic<int> hits{0};
    // Shared by all gated routes of a test: opening it lets every held reply go at once.
    loopback::Gate gate;
};

// The expected centre of 960, 540 means a 1920 x 1080 window, so the picture has to fit a box of
// 1632 x 918, which is 85 percent of each side.
TEST_F(PromotionTest, PictureIsFittedInto85PercentOfTheWindowWithButtonsNearItsLowerCorners) {
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the smaller of 1632 / w and 918 / h. For 2000 x 1000 that is 0.816 against
    // 0.918, so the width decides; for 500 x 1000 it is 3.264 against 0.918, so the height does.
    // The 100 x 50 picture is enlarged 16.32 times, so small pictures grow to the box too.
    const Case cases[] = {{2000, 1000, 0.816f}, {500, 1000, 0.918f}, {100, 50, 16.32f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ADLayer* layer = showPicture(c.w, c.h, false);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLocalZOrder(), 10000);
        ASSERT_NE(layer->getPicture(), nullptr);
        EXPECT_NEAR(layer->getPicture()->getScaleX(), c.scale, 1e-3);
        // The size on screen, from which the button places below are worked out: each button sits
        // 100 in from its side edge and 100 up from the lower edge.
        const float dw = c.w * c.scale, dh = c.h * c.scale;
        EXPECT_NEAR(layer->getImageSize().width, dw, 0.05);
        EXPECT_NEAR(layer->getImageSize().height, dh, 0.05);
        EXPECT_NEAR(layer->getPicture()->getPosition().x, 960, 1e-3);
        EXPECT_NEAR(layer->getPicture()->getPosition().y, 540, 1e-3);
        ASSERT_NE(layer->getCloseButton(), nullptr);
        ASSERT_NE(layer->getOpenButton(), nullptr);
        EXPECT_NEAR(layer->getCloseButton()->getPosition().x, 960 - dw / 2 + 100, 0.05);
        EXPECT_NEAR(layer->getCloseButton()->getPosition().y, 540 - dh / 2 + 100, 0.05);
        EXPECT_NEAR(layer->getOpenButton()->getPosition().x, 960 + dw / 2 - 100, 0.05);
        EXPECT_NEAR(layer->getOpenButton()->getPosition().y, 540 - dh / 2 + 100, 0.05);
        EXPECT_FLOAT_EQ(layer->getCloseButton()->getScaleX(), 2);
        // The layer has to be gone before the next round, or layerIn() would find this one instead
        // of the new one.
        layer->close();
        step();
        EXPECT_EQ(layerIn(scene), nullptr);
    }
    // The documented example exactly.
    ADLayer* layer = showPicture(2000, 1000, false);
    ASSERT_NE(layer, nullptr);
    EXPECT_NEAR(layer->getImageSize().width, 1632, 0.05);
    EXPECT_NEAR(layer->getImageSize().height, 816, 0.05);
    // Half of 1632 is 816 and half of 816 is 408, so x is 960 - 816 + 100 = 244 and y is 540 - 408
    // + 100 = 232.
    EXPECT_NEAR(layer->getCloseButton()->getPosition().x, 244, 0.05);
    EXPECT_NEAR(layer->getCloseButton()->getPosition().y, 232, 0.05);
    // Three pictures from the table and the one after it make four, each logged once.
    EXPECT_EQ(logLinesContaining("@showADImage"), 4);
    EXPECT_EQ(logLinesContaining("@onHttpRequestCompleted"), 4);
    EXPECT_EQ(logLinesContaining("@AD_COUNT_TIME:"), 4);
}

TEST_F(PromotionTest, TapsOnPictureAndButtons) {
    struct Case {
        const char* name;
        bool tapToOpen;
        eng::Vec2 where;  // the picture's centre, or a button
        bool opensStore;
        bool closes;
    };
    // The button places follow from the 2000 x 1000 picture shown as 1632 x 816: close at 960 -
    // 816 + 100 = 244, open at 960 + 816 - 100 = 1676, both at height 232. A different picture
    // size would move them away from these taps.
    const eng::Vec2 centre(960, 540), closeAt(244, 232), openAt(1676, 232), outside(50, 50);
    const Case cases[] = {
        {"picture, tap to open off", false, centre, false, false},
        {"picture, tap to open on", true, centre, true, true},
        {"outside the picture, tap to open on", true, outside, false, false},
        {"open button", false, openAt, true, true},
        {"close button", true, closeAt, false, true},
    };
    // The call log is never emptied between the cases, so the expected number of store calls is a
    // running total.
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ADLayer* layer = showPicture(2000, 1000, c.tapToOpen);
        ASSERT_NE(layer, nullptr);
        // The game below never sees a touch while the promotion is up.
        int below = 0;
        auto* under = eng::EventListenerTouchOneByOne::create();
        // Returns true to claim the touch, as a game control would; the count staying at 0 shows
        // that the touch stopped before this listener.
        under->onTouchBegan = [&below](eng::Touch*, eng::Event*) { ++below; return true; };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(under, 1);
        tap(c.where);
        step();
        EXPECT_EQ(below, 0);
        // The listener holds a reference to below, which ends with this round, so it must be
        // removed before then.
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(under);
        if (c.opensStore) ++opened;
        const auto store = calls("showappInStore");
        ASSERT_EQ(static_cast<int>(store.size()), opened);
        if (c.opensStore) {
            EXPECT_EQ(store.back()["app"].asString(), "com.example.other");
        }
        EXPECT_EQ(layerIn(scene) == nullptr, c.closes);
        // Cases that do not close the layer leave it up; it is closed by hand so that the next
        // picture starts on a clear scene.
        if (ADLayer* left = layerIn(scene)) left->close();
        step();
    }
    const auto ev = events();
    // One showing for each of the five cases. The second event comes only once although two cases
    // open the store, so it cannot stand in for the number of store calls.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "展示内推"), 5);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "点击内推"), 1);
}

// The reply is held at the gate until another scene is running, which fixes the order of events
// without relying on timing.
TEST_F(PromotionTest, LeavingTheRequestingScreenBeforeThePictureArrivesShowsNothing) {
    serve("/late.png", 200, pictureBytes(400, 300, ".png"), true);
    ADHelper::getInstance()->startRequestImage(base + "/late.png", "late.png", "com.example.other", true);
    eng::Scene* run = eng::Scene::create();
    eng::Director::getInstance()->replaceScene(run);
    // The replacement takes effect in a frame, and the assertion below makes sure it did before
    // the reply is let go.
    step();
    ASSERT_EQ(eng::Director::getInstance()->getRunningScene(), run);
    gate.open();
    settle();
    // Two more seconds on the manual clock give a delayed showing its chance to appear.
    advance(2);
    // The helper did finish preparing the picture, so the missing layer comes from the change of
    // scene and not from a failed download.
    EXPECT_TRUE(ADHelper::getInstance()->getInappPrepare());
    EXPECT_EQ(layerIn(run), nullptr);
    EXPECT_EQ(logLinesContaining("@showADImage"), 0);
    // The picture itself was fine.
    EXPECT_TRUE(fs::exists(dataDir + "/downloads/late.png"));
}

TEST_F(PromotionTest, BadRequestsAndBadDownloadsShowNothingAndLeaveNoFile) {
    std::string hugeHeader = pictureBytes(4, 4, ".png");
    // IHDR width and height rewritten to 100000 x 100000 (CRC left stale).
    for (int i : {16, 20}) {
        // A PNG has 8 signature bytes, then the 4-byte length and 4-byte type of IHDR, so the
        // width starts at 16 and the height at 20, high byte first. The bytes 00 01 86 A0 are
        // 100000.
        hugeHeader[i] = 0;
        hugeHeader[i + 1] = 0x01;
        hugeHeader[i + 2] = static_cast<char>(0x86);
        hugeHeader[i + 3] = static_cast<char>(0xA0);
    }
    const std::string png = pictureBytes(64, 32, ".png");
    // The body is a good picture, so only the status can be the reason to refuse it.
    serve("/missing.png", 404, png);
    serve("/text.png", 200, "<html>not a picture</html>");
    // The first half keeps the PNG signature, so it gets past the check that turns away the HTML
    // page and fails later, in decoding.
    serve("/cut.png", 200, png.substr(0, png.size() / 2));
    serve("/huge.png", 200, hugeHeader);
    // A valid picture followed by kMaxBodyBytes of filler is sure to exceed the limit by the
    // length of the picture, while its beginning would still decode.
    serve("/big.png", 200, png + std::string(ImageDownloader::kMaxBodyBytes, 'x'));
    serve("/ok.png", 200, png);
    // Where reachesServer is false the request has to be refused from its arguments alone; the log
    // line tells which check stopped it.
    struct Case {
        std::string url, name, app;
        bool reachesServer;
        const char* logLine;
    };
    const Case cases[] = {
        {base + "/ok.png", "ok.png", "", false, "@imagepath:"},
        {"ftp://127.0.0.1/ok.png", "ok.png", "com.x", false, "not http or https"},
        {"httpx://127.0.0.1/ok.png", "ok.png", "com.x", false, "not http or https"},
        {"file:///etc/passwd", "ok.png", "com.x", false, "not http or https"},
        {"http://]:[:82/ok.png", "ok.png", "com.x", false, "not http or https"},
        {base + "/ok.png", "../ok.png", "com.x", false, "unusable picture file name"},
        {base + "/ok.png", "sub/ok.png", "com.x", false, "unusable picture file name"},
        {base + "/ok.png", ".ok.png", "com.x", false, "unusable picture file name"},
        {base + "/ok.png", "", "com.x", false, "unusable picture file name"},
        {base + "/missing.png", "missing.png", "com.x", true, "status 404"},
        {base + "/text.png", "text.png", "com.x", true, "not a PNG or JPEG"},
        {base + "/cut.png", "cut.png", "com.x", true, "cannot be decoded"},
        {base + "/huge.png", "huge.png", "com.x", true, "unusable size 100000x100000"},
        {base + "/big.png", "big.png", "com.x", true, "not downloaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.name);
        const int before = hits.load();
        // Several cases share a log line, so each must add a new one; its mere presence could come
        // from an earlier case.
        const int linesBefore = logLinesContaining(c.logLine);
        ADHelper::getInstance()->startRequestImage(c.url, c.name, c.app, true);
        settle();
        EXPECT_EQ(hits.load() - before, c.reachesServer ? 1 : 0);
        EXPECT_GT(logLinesContaining(c.logLine), linesBefore);
        EXPECT_EQ(layerIn(scene), nullptr);
    }
    EXPECT_EQ(logLinesContaining("@showADImage"), 0);
    // Nothing but the log and the store landed in the writable folder, and nothing beside it.
    for (const auto& e : fs::directory_iterator(dataDir)) {
        // The iterator does not enter subfolders, so this looks at dataDir itself. That is where
        // the name ../ok.png would lead from the downloads folder.
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n.find(".png") == std::string::npos) << n;
    }
    EXPECT_FALSE(fs::exists(fs::path(dataDir).parent_path() / "ok.png"));
}

TEST_F(PromotionTest, JpegPicturesAreShownToo) {
    serve("/p.jpg", 200, pictureBytes(300, 600, ".jpg"));
    ADHelper::getInstance()->startRequestImage(base + "/p.jpg", "p.jpg", "com.example.other", false);
    settle();
    ADLayer* layer = layerIn(scene);
    ASSERT_NE(layer, nullptr);
    // For 300 x 600 the height decides: 918 / 600 = 1.53 against 1632 / 300 = 5.44, giving 459 x
    // 918.
    EXPECT_NEAR(layer->getImageSize().height, 918, 0.05);
}

TEST_F(PromotionTest, ANewerRequestReplacesAnOlderOneStillDownloading) {
    serve("/old.png", 200, pictureBytes(100, 100, ".png"), true);
    serve("/new.png", 200, pictureBytes(200, 100, ".png"));
    ADHelper::getInstance()->startRequestImage(base + "/old.png", "old.png", "com.old", true);
    ADHelper::getInstance()->startRequestImage(base + "/new.png", "new.png", "com.new", true);
    // Waits for the layer and not for the requests to end, because the older reply is still held
    // at the gate.
    for (int i = 0; i < 5000 && !layerIn(scene); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Only now can the older reply go out; settle() then gives it every chance to put up a second
    // layer or replace the first.
    gate.open();
    settle();
    int layers = 0;
    // Counted by hand because layerIn() stops at the first layer and would hide a second.
    for (eng::Node* c : scene->getChildren()) layers += dynamic_cast<ADLayer*>(c) != nullptr;
    EXPECT_EQ(layers, 1);
    ADLayer* layer = layerIn(scene);
    ASSERT_NE(layer, nullptr);
    // The new picture is twice as wide as high and the old one is square, so the ratio tells which
    // of them is shown.
    EXPECT_NEAR(layer->getImageSize().width / layer->getImageSize().height, 2.0, 1e-3);
    layer->open();
    const auto store = calls("showappInStore");
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["app"].asString(), "com.new");
}

TEST_F(PromotionTest, TheHostsOfferReachesThePromotionFromTheSecondLaunchOn) {
    serve("/p.png", 200, pictureBytes(400, 200, ".png"));
    ASSERT_EQ(GameDataHelper::getInstance()->getValue(LaunchCount), 1);
    // On the first launch the offer is dropped before any request is made, hence no hit on the
    // server.
    PlatformUtil::getInstance()->showadLayer(base + "/p.png", "p.png", "com.example.other", true);
    settle();
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(layerIn(scene), nullptr);

    // A new bridge counts as the next launch, so this stands for restarting the game. The host
    // belonged to the old bridge and has to be set again.
    PlatformUtil::destroyInstance();
    PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
    PlatformUtil::getInstance()->showadLayer(base + "/p.png", "p.png", "com.example.other", true);
    settle();
    EXPECT_EQ(hits.load(), 1);
    EXPECT_NE(layerIn(scene), nullptr);
}

TEST_F(PromotionTest, APictureNamedLikeAGameFileNeverReplacesIt) {
    // The game's own files, with something in each.
    GameDataHelper::getInstance()->setValue(AdIntervalMs, 4242);
    PlatformUtil::getInstance()->reportScore(777LL);
    PlatformUtil::getInstance()->eventNew("before");
    const std::string png = pictureBytes(64, 32, ".png");
    const std::string html = "<html><body>a page, not a picture</body></html>";
    serve("/png", 200, png);
    serve("/html", 200, html);
    // Reads in binary so that files can be compared byte for byte.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string board = read(DesktopHost::leaderboardPath());
    ASSERT_FALSE(board.empty());
    // picture says whether the route serves a real PNG and therefore whether a layer should come
    // up. The name on disk comes from the request and not from the URL, so two routes serve all
    // the names.
    struct Case {
        const char* name;
        const char* path;
        bool picture;
    };
    const Case cases[] = {
        {"UserDefault.sqlite", "/png", true},       {"UserDefault.sqlite", "/html", false},
        {"UserDefault.sqlite-wal", "/png", true},   {"UserDefault.sqlite-shm", "/html", false},
        {"leaderboard.json", "/png", true},         {"leaderboard.json", "/html", false},
        {"host_calls.jsonl", "/png", true},         {"host_calls.jsonl", "/html", false},
        {"log.txt", "/png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.path);
        ADHelper::getInstance()->startRequestImage(base + c.path, c.name, "com.example.other", false);
        settle();
        ADLayer* layer = layerIn(scene);
        EXPECT_EQ(layer != nullptr, c.picture);
        if (layer) layer->close();
        step();
        // The picture lands in the downloads folder; a page never does.
        const std::string inDownloads = ADHelper::downloadsFolder() + c.name;
        if (c.picture) {
            EXPECT_TRUE(fs::exists(inDownloads));
        }
        // After an HTML case the file may still be there from the PNG case before it, as with
        // leaderboard.json. It must then still hold the picture, since the refused page may not
        // replace it.
        if (fs::exists(inDownloads)) {
            EXPECT_EQ(read(inDownloads), png);
        }
        EXPECT_EQ(read(DesktopHost::leaderboardPath()), board);
        const std::string store = read(dataDir + "/UserDefault.sqlite");
        // An SQLite file begins with these 16 bytes, the last of them a NUL. The length is given
        // explicitly so that the NUL is part of the string.
        EXPECT_EQ(store.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
        for (const char* own : {"/UserDefault.sqlite-wal", "/UserDefault.sqlite-shm", "/host_calls.jsonl", "/log.txt"}) {
            // These files may change while the game runs, so they cannot be compared with an
            // earlier copy; instead the served bytes must not occur in them.
            const std::string bytes = read(dataDir + own);
            EXPECT_EQ(bytes.find(png), std::string::npos) << own;
            EXPECT_EQ(bytes.find(html), std::string::npos) << own;
        }
    }
    // Every setting survives a fresh open of the store, and the call log still reads.
    eng::UserDefault::destroyInstance();
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(AdIntervalMs), 4242);
    EXPECT_EQ(DesktopHost::readLeaderboard()["main"][0].asInt(), 777);
    const auto ev = events();
    ASSERT_FALSE(ev.empty());
    // The event logged before the downloads is still the first one, so the call log was neither
    // replaced nor started afresh.
    EXPECT_EQ(ev.front(), "before");
}

TEST_F(PromotionTest, APictureTakesItsNameOnlyOnceItHasDecoded) {
    const std::string good = pictureBytes(40, 20, ".png");
    // Another width than the good picture, so its bytes differ and a wrongly replaced file would
    // show in the comparison.
    const std::string goodLater = pictureBytes(50, 20, ".png");
    serve("/good.png", 200, good);
    serve("/html.png", 200, "<html>not a picture</html>");
    // The closing IEND chunk is 12 bytes long, so dropping 20 removes it and the last 8 bytes of
    // the chunk before it. Most of the picture is intact, which makes this a late failure in
    // decoding.
    serve("/cut.png", 200, goodLater.substr(0, goodLater.size() - 20));
    // A sound PNG, but one pixel wider than the 2048 that are allowed.
    serve("/huge.png", 200, pictureBytes(2049, 4, ".png"));
    ADHelper::getInstance()->startRequestImage(base + "/good.png", "p.png", "com.x", false);
    settle();
    ASSERT_NE(layerIn(scene), nullptr);
    layerIn(scene)->close();
    step();
    const std::string path = ADHelper::downloadsFolder() + "p.png";
    for (const char* bad : {"/html.png", "/cut.png", "/huge.png"}) {
        SCOPED_TRACE(bad);
        // All three are asked for under the name the good picture already has, so each failure had
        // a chance to overwrite it.
        ADHelper::getInstance()->startRequestImage(base + bad, "p.png", "com.x", false);
        settle();
        EXPECT_EQ(layerIn(scene), nullptr);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), good);
        size_t files = 0;
        for (auto it = fs::directory_iterator(ADHelper::downloadsFolder()); it != fs::directory_iterator(); ++it)
            ++files;
        EXPECT_EQ(files, 1u);  // no temp file left either
    }
}

TEST_F(PromotionTest, ThePictureShownIsTheOneDecodedOnArrival) {
    serve("/p.png", 200, pictureBytes(400, 200, ".png"));
    ADHelper::getInstance()->startRequestImage(base + "/p.png", "p.png", "com.x", false);
    const std::string path = ADHelper::downloadsFolder() + "p.png";
    // Stops as soon as the file has its name, which comes before the layer is shown. The assertion
    // on the log below checks that this gap was really hit, as the test means nothing without it.
    for (int i = 0; i < 5000 && !fs::exists(path); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fs::exists(path));
    ASSERT_EQ(logLinesContaining("@showADImage"), 0);
    // The file is not read again: what is on disk now does not matter.
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "overwritten"; }
    settle();
    ADLayer* layer = layerIn(scene);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getPicture(), nullptr);
    // The layer holds the picture, not the helper.
    EXPECT_EQ(ADHelper::getInstance()->getPicture(), nullptr);
    // The width in pixels of the served picture: the overwritten file could not have given a
    // texture at all.
    EXPECT_EQ(layer->getPicture()->getTexture()->getPixelsWide(), 400);
    EXPECT_NEAR(layer->getImageSize().width / layer->getImageSize().height, 2.0, 1e-3);
    EXPECT_EQ(logLinesContaining("@showADImage"), 1);
}

TEST_F(PromotionTest, PictureSidesUpTo2048AreShown) {
    struct Case {
        int w, h;
        // The limit holds for each side alone and includes 2048, so both orientations are tried at
        // the limit and one past it.
        bool shown;
    } cases[] = {{2048, 16, true}, {16, 2048, true}, {2049, 16, false}, {16, 2049, false}};
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        const std::string name = "s" + size + ".png";
        serve("/" + name, 200, pictureBytes(c.w, c.h, ".png"));
        ADHelper::getInstance()->startRequestImage(base + "/" + name, name, "com.x", false);
        settle();
        ADLayer* layer = layerIn(scene);
        EXPECT_EQ(layer != nullptr, c.shown);
        if (!c.shown) {
            // The log must name the refused size, which shows that the picture was turned down for
            // its size and not for something else.
            EXPECT_GE(logLinesContaining("unusable size " + size), 1);
        }
        if (layer) layer->close();
        step();
    }
}

TEST_F(PromotionTest, ACancelledDownloadLeavesNoReferenceBehind) {
    serve("/slow.png", 200, pictureBytes(40, 40, ".png"), true);
    int done = 0;
    // The downloader is used here without ADHelper, so the test makes the folder itself. A missing
    // file at the end then cannot be put down to a missing folder.
    fs::create_directories(ADHelper::downloadsFolder());
    eng::RefPtr<ImageDownloader> d(ImageDownloader::create(base + "/slow.png", ADHelper::downloadsFolder() + "slow.png",
                                                           [&done](eng::Texture2D*) { ++done; }));
    ASSERT_TRUE(d);
    // Releases the reference that create() left in the pool, so the counts below are exact: one
    // for d and one for the request.
    eng::AutoreleasePool::getInstance()->clear();
    // Only sleeps and runs no frames, so nothing can be delivered on the main thread while the
    // request is on its way.
    for (int i = 0; i < 5000 && hits.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(hits.load(), 1);
    EXPECT_EQ(d->getReferenceCount(), 2u);  // the request holds it
    // Shut down while the reply is still held, so the request is cancelled in flight and has to
    // give its reference back at once, before any frame runs.
    eng::HttpClient::getInstance()->shutdown();
    EXPECT_EQ(d->getReferenceCount(), 1u);
    gate.open();
    // Frames after the gate has opened would deliver a late answer; the count, the callback and
    // the file must all stay as they are.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(d->getReferenceCount(), 1u);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(fs::exists(ADHelper::downloadsFolder() + "slow.png"));
}

}  // namespace
