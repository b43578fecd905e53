/*
 * Throws up to 24 sprites of one texture outwards from a common point, slowing, spinning and
 * shrinking over 0.6 s. All of it is set up in init: each sprite carries its own flight and
 * removes itself at the end, while the batch that holds them goes after 2 s, well after the last
 * flight.
 */
#include "effect/PassLevelEffect.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "util/RvAction.h"

using namespace eng;

PassLevelEffect* PassLevelEffect::create() {
    return eng::createWith<PassLevelEffect>(&PassLevelEffect::init);
}

bool PassLevelEffect::init() {
    if (!Node::init()) return false;
    SpriteBatchNode* batch = SpriteBatchNode::create("particle_1.png", 29);
    addChild(batch);
    batch->runAction(Sequence::create(DelayTime::create(2.f), RemoveSelf::create()));
    Texture2D* texture = batch->getTexture();
    const float texWidth = texture ? texture->getContentSize().width : 0.f;
    // The width is a divisor below, so a missing or empty texture has to stop here. init still
    // succeeds, and the empty batch removes itself as usual.
    if (texWidth <= 0) {
        log("PassLevelEffect: 'particle_1.png' has no size; no particles");
        return true;
    }
    for (int i = 0; i < kParticles; ++i) {
        Sprite* p = Sprite::createWithTexture(texture);
        if (!p) continue;
        const float width = random01() * 15.f + 45.f;
        // Brings each sprite to 45 to 60 units wide whatever the texture size: a width of 45 from
        // a 90 wide texture gives scale 0.5.
        p->setScale(width / texWidth);
        p->setRotation(random01() * 360.f);
        float a = random01() * 2.f * kPI / 3.f - kPI / 3.f;
        // The angle lies within 60 degrees either side of straight right; odd sprites are
        // mirrored, so 30 degrees becomes 150.
        if (i % 2 == 1) a = kPI - a;  // the left-hand side of the fountain
        const float distance = random01() * 400.f + 200.f;
        const float turn = random01() * 110.f + 250.f;
        // Spawn runs the three actions together. ScaleTo takes a final scale, not a factor, hence
        // the multiplication: a sprite at 0.5 ends at 0.125.
        auto* flight = Spawn::create(RvMoveVarBy::create(0.6f, Vec2(std::cos(a), std::sin(a)) * distance,
                                                         RvVar::VarTypeSlowDown),
                                     RvRotateVarBy::create(0.6f, turn, RvVar::VarTypeSlowDown),
                                     ScaleTo::create(0.6f, p->getScale() * 0.25f));
        p->runAction(Sequence::create(flight, RemoveSelf::create()));
        batch->addChild(p);
    }
    return true;
}
