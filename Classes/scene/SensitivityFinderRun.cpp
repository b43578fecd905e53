/*
 * Plays the sensitivity search inside a running game layer and stores its result only when the
 * player accepts it. Once the run has started, update opens a block with beginBlock, which notes
 * the run's counts and applies the next sensitivity; endBlock turns the counts into that block's
 * figures and gives them to the search. This repeats until the search is done, then finish puts
 * the old sensitivity back, stops the run and opens the board. The functions in the finder
 * namespace choose the aiming scheme and translate its sensitivity to and from the stored
 * settings.
 */
#include "scene/SensitivityFinderRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/MouseSensitivity.h"
#include "data/PadAim.h"
#include "data/UserData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"
#include "engine/core/Scene.h"
#include "scene/GameEvents.h"
#include "scene/OperationSelector.h"
#include "scene/SceneRouter.h"
#include "scene/SensitivityFinderBoard.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameOperation.h"
#include "view/RvLabel.h"

using namespace eng;

namespace finder {

namespace {
// The field's width in window pixels, as the control settings measure the cm of travel.
float fieldWidthPixels() {
    // Without a view there is no frame to measure, so the design width stands in for the window's.
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize().width : Director::getInstance()->getWinSize().width;
}
}  // namespace

AimScheme currentScheme() {
    UserData* store = UserData::getInstance();
    const InputTap* tap = InputTap::getInstance();
    const bool mouseLook = store->getValue(MouseLook) != 0;
    if (store->getValue(GyroOn) != 0 && tap->hasGyro()) return AimScheme::Gyro;
    if (tap->getControllerCount() > 0 && !mouseLook) return AimScheme::Stick;
    return mouseLook ? AimScheme::MouseLook : AimScheme::Touch;
}

// The stick and gyroscope keys hold whole numbers that padaim converts, while the drag and
// mouse-look key holds the sensitivity itself as a float.
float schemeSensitivity(AimScheme scheme) {
    UserData* store = UserData::getInstance();
    switch (scheme) {
        case AimScheme::Stick: return padaim::stickSensitivity(store->getValue(PadStickSensitivity));
        case AimScheme::Gyro: return padaim::gyroSensitivity(store->getValue(GyroSensitivity));
        default:
            // Both drag and mouse-look turn the map by the one sensitivity key.
            return store->getFloatValue(Sensitivity);
    }
}

void applySensitivity(AimScheme scheme, GameLayerBase& run, float sensitivity) {
    GameOperation* input = run.getGameOperation();
    if (!input) return;
    if (scheme == AimScheme::Stick)
        input->setStickSensitivity(sensitivity);
    else if (scheme == AimScheme::Gyro)
        input->setGyroSensitivity(sensitivity);
    else
        input->setSensivityValue(sensitivity);
}

void storeSchemeSensitivity(AimScheme scheme, float sensitivity) {
    // NaN needs its own test because it fails every comparison, including the one with zero, and
    // infinity would otherwise be clamped and stored as the highest sensitivity.
    if (!std::isfinite(sensitivity) || sensitivity <= 0) {
        log("finder: sensitivity %.3f cannot be stored; the stored one stays", static_cast<double>(sensitivity));
        return;
    }
    const float s = std::min(std::max(sensitivity, run::SensitivitySearch::kMinSensitivity),
                             run::SensitivitySearch::kMaxSensitivity);
    UserData* store = UserData::getInstance();
    if (scheme == AimScheme::Stick || scheme == AimScheme::Gyro) {
        // Stored in tenths, as the pad board steps them.
        const int tenths = std::max(1, static_cast<int>(std::lround(s * 10)));
        // Rounding to tenths makes an accepted 1.62 into 16, so later runs start from 1.6. The
        // floor of 1 keeps the key from becoming zero.
        store->setValue(scheme == AimScheme::Stick ? PadStickSensitivity : GyroSensitivity, tenths);
        return;
    }
    store->setFloatValue(Sensitivity, s);
    // Only the drag gets past the stick and gyroscope branch to stop here; its travel in cm is not
    // a setting, so the mouse keys stay as they were.
    if (scheme != AimScheme::MouseLook) return;
    const float cm =
        mousesens::cmForSensitivity(s, static_cast<float>(OperationSelector::getMouseDpi()), fieldWidthPixels());
    // The settings show tenths of a cm (and keep the whole-cm key for older
    // versions); the sensitivity itself is kept exact.
    if (cm > 0) {
        // A travel of 12.36 cm is stored as 124 tenths and, through (124 + 5) / 10 in whole
        // numbers, as 12 cm; 125 tenths would give 13. Below half a cm the division yields 0,
        // which the floor raises to 1.
        const int tenths = std::max(1, static_cast<int>(std::lround(cm * 10)));
        store->setValue(MouseCmTenthsPerWidth, tenths);
        store->setValue(MouseCmPerWidth, std::max(1, (tenths + 5) / 10));
    }
}

std::string summaryLine(const run::SensitivitySearch& search) {
    char head[96];
    std::snprintf(head, sizeof head, "finder: proposed=%.3f current=%.3f blocks=",
                  static_cast<double>(search.proposed()), static_cast<double>(search.current()));
    std::string line = head;
    const auto& blocks = search.blocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
        char piece[48];
        // The comma goes before every piece but the first, so the line never ends in one.
        std::snprintf(piece, sizeof piece, "%s%.3f:%.1f", i ? "," : "", static_cast<double>(blocks[i].sensitivity),
                      static_cast<double>(blocks[i].score));
        line += piece;
    }
    return line;
}

}  // namespace finder

SensitivityFinderRun* SensitivityFinderRun::create(GameLayerBase* layer) {
    return createWith<SensitivityFinderRun>(&SensitivityFinderRun::initWithLayer, layer);
}

bool SensitivityFinderRun::initWithLayer(GameLayerBase* l) {
    // update uses the layer without checking it, so a null one has to be refused here.
    if (!l || !Node::init()) return false;
    layer = l;
    // The scheme is fixed for the whole run: a pad connected midway changes neither what the
    // blocks tune nor which key Accept writes.
    scheme = finder::currentScheme();
    search = run::SensitivitySearch(finder::schemeSensitivity(scheme));
    const Size win = Director::getInstance()->getWinSize();
    blockLabel = RvLabel::create("", 44, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                 RvLabel::getLanguageFontName());
    if (blockLabel) {
        blockLabel->setTextColor(GlobalData::getInstance()->getTextColor());
        if (GlobalData::getInstance()->getNight()) blockLabel->enableGlow(Color4B(0, 0, 0, 255));
        blockLabel->setPosition(win.width / 2, win.height - 60.f);
        addChild(blockLabel);
    }
    refreshLabel();
    scheduleUpdate();
    return true;
}

void SensitivityFinderRun::update(float dt) {
    // Time before the start and while the game is stopped does not count towards a block.
    if (finished || !layer->getRunStarted() || layer->getGameStopped()) return;
    // The first running frame only opens the block; its dt is not counted.
    if (!begun) {
        begun = true;
        beginBlock();
        return;
    }
    // A block ends on the first frame at or past 12 seconds. The excess goes into that block's
    // length and is not carried over, since beginBlock starts again from zero.
    blockElapsed += dt;
    if (blockElapsed >= kBlockSeconds)
        endBlock();
    else
        refreshLabel();
}

void SensitivityFinderRun::beginBlock() {
    blockElapsed = 0;
    const RunState& s = layer->getRunState();
    // The run's counts go on through all blocks, so each block is measured as a difference: 40
    // kills at its start and 55 at its end make 15.
    killsAtStart = s.kills;
    shotsAtStart = s.shots;
    hitsAtStart = s.hits;
    reactionsAtStart = s.reactionTimes.size();
    // The search may choose this value from the blocks recorded so far, so endBlock has to record
    // its figures before it calls beginBlock.
    applied = search.next();
    finder::applySensitivity(scheme, *layer, applied);
    refreshLabel();
}

void SensitivityFinderRun::endBlock() {
    const RunState& s = layer->getRunState();
    run::BlockFigures f;
    f.kills = s.kills - killsAtStart;
    f.shots = s.shots - shotsAtStart;
    f.hits = s.hits - hitsAtStart;
    f.seconds = blockElapsed;
    // Only reactions added since the block began are averaged. With none, the figure keeps its
    // default and nothing is divided by zero.
    if (s.reactionTimes.size() > reactionsAtStart) {
        float sum = 0;
        for (size_t i = reactionsAtStart; i < s.reactionTimes.size(); ++i) sum += s.reactionTimes[i];
        f.averageReaction = sum / static_cast<float>(s.reactionTimes.size() - reactionsAtStart);
    }
    // Recording comes before the log line, which reads the new block from the back of the list;
    // getBlock then counts it too, so the log numbers blocks from 1.
    search.recordFigures(f);
    const run::SearchBlock& played = search.blocks().back();
    log("finder: block %d at %.3f: kills=%d shots=%d hits=%d reaction=%.3f score=%.1f", getBlock(),
        static_cast<double>(played.sensitivity), f.kills, f.shots, f.hits, static_cast<double>(f.averageReaction),
        static_cast<double>(played.score));
    if (search.done())
        finish();
    else
        beginBlock();
}

void SensitivityFinderRun::finish() {
    // Set before anything else, so that update does no more work from here on.
    finished = true;
    // Event handlers or the scene switch below may release this node; the reference keeps its
    // members valid until finish returns.
    RefPtr<SensitivityFinderRun> self(this);
    // The run's sensitivity goes back to the stored one until a choice is made.
    applied = search.current();
    finder::applySensitivity(scheme, *layer, applied);
    layer->stopGame();
    layer->calculateGameData();
    // Reported and logged as a run; no best score, history or rank is touched.
    GameEvents::postRunEnded(*GameData::getInstance());
    if (blockLabel) blockLabel->setVisible(false);
    Scene* scene = layer->getScene();
    if (!scene) return;
    // The callback runs much later, from a button, so it captures plain copies instead of this
    // node.
    const finder::AimScheme chosenScheme = scheme;
    const float value = search.proposed();
    board = SensitivityFinderBoard::create(search, [chosenScheme, value](SensitivityFinderBoard::Choice c) {
        if (c == SensitivityFinderBoard::Accept) finder::storeSchemeSensitivity(chosenScheme, value);
        sceneRouter()->gotoScene(TrainingMode);
    });
    if (!board) {
        log("finder: the result board could not be made; the stored sensitivity stays");
        sceneRouter()->gotoScene(TrainingMode);
        return;
    }
    // The board must be on the scene before the events go out, since they announce it as shown.
    scene->addChild(board, 2000);
    // The board is the finder's end mark (a headless run's end picture shows it).
    GameEvents::post(GameEventKind::RunEndShown, layer);
    GameEvents::post(GameEventKind::SensitivityFound, board);
    GameEvents::post(GameEventKind::ResultScreenShown, scene);
}

void SensitivityFinderRun::refreshLabel() {
    if (!blockLabel) return;
    LanguageService* lang = LanguageService::getInstance();
    // Blocks count from 0 inside and from 1 on screen; the cap keeps the number from passing the
    // total once the last block is recorded.
    const int shown = std::min(getBlock() + 1, search.blocksPlanned());
    // Rounded up, so 0.3 seconds into a block still shows 12 and the last half second shows 1.
    const int left = std::max(0, static_cast<int>(std::ceil(kBlockSeconds - blockElapsed)));
    char text[160];
    // The search's next value is shown rather than the applied one, which is still 0 until the
    // first block begins.
    std::snprintf(text, sizeof text, "%s %d/%d   %s %.2f   %ds", lang->getText("段").c_str(), shown,
                  search.blocksPlanned(), lang->getText("灵敏度").c_str(), static_cast<double>(search.next()), left);
    // Set only when it changes: a label redraws its text on each change.
    if (shownText == text) return;
    shownText = text;
    blockLabel->setString(text);
}
