/*
 * Plays a timed series of firework bursts around the middle of the window. play shuffles the
 * places and schedules burst, which builds one batch of coloured lines flying outwards and leaves
 * it to remove itself. burstCount carries over between calls and picks both colour and place.
 */
#include "effect/FirePlayer.h"

#include <cmath>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"

using namespace eng;

FirePlayer* FirePlayer::create() {
    return eng::createWith<FirePlayer>(&FirePlayer::init);
}

bool FirePlayer::init() {
    if (!Node::init()) return false;
    colors = {Color3B(255, 255, 255), Color3B(247, 75, 172), Color3B(249, 179, 80)};
    positions = {Vec2(-579, 395), Vec2(415, 161), Vec2(-329, 165), Vec2(550, 280), Vec2(0, 395)};
    burstCount = 0;
    return true;
}

void FirePlayer::play(int times) {
    // Also protects the unsigned cast below, where times - 1 would wrap to a huge count for 0.
    if (times <= 0) {
        log("FirePlayer: %d bursts asked for; nothing to play", times);
        return;
    }
    for (size_t k = 1; k < positions.size(); ++k) {
        const size_t j = static_cast<size_t>(randomInt(static_cast<long>(k + 1)));
        std::swap(positions[k], positions[j]);
    }
    schedule([this](float) { burst(); }, kBurstInterval, static_cast<unsigned>(times - 1), 0.f, "fireBurst");
}

void FirePlayer::burst() {
    const uint32_t n = burstCount;
    // Three colours and five places cycle separately: burst 4 takes colour 1 and place 4, and a
    // pairing returns after 15 bursts unless play reshuffles.
    const Color3B color = colors[n % colors.size()];
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre = Vec2(win.width * 0.5f, win.height * 0.5f) + positions[n % positions.size()];

    SpriteBatchNode* batch = SpriteBatchNode::create("line.png", 29);
    batch->setPosition(centre);
    addChild(batch);
    Texture2D* texture = batch->getTexture();
    const Size tex = texture ? texture->getContentSize() : Size::ZERO;
    // The scales below divide by the texture's size, so an empty one must not get through.
    if (tex.width > 0 && tex.height > 0) {
        for (int i = 0; i < kLinesPerBurst; ++i) {
            Sprite* line = Sprite::createWithTexture(texture);
            if (!line) continue;
            const float a = static_cast<float>(i) * kPI / 10.f;
            line->setColor(color);
            line->setScaleX(0.f);
            // Lines are 18 degrees apart. The sign is flipped so that each line lies along its
            // direction of flight.
            line->setRotation(-radiansToDegrees(a));
            // Dividing by the texture's size turns points into scale: 3 points thick and 110 to
            // 150 long at full stretch, whatever the picture's size.
            const float thick = 3.f / tex.height;
            const float longX = 100.f / tex.width * (1.1f + random01() * 0.4f);
            // Growing and shrinking take 0.225 s each, together matching the 0.45 s flight, so a
            // line reaches zero length as it arrives.
            auto* grow = Sequence::create(ScaleTo::create(0.225f, longX, thick), ScaleTo::create(0.225f, 0.f, thick));
            const Vec2 by = Vec2(std::cos(a), std::sin(a)) * (random01() * 100.f + 250.f);
            auto* fly = EaseOut::create(MoveBy::create(0.45f, by), 2.f);
            line->runAction(Spawn::create(grow, fly));
            batch->addChild(line);
        }
    } else {
        log("FirePlayer: 'line.png' has no size; the burst is empty");
    }
    // One second outlasts the flight, so no line is cut short; an empty batch is removed the same
    // way.
    batch->runAction(Sequence::create(DelayTime::create(1.f), RemoveSelf::create()));
    ++burstCount;
}
