#include "scene/games/FeverEnergyBar.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "effect/MusicManager.h"
#include "effect/RepeatSoundPlayer.h"
#include "engine/render/ProgressTimer.h"
#include "scene/games/EnergyProgress.h"
#include "scene/games/GameLayerBase.h"
#include "util/ActionPlayerNode.h"

using namespace eng;

namespace {

const char* kStopLightingKey = "stopLightingFunc";
const char* kHoldKey = "cancellDelayingForFeverDown";
constexpr EffectType kFeverStartEffect = EffectType::FeverStart;
constexpr EffectType kFeverLoopEffect = EffectType::Fevering;
constexpr EffectType kFeverEndEffect = EffectType::FeverEnd;

// The lightning window of the current level. A level without a spawn
// interval would divide the drain by zero; level 1's window stands in.
float lightWindow() {
    const float l = GlobalData::getInstance()->getFeverLightDuration();
    return l > 0 ? l : 1.2f;
}

}  // namespace

FeverEnergyBar* FeverEnergyBar::create() {
    return createWith<FeverEnergyBar>(&FeverEnergyBar::init);
}

bool FeverEnergyBar::init() {
    if (!Node::init()) return false;
    fever = lighting = feverStartHold = false;
    progress = EnergyProgress::create();
    if (!progress) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float h = progress->getEnergyTimer()->getContentSize().height;
    progress->setPosition(win.width * 0.5f, win.height - 35 - h / 2);
    addChild(progress);
    if (GameLayerBase* layer = GameLayerBase::instance) {
        if (ActionPlayerNode* player = layer->getActionPlayer())
            player->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{progress, 0, false});
    }
    scheduleUpdate();
    return true;
}

float FeverEnergyBar::getEnergy() const { return progress->getEnergy(); }

void FeverEnergyBar::setEnergy(float percent) { progress->setEnergy(percent); }

void FeverEnergyBar::createLighting(float k) {
    lighting = true;
    float e = getEnergy() + k * (fever ? kFeverLightingGain : kLightingGain);
    if (e >= 100) {
        if (!fever) feverStart();
        e = 100;
    }
    setEnergy(e);
    progress->showLighting();
    unschedule(kStopLightingKey);
    scheduleOnce([this](float) { stopLighting(); }, lightWindow(), kStopLightingKey);
}

void FeverEnergyBar::stopLighting() { lighting = false; }

void FeverEnergyBar::lostEnergy() {
    stopLighting();
    setEnergy(std::max(0.f, getEnergy() - kMissLoss));
}

void FeverEnergyBar::feverStart() {
    fever = true;
    MusicManager::getInstance()->playEffect(kFeverStartEffect);
    progress->startFever();
    feverStartHold = true;
    unschedule(kHoldKey);
    scheduleOnce([this](float) { feverStartHold = false; }, kFeverStartHold, kHoldKey);
    if (feverSoundPlayer) feverSoundPlayer->stop();
    feverSoundPlayer = RepeatSoundPlayer::create(static_cast<int>(kFeverLoopEffect), 0.25f, -1.f, 1);
    if (feverSoundPlayer) feverSoundPlayer->show(this);
}

void FeverEnergyBar::feverEnd() {
    fever = false;
    MusicManager::getInstance()->playEffect(kFeverEndEffect);
    progress->endFever();
    if (feverSoundPlayer) feverSoundPlayer->stop();
    feverSoundPlayer.reset();
}

void FeverEnergyBar::clearEnergy() {
    if (fever) feverEnd();
    setEnergy(0);
}

void FeverEnergyBar::update(float dt) {
    if ((lighting && !fever) || feverStartHold) {
        progress->setParticleVisible(false);
        return;
    }
    float e = getEnergy() - dt * (fever ? kFeverDrainPerSecond : (10.f / lightWindow()) * 0.5f);
    if (e < 0) {
        if (fever) feverEnd();
        e = 0;
    }
    setEnergy(e);
    progress->setParticleVisible(e > 0 && fever);
}
