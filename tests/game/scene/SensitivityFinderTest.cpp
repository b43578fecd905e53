// The sensitivity finder played through by the auto-player in the whole game:
// its blocks find the auto-player's preferred sensitivity, the board's Accept
// stores the proposal as the input scheme's sensitivity, Keep and leaving store
// nothing, and no best, rank or history is touched.
#include <cmath>
#include <cstdio>
#include <vector>
#include <string>

#include "game/scene/StoredFixture.h"

#include "data/GlobalData.h"
#include "data/MouseSensitivity.h"
#include "data/PadAim.h"
#include "data/RunModes.h"
#include "engine/core/GLView.h"
#include "engine/render/Sprite.h"
#include "scene/HomeLayer.h"
#include "scene/OperationSelector.h"
#include "scene/PauseBoard.h"
#include "scene/SceneRouter.h"
#include "scene/SensitivityFinderBoard.h"
#include "scene/SensitivityFinderRun.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/AIPlayer.h"
#include "scene/games/GameLayerBase.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"
#include "support/VirtualPad.h"

using namespace eng;
using stored::StoredTest;

namespace {

constexpr float kStoredSensitivity = 3.f;
// Nine blocks of 12 s and the moment before the first.
constexpr double kWholeFinder = 9 * 12.0 + 10.0;

enum class Ending { Accept, Keep, BackKey, LeaveMidway };

struct FinderCase {
    const char* name;
    bool mouseLook;
    Ending ending;
    // A pad plugged in: the finder tunes its stick and stores only the stick's key.
    bool pad = false;
};

GameLayerBase* runningLayer() { return GameLayerBase::findRunning(Director::getInstance()->getRunningScene()); }

int runLogLines(const std::string& dir, const std::string& mode) {
    const std::string text = stored::fileText(dir + "/runs.jsonl");
    int n = 0;
    for (size_t at = text.find("\"mode\":\"" + mode + "\""); at != std::string::npos;
         at = text.find("\"mode\":\"" + mode + "\"", at + 1))
        ++n;
    return n;
}

class SensitivityFinderTest : public StoredTest, public ::testing::WithParamInterface<FinderCase> {
protected:
    void startFinder() {
        autoPlay(true);
        RunSetup::prepare(SensitivityFinder, 0);
        sceneRouter()->gotoScene(Game);
        ASSERT_TRUE(waitFor([] { return runningLayer() && runningLayer()->getRunStarted(); }, 6.0));
    }
};

TEST_P(SensitivityFinderTest, FindsTheAutoPlayersSensitivityAndStoresItOnlyOnAccept) {
    const FinderCase& c = GetParam();
    UserData* u = UserData::getInstance();
    u->setValue(GuideDone, 1);
    u->setFloatValue(Sensitivity, kStoredSensitivity);
    u->setValue(MouseLook, c.mouseLook ? 1 : 0);
    u->setValue(MouseCmPerWidth, 7);
    u->setValue(PadStickSensitivity, static_cast<int>(kStoredSensitivity * 10));
    u->setEnemyModeRank(JiChu, 2);
    u->setEnemyModeBestScore(JiChu, 10);
    restart();
    const stored::StoredResults before = storedResults();
    VirtualPad pad;
    if (c.pad) {
        ASSERT_TRUE(pad.attach());
        VirtualPad::pump();
        harness->frames(1);
    }

    startFinder();
    GameLayerBase* layer = runningLayer();
    ASSERT_NE(layer->getFinderRun(), nullptr);
    const finder::AimScheme scheme = c.pad         ? finder::AimScheme::Stick
                                     : c.mouseLook ? finder::AimScheme::MouseLook
                                                   : finder::AimScheme::Touch;
    EXPECT_EQ(layer->getFinderRun()->getScheme(), scheme);
    // A finder has no countdown of its own: only its blocks end it.
    EXPECT_EQ(layer->getDownTimeNode(), nullptr);

    if (c.ending == Ending::LeaveMidway) {
        harness->advance(40.0);
        ASSERT_EQ(runningLayer(), layer);
        EXPECT_EQ(layer->getFinderRun()->getBlock(), 3);
        // The block's sensitivity is the run's, not the store's.
        EXPECT_NE(layer->getGameOperation()->getSensivityValue(), kStoredSensitivity);
        EXPECT_FLOAT_EQ(layer->getGameOperation()->getSensivityValue(), layer->getFinderRun()->getAppliedSensitivity());
        back();  // the pause board
        ASSERT_TRUE(waitFor([layer] { return layer->getPaused(); }, 1.0));
        tapNode(layer->getPauseBoard()->getButton(PauseBoard::Leave));
        ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::TrainingMode; }, 3.0));
    } else {
        SensitivityFinderRun* finder = layer->getFinderRun();
        if (c.pad) {
            // A block in: the stick aims with the block's value, the drag keeps the stored one.
            harness->advance(20.0);
            EXPECT_FLOAT_EQ(layer->getGameOperation()->getStickSensitivity(), finder->getAppliedSensitivity());
            EXPECT_NE(finder->getAppliedSensitivity(), kStoredSensitivity);
            EXPECT_FLOAT_EQ(layer->getGameOperation()->getSensivityValue(), kStoredSensitivity);
        }
        ASSERT_TRUE(waitFor([finder] { return finder->isFinished(); }, kWholeFinder));
        harness->advance(0.5);
        SensitivityFinderBoard* board = screen<SensitivityFinderBoard>();
        ASSERT_NE(board, nullptr);
        const run::SensitivitySearch& search = board->getSearch();
        ASSERT_TRUE(search.done());
        EXPECT_EQ(search.blocks().size(), 9u);
        EXPECT_FLOAT_EQ(search.current(), kStoredSensitivity);
        // Within 10 % of the auto-player's preferred sensitivity (its aim error is 0.05 there).
        const float proposed = search.proposed();
        EXPECT_GT(proposed, AIPlayer::kPreferredSensitivity / 1.1f);
        EXPECT_LT(proposed, AIPlayer::kPreferredSensitivity * 1.1f);
        // The chart: a point a block, left to right by sensitivity, higher for a higher score.
        const std::vector<Sprite*>& points = board->getBlockPoints();
        ASSERT_EQ(points.size(), 9u);
        for (size_t i = 0; i < 9; ++i)
            for (size_t j = 0; j < 9; ++j) {
                const run::SearchBlock &a = search.blocks()[i], &b = search.blocks()[j];
                if (a.sensitivity < b.sensitivity) {
                    EXPECT_LT(points[i]->getPositionX(), points[j]->getPositionX()) << i << " " << j;
                }
                if (a.score > b.score) {
                    EXPECT_GT(points[i]->getPositionY(), points[j]->getPositionY()) << i << " " << j;
                }
            }
        char shown[64];
        std::snprintf(shown, sizeof shown, "Proposed sensitivity: %.2f", static_cast<double>(proposed));
        EXPECT_EQ(board->getProposalLabel()->getString(), shown);
        // Nothing is stored while the board waits.
        EXPECT_FLOAT_EQ(u->getFloatValue(Sensitivity), kStoredSensitivity);

        if (c.ending == Ending::Accept)
            tapNode(board->getAcceptButton());
        else if (c.ending == Ending::Keep)
            tapNode(board->getKeepButton());
        else
            back();
        ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::TrainingMode; }, 3.0));
        // The finished finder is one run in the run log, under its own name.
        EXPECT_EQ(runLogLines(harness->dataDir(), "SensitivityFinder"), 1);

        if (c.ending == Ending::Accept && c.pad) {
            EXPECT_EQ(u->getValue(PadStickSensitivity), static_cast<int>(std::lround(proposed * 10)));
            EXPECT_FLOAT_EQ(u->getFloatValue(Sensitivity), kStoredSensitivity);
            EXPECT_EQ(u->getValue(MouseCmPerWidth), 7);
        } else if (c.ending == Ending::Accept) {
            EXPECT_NEAR(u->getFloatValue(Sensitivity), proposed, 1e-4);
            const float width = Director::getInstance()->getOpenGLView()
                                    ? Director::getInstance()->getOpenGLView()->getFrameSize().width
                                    : Director::getInstance()->getWinSize().width;
            const int cm = static_cast<int>(std::lround(mousesens::cmForSensitivity(
                proposed, static_cast<float>(OperationSelector::getMouseDpi()), width)));
            EXPECT_EQ(u->getValue(MouseCmPerWidth), c.mouseLook ? cm : 7);
            // The tenths the control settings show follow the accepted value too.
            if (c.mouseLook) {
                EXPECT_NEAR(OperationSelector::getMouseCmTenths() / 10.f,
                            mousesens::cmForSensitivity(proposed, static_cast<float>(OperationSelector::getMouseDpi()), width),
                            0.051f);
            }
        }
    }
    if (c.ending != Ending::Accept) {
        EXPECT_FLOAT_EQ(u->getFloatValue(Sensitivity), kStoredSensitivity);
        EXPECT_EQ(u->getValue(MouseCmPerWidth), 7);
        EXPECT_EQ(u->getValue(PadStickSensitivity), static_cast<int>(kStoredSensitivity * 10));
    }
    // No best score, rank, history or leaderboard entry, whatever the ending; the next launch agrees.
    EXPECT_EQ(storedResults(), before);
    const float kept = u->getFloatValue(Sensitivity);
    restart();
    EXPECT_EQ(storedResults(), before);
    EXPECT_FLOAT_EQ(UserData::getInstance()->getFloatValue(Sensitivity), kept);
}

using SensitivityFinderEntryTest = StoredTest;

// The finder's entry sits on the training selection beside the drills, not among
// them; it starts a run of the finder's mode, and leaving it returns to the drills.
TEST_F(SensitivityFinderEntryTest, TheSelectionOpensTheFinderAndTheDrillsStayAsTheyWere) {
    UserData::getInstance()->setValue(GuideDone, 1);
    autoPlay(false);
    tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
    ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    TrainingModeLayer* training = screen<TrainingModeLayer>();
    EXPECT_EQ(training->getCarousel()->getItemCount(), static_cast<int>(TrainingModeLayer::offeredDrills().size()));
    ASSERT_NE(training->getFinderButton(), nullptr);
    ASSERT_NE(training->getFinderBadge(), nullptr);
    EXPECT_EQ(training->getFinderBadge()->getString(), "NEW");
    EXPECT_EQ(training->getFinderButton()->getCaptionLabel()->getString(), "Sensitivity Finder");
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), JiChu);

    tapNode(training->getFinderButton());
    ASSERT_TRUE(waitFor([] { return runningLayer() && runningLayer()->getRunStarted(); }, 6.0));
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), SensitivityFinder);
    GameLayerBase* layer = runningLayer();
    ASSERT_NE(layer->getFinderRun(), nullptr);
    harness->advance(1.0);
    const std::string label = layer->getFinderRun()->getBlockLabel()->getString();
    EXPECT_EQ(label.rfind("Block 1/9", 0), 0u) << label;
    EXPECT_NE(label.find("Sensitivity"), std::string::npos) << label;
    EXPECT_FLOAT_EQ(layer->getGameOperation()->getSensivityValue(), layer->getFinderRun()->getSearch().next());

    tapNode(layer->getBackButton());
    ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 3.0));
    // The play button plays the drill in the middle again.
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), JiChu);
    EXPECT_EQ(runLogLines(harness->dataDir(), "SensitivityFinder"), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, SensitivityFinderTest,
                         ::testing::Values(FinderCase{"AcceptTouch", false, Ending::Accept},
                                           FinderCase{"AcceptMouseLook", true, Ending::Accept},
                                           FinderCase{"Keep", false, Ending::Keep},
                                           FinderCase{"BackKeyKeeps", true, Ending::BackKey},
                                           FinderCase{"LeftMidway", true, Ending::LeaveMidway},
                                           FinderCase{"AcceptStick", false, Ending::Accept, true}),
                         [](const ::testing::TestParamInfo<FinderCase>& i) { return std::string(i.param.name); });

}  // namespace
