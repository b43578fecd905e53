/*
 * Links the fever rules of a run to the bar and the sounds. Energy and the fever flag live in the
 * session's state; methods here pass changes to session->rules, and showEnergy copies the result
 * to the picture. Events from the session come back through onRunEvent, which starts and stops the
 * fever display and sets the timers that report elapsed windows to the rules. Each frame, update
 * lets the rules drain the energy.
 */
#include "scene/games/FeverEnergyBar.h"

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "effect/MusicManager.h"
#include "effect/RepeatSoundPlayer.h"
#include "engine/render/ProgressTimer.h"
#include "scene/CrosshairOptions.h"
#include "scene/games/EnergyProgress.h"
#include "util/ActionPlayerNode.h"

using namespace eng;

namespace {

const char* kStopLightingKey = "stopLightingFunc";
const char* kHoldKey = "cancellDelayingForFeverDown";
constexpr EffectType kFeverStartEffect = EffectType::FeverStart;
constexpr EffectType kFeverLoopEffect = EffectType::Fevering;
constexpr EffectType kFeverEndEffect = EffectType::FeverEnd;

}  // namespace

FeverEnergyBar* FeverEnergyBar::create(RunSessionPtr session, ActionPlayerNode* appear) {
    return createAutoreleased<FeverEnergyBar>([&](FeverEnergyBar* b) {
        b->session = session ? session : std::make_shared<RunSession>(GlobalData::getInstance()->makeRunConfig());
        b->appear = appear;
        return b->init();
    });
}

FeverEnergyBar::~FeverEnergyBar() {
    // The handler captures this bar, and the shared session may outlive it, so the subscription
    // must end here. Zero means init never got as far as subscribing.
    if (session && subscription) session->events.unsubscribe(subscription);
}

bool FeverEnergyBar::init() {
    if (!Node::init()) return false;
    progress = EnergyProgress::create();
    if (!progress) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float h = progress->getEnergyTimer()->getContentSize().height;
    // Leaves 35 points between the window's top and the bar: with a window 720 high and a bar 40
    // high, y is 720 - 35 - 20 = 665.
    progress->setPosition(win.width * 0.5f, win.height - 35 - h / 2);
    const CrosshairOptions options = CrosshairOptions::load();
    if (options.hudOpacity != 100) {
        // Opacity set on the parent reaches the sprites inside only with cascading on.
        progress->setCascadeOpacityEnabled(true);
        progress->setOpacity(options.hud(255));
    }
    addChild(progress);
    if (appear) appear->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{progress, 0, false});
    // Subscribing comes after progress exists, because the handlers use it unchecked.
    subscription = session->events.subscribe([this](const RunEvent& e) { onRunEvent(e); });
    scheduleUpdate();
    return true;
}

float FeverEnergyBar::getEnergy() const { return progress->getEnergy(); }

void FeverEnergyBar::showEnergy() { progress->setEnergy(session->state.feverEnergy); }

// No redraw here: the Lightning event does it in onRunEvent.
void FeverEnergyBar::createLighting(float k) { session->rules.lightning(session->state, session->events, k); }

void FeverEnergyBar::lostEnergy() {
    session->rules.loseEnergy(session->state);
    // loseEnergy is given no event list, so the bar has to be redrawn directly.
    showEnergy();
}

void FeverEnergyBar::clearEnergy() {
    session->rules.clearFever(session->state, session->events);
    showEnergy();
}

void FeverEnergyBar::onRunEvent(const RunEvent& e) {
    switch (e.type) {
        case RunEventType::FeverOn: feverStart(); break;
        case RunEventType::FeverOff: feverEnd(); break;
        case RunEventType::Lightning:
            showEnergy();
            progress->showLighting();
            // Each lightning restarts the window, so lightningOver runs only once a full
            // drainWindow has passed without another.
            unschedule(kStopLightingKey);
            scheduleOnce([this](float) { session->rules.lightningOver(session->state); },
                         session->rules.drainWindow(session->state.level), kStopLightingKey);
            break;
        case RunEventType::Miss: showEnergy(); break;
        default: break;
    }
}

void FeverEnergyBar::feverStart() {
    MusicManager::getInstance()->playEffect(kFeverStartEffect);
    progress->startFever();
    // A hold left over from an earlier fever would otherwise end the new one's hold too soon.
    unschedule(kHoldKey);
    scheduleOnce([this](float) { session->rules.feverHoldOver(session->state); }, kFeverStartHold, kHoldKey);
    // Stops the old loop before its reference is replaced, so two fever sounds do not overlap.
    if (feverSoundPlayer) feverSoundPlayer->stop();
    feverSoundPlayer = RepeatSoundPlayer::create(static_cast<int>(kFeverLoopEffect), 0.25f, -1.f, 1);
    if (feverSoundPlayer) feverSoundPlayer->show(this);
}

void FeverEnergyBar::feverEnd() {
    MusicManager::getInstance()->playEffect(kFeverEndEffect);
    progress->endFever();
    if (feverSoundPlayer) feverSoundPlayer->stop();
    feverSoundPlayer.reset();
}

void FeverEnergyBar::update(float dt) {
    RunState& s = session->state;
    // When the rules report false the bar keeps its last drawn fill and just the sparks are
    // hidden.
    if (!session->rules.drainFever(s, dt, session->events)) {
        progress->setParticleVisible(false);
        return;
    }
    showEnergy();
    progress->setParticleVisible(s.feverEnergy > 0 && s.fever);
}
