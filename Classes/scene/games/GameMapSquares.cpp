#include "scene/games/GameMapSquares.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "scene/games/GameMap.h"

using namespace eng;

namespace {
const Size kSquaresArea(8000.f, 4500.f);
constexpr int kBatchCapacity = 29;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

std::vector<Vec2> createRandPointsInRect(const Size& area, const Size& cell, const Size& item) {
    std::vector<Vec2> points;
    // The grid divides by (cell - 1): anything at or below one unit has no grid.
    if (!(cell.width > 1.f) || !(cell.height > 1.f) || !(area.width > 0.f) || !(area.height > 0.f)) {
        log("createRandPointsInRect: unusable area %.1fx%.1f or cell %.1fx%.1f", area.width, area.height,
            cell.width, cell.height);
        return points;
    }
    const int columns = static_cast<int>(area.width / (cell.width - 1.f));
    const int rows = static_cast<int>(area.height / (cell.height - 1.f));
    if (columns <= 0 || rows <= 0) return points;
    const Size c(area.width / static_cast<float>(columns), area.height / static_cast<float>(rows));
    points.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            points.emplace_back((static_cast<float>(i) + 0.5f) * c.width, (static_cast<float>(j) + 0.5f) * c.height);
    for (size_t n = 1; n < points.size(); ++n) {
        const size_t k = static_cast<size_t>(randomInt(static_cast<long>(n + 1)));
        std::swap(points[n], points[k]);
    }
    const float rx = c.width / 2 - item.width / 2;
    const float ry = c.height / 2 - item.height / 2;
    for (Vec2& p : points) {
        float dx = rx * (0.1f + 0.85f * random01());
        float dy = ry * (0.1f + 0.85f * random01());
        if (randomInt(2) == 1) dx = -dx;
        if (randomInt(2) == 1) dy = -dy;
        p = p + Vec2(dx, dy);
    }
    return points;
}

GameMapSquares* GameMapSquares::create(GameMap* map) {
    return eng::createAutoreleased<GameMapSquares>([&](GameMapSquares* p) { return p->initWithMap(map); });
}

GameMapSquares::~GameMapSquares() {
    if (map && map->squares == this) map->squares = nullptr;
}

bool GameMapSquares::initWithMap(GameMap* followed) {
    if (!Node::init()) return false;
    if (!followed) {
        log("GameMapSquares: no map to follow");
        return false;
    }
    map = followed;
    for (int k = 1; k <= LayerCount; ++k) {
        char name[32];
        std::snprintf(name, sizeof(name), "bg_square_%d.png", k);
        SpriteBatchNode* batch = SpriteBatchNode::create(name, kBatchCapacity);
        layers[k - 1] = batch;
        addChild(batch, 10 - k);
        Texture2D* texture = batch->getTexture();
        if (!texture) continue;  // the batch already logged the missing picture
        const Size s = texture->getContentSize();
        const float rate = getSpeedRate(k);
        for (const Vec2& point : createRandPointsInRect(kSquaresArea, Size(s.width * 2, s.height * 2), s)) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            if (!sprite) continue;
            batch->addChild(sprite);
            sprite->setScale(0.7f + 0.3f * random01());
            sprite->setOpacity(0);
            squares.emplace_back(sprite);

            const float angle = random01() * kTwoPi;
            const float distance = (random01() * 200.f + 400.f) * rate;
            const float speed = (random01() * 20.f + 40.f) * rate;
            const float duration = distance / speed;
            const Vec2 drift = Vec2(std::cos(angle), std::sin(angle)) * distance;
            sprite->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(duration, drift), MoveBy::create(duration, -drift))));
            sprite->setPosition(point - Vec2(kSquaresArea.width / 2, kSquaresArea.height / 2));
        }
    }
    scheduleUpdate();
    return true;
}

float GameMapSquares::getSpeedRate(int layer) const {
    if (layer < 1 || layer > LayerCount) {
        log("GameMapSquares: no layer %d, rate 0", layer);
        return 0.f;
    }
    return 1.f - 0.2f * static_cast<float>(layer);
}

SpriteBatchNode* GameMapSquares::getLayerNode(int layer) const {
    if (layer < 1 || layer > LayerCount) return nullptr;
    return layers[layer - 1];
}

void GameMapSquares::fadeInSoon() {
    for (const auto& s : squares) {
        s->stopActionByTag(FadeActionTag);
        s->setOpacity(255);
    }
}

void GameMapSquares::runFadeAction(bool fadeIn) {
    for (const auto& s : squares) {
        s->stopActionByTag(FadeActionTag);
        Action* fade = nullptr;
        if (fadeIn) {
            s->setOpacity(0);
            fade = FadeIn::create(FadeDuration);
        } else {
            fade = FadeOut::create(FadeDuration);
        }
        fade->setTag(FadeActionTag);
        s->runAction(fade);
    }
}

void GameMapSquares::update(float) {
    if (!map) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 p = map->getPosition();
    for (int k = 1; k <= LayerCount; ++k) {
        if (!layers[k - 1]) continue;
        const float rate = getSpeedRate(k);
        layers[k - 1]->setPosition((p.x - win.width / 2) * rate, (p.y - win.height / 2) * rate);
    }
}
