/*
 * Drives the platform bridge and checks when it lets ads, rating requests and remote fetches
 * through, and what it then passes to the desktop host. Results are read back as message codes,
 * event names, stored counters and leaderboard entries. Time moves through advance and a restart
 * is played by newLaunch, so intervals and day limits are tested without waiting. The singletons
 * outlive a test, so tests that register observers or a promotion requester take them out again
 * before their local counters go away.
 */
#include <json/json.h>

#include "BridgeFixture.h"
#include "engine/core/NotificationCenter.h"
#include "data/GameDataHelper.h"
#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "engine/base/Random.h"
#include "platform/PlatformGlobalData.h"
#include "util/LogicUtil.h"
#include "view/GrayDialog.h"

using namespace bridgetest;

// Fourteen calls cover two full rounds: the stored count runs on to 14 instead of restarting at 7,
// and each positive answer sends one message with code 2.
TEST_F(BridgeTest, RatingRequestComesEverySeventhCall) {
    std::vector<int> asked;
    for (int i = 1; i <= 14; ++i)
        if (PlatformUtil::getInstance()->checkEvaluate()) asked.push_back(i);
    EXPECT_EQ(asked, (std::vector<int>{7, 14}));
    EXPECT_EQ(messages(), (std::vector<int>{2, 2}));
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(EvaluateCount), 14);
}

TEST_F(BridgeTest, NonChinesePlayerGetsBannerFromSourceZero) {
    ASSERT_TRUE(languageIs(false));
    GameController::getInstance()->resetGameInfos(0, 0, 0, "0,0,100", "0,0,100", 0, "0,0,100");
    PlatformUtil::getInstance()->readyShowBanner();
    EXPECT_TRUE(PlatformUtil::getInstance()->getShowingBanner());
    PlatformUtil::getInstance()->readyRemoveBanner();
    EXPECT_FALSE(PlatformUtil::getInstance()->getShowingBanner());
    // A banner request is 100 plus the source, so 100 means source 0 although all the weights
    // favour source 2. Code 4 is the removal.
    EXPECT_EQ(messages(), (std::vector<int>{100, 4}));
}

TEST_F(ChineseBridgeTest, ChinesePlayerKeepsOneDrawnBannerSourceForTheLaunch) {
    ASSERT_TRUE(languageIs(true));
    // Only source 2 carries weight; a fourth entry must never be chosen.
    GameController::getInstance()->resetGameInfos(0, 0, 0, "0,0,100", "0,0,100", 0, "0,0,100");
    PlatformUtil::getInstance()->readyShowBanner();
    // These weights would turn a new draw into source 0 and the second message into 100. Getting
    // 102 again shows that the first draw is kept.
    GameController::getInstance()->resetGameInfos(0, 0, 0, "100,0", "0,0,100", 0, "0,0,100");
    PlatformUtil::getInstance()->readyShowBanner();
    EXPECT_EQ(messages(), (std::vector<int>{102, 102}));
}

// The draw is one step among the first three sources, however much weight the
// sources past them carry (a redraw until 0..2 could run for minutes).
TEST_F(BridgeTest, AdSourceDrawNeverLeavesTheFirstThree) {
    // Only the first three weights count. With {0, 0, 1, 100000} the single 1 is all there is to
    // draw from, giving source 2; with {0, 0, 0, 100} nothing is left and the answer falls back to
    // 0.
    struct Row {
        std::vector<int> weights;
        int expected;
    } rows[] = {{{}, 0},           {{0, 0, 0, 100}, 0},   {{0, 100}, 1},       {{0, 0, 50, 50}, 2},
                {{100, 0, 0, 100}, 0}, {{1, 0, 0, 100000}, 0}, {{0, 0, 1, 100000}, 2}};
    advance(3600);  // the draw mixes in the clock, which must not be 0
    for (const Row& r : rows)
        for (long seed = 1; seed <= 20; ++seed) {
            eng::seedRandom(seed);
            EXPECT_EQ(PlatformUtil::drawAdSource(r.weights), r.expected);
            // How many random numbers the draw took: the next one tells.
            const long next = lrand48();
            // Replays the same random sequence and counts the numbers skipped before next turns
            // up: 0 if the draw took none, 1 if it took one. The limit of 5 ends the search when a
            // draw took more.
            eng::seedRandom(seed);
            int used = 0;
            while (used < 5 && lrand48() != next) ++used;
            EXPECT_LE(used, 1) << "weights " << ::testing::PrintToString(r.weights) << ", seed " << seed;
        }
}

TEST_F(BridgeTest, FullPageAdsKeepTheIntervalFromTheClose) {
    GameDataHelper::getInstance()->setValue(AdIntervalMs, 65000);
    PlatformUtil* p = PlatformUtil::getInstance();
    EXPECT_FALSE(p->checkFullpageAD()) << "not within the interval after start-up";
    // 65 s is exactly the 65000 ms interval, so the limit itself already counts as elapsed.
    advance(65);
    EXPECT_TRUE(p->checkFullpageAD());
    // The granted request starts a new interval by itself, before any close is reported.
    EXPECT_FALSE(p->checkFullpageAD()) << "second request straight after";
    advance(30);
    // The close restarts the wait. The ad was granted at 65 s and closes at 95 s, so the next is
    // due at 160 s: refused at 159, allowed at 160. Counted from the request, it would have been
    // due at 130.
    p->onInterstitialFinished();
    advance(64);
    EXPECT_FALSE(p->checkFullpageAD());
    advance(1);
    EXPECT_TRUE(p->checkFullpageAD());
    // Default interstitial weights "0,0,100" pick source 2.
    EXPECT_EQ(messages(), (std::vector<int>{202, 202}));
}

// The clock does not move between the two calls, so a grant must not block the next one when the
// interval is 0.
TEST_F(BridgeTest, ZeroIntervalAllowsEveryOpportunity) {
    GameDataHelper::getInstance()->setValue(AdIntervalMs, 0);
    EXPECT_TRUE(PlatformUtil::getInstance()->checkFullpageAD());
    EXPECT_TRUE(PlatformUtil::getInstance()->checkFullpageAD());
}

TEST_F(BridgeTest, RemoteConfigurationAtMostThreeLaunchesADay) {
    // The first four rows fall on one day: three launches fetch, the fourth is refused and leaves
    // the count at 3. A day later the count starts again at 1.
    struct Row {
        double advanceHours;
        bool requested;
        int countAfter;
    } rows[] = {{0, true, 1}, {0, true, 2}, {0, true, 3}, {0, false, 3}, {24, true, 1}};
    int refused = 0;
    for (const Row& r : rows) {
        advance(r.advanceHours * 3600);
        // A fetch is allowed once per launch, so each row needs a new one; otherwise the daily
        // limit would never be reached.
        newLaunch();
        PlatformUtil::getInstance()->readyGetSeverData();
        EXPECT_EQ(PlatformUtil::getInstance()->isServerDataRequested(), r.requested);
        EXPECT_EQ(GameDataHelper::getInstance()->getValue(ServerDataRequestCount), r.countAfter);
        if (!r.requested) ++refused;
        // Log lines pile up over the launches, so the total is compared with all refusals so far.
        EXPECT_EQ(logLinesContaining("*请求超过3次了"), refused);
        // Once per launch: a second call in a launch that fetched counts nothing.
        if (r.requested) {
            PlatformUtil::getInstance()->readyGetSeverData();
            EXPECT_EQ(GameDataHelper::getInstance()->getValue(ServerDataRequestCount), r.countAfter);
        }
    }
    EXPECT_EQ(GameDataHelper::getInstance()->getStringValue(ServerDataDay), LogicUtil::getCurrentDay());
}

TEST_F(BridgeTest, NonChinesePlayerNeverFetches) {
    ASSERT_TRUE(languageIs(false));
    PlatformUtil::getInstance()->readyGetSeverData();
    EXPECT_EQ(logLinesContaining("Bmob"), 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(BridgeTest, LaunchesAreCounted) {
    // Compared with the count at the start, so launches already counted during set-up do not
    // matter.
    const int first = GameDataHelper::getInstance()->getValue(LaunchCount);
    newLaunch();
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(LaunchCount), first + 1);
}

// videoADFinished takes no argument: the type stored by readyShowVideoAD decides which
// notification and which event follow.
TEST_F(BridgeTest, VideoAnswersRouteByTheStoredType) {
    struct Row {
        RvVideoType type;
        const char* request;
        const char* watched;
        const char* notification;
    } rows[] = {
        {ForContinue, "观看视频_继续", "成功观看视频_继续", "EVENT_VIDEO_COMPLETED_FORCONTINUE"},
        {ForCoins, "观看视频_金币", "成功观看视频_金币", "EVENT_VIDEO_COMPLETED_FORCOINS"},
        {ForCharacter, "观看视频_角色", "成功观看视频_角色", "EVENT_VIDEO_COMPLETED_FORCHARACTER"},
        {ForUnlockGame, "观看视频_解锁游戏", "成功观看视频_解锁游戏", "EVENT_VIDEO_COMPLETED_FORUNLOCKGAME"},
    };
    for (const Row& r : rows) {
        // Each row checks complete lists, so calls left from the row before would break the
        // comparison.
        clearCalls();
        int posted = 0;
        auto* center = eng::NotificationCenter::getInstance();
        center->addObserver(this, [&](eng::Ref*) { ++posted; }, r.notification);
        PlatformUtil::getInstance()->readyShowVideoAD(r.type);
        GrayDialog::show();
        PlatformUtil::getInstance()->videoADFinished();
        EXPECT_FALSE(GrayDialog::isShowing());
        EXPECT_EQ(posted, 1) << r.notification;
        EXPECT_EQ(messages(), (std::vector<int>{8}));
        EXPECT_EQ(events(), (std::vector<std::string>{r.request, r.watched}));
        // The observer refers to this row's posted, which ends with the loop body, so it must be
        // removed here.
        center->removeAllObservers(this);
    }
}

TEST_F(BridgeTest, VideoTypeOutsideTheTableSendsNothing) {
    int posted = 0;
    auto* center = eng::NotificationCenter::getInstance();
    for (const char* n : {"EVENT_VIDEO_COMPLETED_FORCONTINUE", "EVENT_VIDEO_COMPLETED_FORCOINS",
                          "EVENT_VIDEO_COMPLETED_FORCHARACTER", "EVENT_VIDEO_COMPLETED_FORUNLOCKGAME"})
        center->addObserver(this, [&](eng::Ref*) { ++posted; }, n);
    // The type is set directly, without a video request, to a value none of the four table rows
    // uses. One counter listens to all four notifications, so a fallback to any of them would
    // show.
    RvGLDataUtil::getInstance()->setVideoType(static_cast<RvVideoType>(7));
    PlatformUtil::getInstance()->videoADFinished();
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(events().empty());
    center->removeAllObservers(this);
}

// Skipping and failing both close the grey dialog, but only a failure posts the notification. The
// dialog is shown again in between because the skip has hidden it.
TEST_F(BridgeTest, VideoFailurePostsTheGlobalFailure) {
    int failed = 0;
    eng::NotificationCenter::getInstance()->addObserver(this, [&](eng::Ref*) { ++failed; }, "EVENT_VIDEO_FAILED_GLOBAL");
    GrayDialog::show();
    PlatformUtil::getInstance()->videoADSkipped();
    EXPECT_FALSE(GrayDialog::isShowing());
    EXPECT_EQ(failed, 0);
    GrayDialog::show();
    PlatformUtil::getInstance()->videoADFailed();
    EXPECT_FALSE(GrayDialog::isShowing());
    EXPECT_EQ(failed, 1);
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(BridgeTest, MessageCodesOfTheOtherRequests) {
    PlatformUtil* p = PlatformUtil::getInstance();
    p->gotoAlbum();
    p->showLeaderBoard(3);
    p->showInterstitial(1);
    p->showBanner(RvADType2);
    p->quitGame();
    // The codes stand in call order. Ad codes are a base plus the source: interstitial 200 + 1,
    // banner 100 + 2.
    EXPECT_EQ(messages(), (std::vector<int>{5, 13, 201, 102, 3}));
}

TEST_F(BridgeTest, RunSetUpEventsReachTheHost) {
    // A fresh launch plays the main mode.
    GlobalData::getInstance()->clearDataForNewGame();
    std::vector<std::string> ev = events();
    // Stops the test before back() is called on an empty list. Only the last event is checked, so
    // earlier ones do not matter.
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back(), "正常模式");
}

TEST_F(BridgeTest, ScoresGoToTheLocalLeaderboardBestFirst) {
    PlatformUtil* p = PlatformUtil::getInstance();
    p->reportScore(120LL);
    // 4294967296 is 2^32, so cutting the sum to 32 bits leaves 300, which then ranks above the 120
    // reported first. Reports without a board name go to "main".
    p->reportScore(4294967296LL + 300);  // low 32 bits: 300
    p->reportScore(std::string("board_zen"), 42LL);
    Json::Value board = DesktopHost::readLeaderboard();
    ASSERT_EQ(board["main"].size(), 2u);
    EXPECT_EQ(board["main"][0].asInt(), 300);
    EXPECT_EQ(board["main"][1].asInt(), 120);
    EXPECT_EQ(board["board_zen"][0].asInt(), 42);
}

// Zen reports reaction times in milliseconds: its board keeps the fastest.
TEST_F(BridgeTest, EachBoardKeepsItsBestResultsFirstAndDropsTheWorst) {
    const std::string zen = EnemyModeDataManager::getInstance()->getEnemyModeData(ZenMode).leaderboardId;
    const std::string basic = EnemyModeDataManager::getInstance()->getEnemyModeData(JiChu).leaderboardId;
    ASSERT_FALSE(zen.empty());
    struct Case {
        std::string board;
        bool lowestFirst;
    };
    const Case cases[] = {{zen, true}, {basic, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        // One more than the board holds: 1000, 1010, ... then 500 in the middle of the list.
        for (int i = 0; i < DesktopHost::kBoardSize; ++i)
            PlatformUtil::getInstance()->reportScore(c.board, 1000LL + 10 * i);
        // 1095 falls between 1090 and 1100 and makes one entry too many, so the board must both
        // insert it in order and drop its worst.
        PlatformUtil::getInstance()->reportScore(c.board, 1095LL);
        const Json::Value list = DesktopHost::readLeaderboard()[c.board];
        ASSERT_EQ(list.size(), static_cast<unsigned>(DesktopHost::kBoardSize));
        // With a board of 12 the loop reports 1000 to 1110. Lowest first drops 1110 and ends on
        // 1100; highest first starts at 1110, drops 1000 and ends on 1010. These sums need a size
        // of at least 12, or 1095 itself would be the worst result.
        const int best = c.lowestFirst ? 1000 : 1000 + 10 * (DesktopHost::kBoardSize - 1);
        const int worstKept = c.lowestFirst ? 1000 + 10 * (DesktopHost::kBoardSize - 2) : 1010;
        EXPECT_EQ(list[0].asInt(), best);
        EXPECT_EQ(list[DesktopHost::kBoardSize - 1].asInt(), worstKept);
        bool has1095 = false;
        // Starting at 1 gives each entry a predecessor to compare with. Entry 0 is the best
        // result, checked above, and cannot be 1095.
        for (unsigned i = 1; i < list.size(); ++i) {
            EXPECT_TRUE(c.lowestFirst ? list[i - 1].asInt() <= list[i].asInt() : list[i - 1].asInt() >= list[i].asInt());
            has1095 = has1095 || list[i].asInt() == 1095;
        }
        EXPECT_TRUE(has1095);
    }
}

// Stamped with the full epoch milliseconds of the clock, not a wrapped 32-bit count.
TEST_F(BridgeTest, HostCallsAreStampedWithTheWallClockInMilliseconds) {
    clearCalls();
    PlatformUtil::getInstance()->eventNew("first");
    // Read after the call, so the exact match below relies on the clock standing still until
    // advance moves it.
    const int64_t first = eng::Clock::getInstance()->wallMillis();
    advance(2.5);
    PlatformUtil::getInstance()->eventNew("second");
    const std::vector<Json::Value> c = testsupport::hostCalls("event");
    ASSERT_EQ(c.size(), 2u);
    // A value above 2^32 cannot fit in 32 bits, so a wrapped stamp could not pass the equality
    // that follows.
    EXPECT_GT(first, int64_t{1} << 32);
    EXPECT_EQ(c[0]["time"].asInt64(), first);
    EXPECT_EQ(c[1]["time"].asInt64(), first + 2500);
}

TEST_F(BridgeTest, ShareCopiesThePictureAndRecordsTheCall) {
    std::string pic = dir.write("pic.jpg", "jpeg bytes");
    EXPECT_TRUE(PlatformUtil::getInstance()->share("look", pic, true, 1));
    std::vector<Json::Value> c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]["text"].asString(), "look");
    EXPECT_EQ(c[0]["flag"].asInt(), 1);
    EXPECT_EQ(c[0]["target"].asInt(), 1);
    // Opened through the path in the recorded call, so the match proves both that the copy exists
    // and that the record points to it.
    std::ifstream copied(c[0]["copiedTo"].asString());
    std::string content((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "jpeg bytes");
    // A picture that does not exist makes share return false.
    EXPECT_FALSE(PlatformUtil::getInstance()->share("gone", dir / "missing.jpg", false, 0));
}

// The test never creates other.jpg: unlike share, this call hands the name on as given, with flag
// 0.
TEST_F(BridgeTest, OtherShareFilesArePassedByName) {
    PlatformUtil::getInstance()->shareWithFilepath("hello", "other.jpg");
    std::vector<Json::Value> c = calls();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]["image"].asString(), "other.jpg");
    EXPECT_EQ(c[0]["flag"].asInt(), 0);
}

TEST_F(BridgeTest, PromotionIgnoredOnTheFirstLaunch) {
    GameDataHelper::getInstance()->setValue(LaunchCount, 1);
    int requested = 0;
    // Counts requests in place of the real requester. The lambda refers to the local counter, so
    // it is taken out again at the end.
    PlatformUtil::setPromotionRequester([&](const std::string&, const std::string&, const std::string&, bool) {
        ++requested;
    });
    PlatformUtil::getInstance()->showadLayer("https://example.org/p.png", "p.png", "com.other", true);
    EXPECT_EQ(requested, 0);
    // The same promotion goes through from the second launch on, and its app is then stored in
    // PlatformGlobalData.
    GameDataHelper::getInstance()->setValue(LaunchCount, 2);
    PlatformUtil::getInstance()->showadLayer("https://example.org/p.png", "p.png", "com.other", true);
    EXPECT_EQ(requested, 1);
    EXPECT_EQ(PlatformGlobalData::getInstance()->getPromotion().app, "com.other");
    PlatformUtil::setPromotionRequester(nullptr);
}

// An empty text is accepted, while a percent sign, a space or a minus sign makes the text invalid.
TEST(PercentTextTest, Validation) {
    struct Row {
        const char* text;
        bool valid;
    } rows[] = {{"", true}, {"50,50", true}, {"0,0,100", true}, {"30%,70%", false}, {"1 2", false}, {"-1,3", false}};
    for (const Row& r : rows) EXPECT_EQ(PlatformUtil::isValidPercentStr(r.text), r.valid) << r.text;
}
