/*
 * Draws the energy bar and keeps its decorations in step with the fill. The percentage held by
 * energyTimer drives the layout: update turns it each frame into the positions of the tails and
 * particles and into particlesAllowed, which setParticleVisible then consults. Fever and lightning
 * displays are separate and do not touch the energy.
 */
#include "scene/games/EnergyProgress.h"

#include "engine/actions/Actions.h"
#include "data/GlobalData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

using namespace eng;

namespace {

const char* kBackground = "progress_bg.png";
const char* kFeverBackground = "progress_bg_fever.png";
const char* kHideLightingKey = "hideLightingFunc";
const Vec2 kEnergyScale(0.98f, 0.9f);

ParticleSystemQuad* makeDrop() {
    ParticleSystemQuad* p = ParticleSystemQuad::create("energy_drop.plist");
    // The callers must cope with null here; the bar works without its particles.
    if (!p) return nullptr;
    const Color4F gold(254 / 255.f, 228 / 255.f, 0.f, 1.f);
    p->setStartColor(gold);
    p->setEndColor(gold);
    p->setScale(1.f);
    p->setVisible(false);
    return p;
}

}  // namespace

EnergyProgress* EnergyProgress::create() {
    return createWith<EnergyProgress>(&EnergyProgress::init);
}

bool EnergyProgress::init() {
    if (!Node::init()) return false;

    background = Sprite::create(kBackground);
    addChild(background, 3);

    energyTimer = ProgressTimer::create(Sprite::create("progress_energy.png"));
    if (!energyTimer) return false;
    energyTimer->setType(ProgressTimer::Type::BAR);
    // The midpoint in the centre and a change rate along x alone make the fill grow sideways from
    // the middle.
    energyTimer->setMidpoint(Vec2(0.5f, 0.5f));
    energyTimer->setBarChangeRate(Vec2(1, 0));
    energyTimer->setScale(kEnergyScale.x, kEnergyScale.y);
    energyTimer->setPercentage(0);
    addChild(energyTimer, 1);

    leftParticle = makeDrop();
    rightParticle = makeDrop();
    if (leftParticle) addChild(leftParticle, 2);
    if (rightParticle) addChild(rightParticle, 2);

    leftTail = Sprite::create("fever_tail.png");
    rightTail = Sprite::create("fever_tail.png");
    rightTail->setFlippedX(true);
    for (Sprite* t : {leftTail, rightTail}) {
        t->setVisible(false);
        addChild(t, 2);
    }

    // Half the unscaled width, so the marks stand 50 points beyond the ends of a bar that is
    // itself drawn slightly narrower.
    const float half = energyTimer->getContentSize().width / 2;
    leftLighting = Sprite::create("fever_lighting.png");
    rightLighting = Sprite::create("fever_lighting.png");
    leftLighting->setPosition(-(half + 50), 0);
    rightLighting->setPosition(half + 50, 0);
    for (Sprite* s : {leftLighting, rightLighting}) {
        s->setVisible(false);
        addChild(s, 4);
    }

    particlesAllowed = true;
    scheduleUpdate();
    return true;
}

float EnergyProgress::getEnergy() const { return energyTimer->getPercentage(); }

void EnergyProgress::setEnergy(float percent) { energyTimer->setPercentage(percent); }

void EnergyProgress::update(float) {
    const float f = getEnergy() / 100.f;
    // Distance from the centre to either end of the fill. A bar 400 wide at scale 0.98 and 50
    // percent gives 200 * 0.98 * 0.5 = 98, which puts the tails at 98 and the particles at 88; the
    // sparks become allowed above roughly 10 percent.
    const float w = energyTimer->getContentSize().width * 0.5f * energyTimer->getScaleX() * f;
    // Too short a fill leaves no room for the sparks at its ends.
    particlesAllowed = w > 20;
    leftTail->setPosition(-w, 0);
    rightTail->setPosition(w, 0);
    if (leftParticle) leftParticle->setPosition(-(w - 10), 0);
    if (rightParticle) rightParticle->setPosition(w - 10, 0);
}

void EnergyProgress::setParticleVisible(bool visible) {
    // Uses the verdict of the latest update, so a request to show sparks on a very short fill
    // hides them.
    const bool v = visible && particlesAllowed;
    if (leftParticle) leftParticle->setVisible(v);
    if (rightParticle) rightParticle->setVisible(v);
    leftTail->setVisible(v);
    rightTail->setVisible(v);
}

void EnergyProgress::showLighting() {
    leftLighting->setVisible(true);
    rightLighting->setVisible(true);
    // Dropping the pending timer lets a second lightning keep the marks lit for a full period,
    // instead of being cut short by the first one's timer.
    unschedule(kHideLightingKey);
    scheduleOnce(
        [this](float) {
            leftLighting->setVisible(false);
            rightLighting->setVisible(false);
        },
        GlobalData::getInstance()->getFeverLightDuration() * 0.5f, kHideLightingKey);
}

void EnergyProgress::startFever() {
    Sprite* hint = Sprite::create("progress_fever_hint.png");
    hint->setScale(energyTimer->getScaleX(), energyTimer->getScaleY());
    // Depth 2 places the hint above the fill at 1 and below the frame at 3. It blinks for one
    // second and removes itself, while the fever frame is put up at once.
    addChild(hint, 2);
    hint->runAction(Sequence::create(FadeOut::create(0.25f), FadeIn::create(0.25f), FadeOut::create(0.25f),
                                     FadeIn::create(0.25f), RemoveSelf::create()));
    background->setTexture(kFeverBackground);
}

void EnergyProgress::endFever() { background->setTexture(kBackground); }
