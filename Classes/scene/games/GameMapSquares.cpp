#include "scene/games/GameMapSquares.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/QuadCrop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "scene/games/GameMap.h"

using namespace eng;

namespace {
const Size kSquaresArea(8000.f, 4500.f);
constexpr int kBatchCapacity = 29;
// As the engine's repeating actions: a round trip ends a microsecond early
// rather than a frame late.
constexpr double kEndSlack = 1e-6;
// Side of a cell of a layer's grid of squares, in layer units: a screen
// spans a few cells, a square's trip one to three.
constexpr float kGridCell = 256.f;
// A trip's start creeps by float rounding over its round trips; a grid cell
// takes its squares this much wider, which rounding takes days to reach.
constexpr float kGridSlack = 4.f;
// Smallest flat middle, in pixels a side, worth cutting out of a square:
// under Mesa's rasteriser the small squares' middles (about 40 pixels)
// cost about as much drawn filtered as from their texel, and the four extra
// quads of the cut cost the drawing thread a quarter of the squares' share;
// middles of about 70 pixels are cheaper cut.
constexpr float kMinCutSide = 56.f;
}  // namespace

// One layer's batch: draws the squares of its share of the owner's list that
// can reach the visible area, each at its drifted place.
class GameMapSquaresLayer : public SpriteBatchNode {
public:
    static GameMapSquaresLayer* create(const std::string& fileName, GameMapSquares* owner) {
        return eng::createAutoreleased<GameMapSquaresLayer>([&](GameMapSquaresLayer* b) {
            if (!b->initWithFile(fileName, kBatchCapacity)) b->initWithTexture(nullptr, kBatchCapacity);
            b->owner = owner;
            return true;
        });
    }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override {
        if (!owner) {
            SpriteBatchNode::visit(renderer, parentTransform, parentFlags);
            return;
        }
        if (!_visible) return;
        const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
        _quads.clear();
        // The visible area in layer space (its bounding box when turned).
        const Rect& area = renderer->getVisibleArea();
        const bool cull = area.size.width > 0 && area.size.height > 0;
        Rect local;
        if (cull) local = world.invert().applyRect(area);
        const float minX = local.getMinX() - reach, maxX = local.getMaxX() + reach;
        const float minY = local.getMinY() - reach, maxY = local.getMaxY() + reach;
        // Pixels a layer unit covers (the root of the area's scale).
        const float worldScale = std::sqrt(std::abs(world.a * world.d - world.b * world.c));
        // Only the squares of the cells in view, in the list's order: marked
        // cell by cell (a square may lie in several), then taken in order.
        const bool gridded = cull && columns > 0;
        if (gridded) {
            const int cx0 = std::max(0, cellOf(minX - 1.f - gridX)), cx1 = std::min(columns - 1, cellOf(maxX + 1.f - gridX));
            const int cy0 = std::max(0, cellOf(minY - 1.f - gridY)), cy1 = std::min(rows - 1, cellOf(maxY + 1.f - gridY));
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(columns) + static_cast<size_t>(cx);
                    for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) marked[cellSquares[k] - first] = 1;
                }
        }
        for (size_t i = first; i < last; ++i) {
            if (gridded) {
                if (!marked[i - first]) continue;
                marked[i - first] = 0;
            }
            GameMapSquares::Drift& d = owner->drifts[i];
            if (cull) {
                // Cheap test first: the whole trip, from its start out along the drift.
                const float x0 = std::min(d.from.x, d.from.x + d.delta.x), x1 = std::max(d.from.x, d.from.x + d.delta.x);
                const float y0 = std::min(d.from.y, d.from.y + d.delta.y), y1 = std::max(d.from.y, d.from.y + d.delta.y);
                if (x1 < minX - 1.f || x0 > maxX + 1.f || y1 < minY - 1.f || y0 > maxY + 1.f) continue;
            }
            const Vec2 p = GameMapSquares::driftedPosition(d, owner->clock);
            if (cull && (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)) continue;
            // The sprite last: reading thousands of them costs more than the rest.
            Sprite* s = owner->squares[i].get();
            if (s->getParent() != this || !s->isVisible() || s->getDisplayedOpacity() == 0) continue;
            s->setPosition(p);
            if (fitsPieces(s)) {
                // The layer's pieces scaled and moved to the place: no
                // quad to make and cut for every square every frame.
                const Color4B color = premultipliedColor(s->getDisplayedColor(), s->getDisplayedOpacity());
                const float k = s->getScaleX();
                const bool cutIt = middle.clear || k * middleSide * worldScale >= kMinCutSide;
                for (const Quad& piece : cutIt ? pieces : whole) {
                    _quads.push_back(piece);
                    Quad& q = _quads.back();
                    for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                        v->pos = world.apply(Vec2(p.x + k * v->pos.x, p.y + k * v->pos.y));
                        v->color = color;
                    }
                }
            } else {
                const size_t from = _quads.size();
                gather(s, world);
                cutFrom(from);
            }
        }
        submitGathered(renderer);
    }

    // The quads from `from` on, each cut around the picture's even middle:
    // the middle left out when see-through (a software rasteriser would
    // blend every one of those pixels), else drawn from its one texel,
    // which needs no filtering.
    void cutFrom(size_t from) {
        if (middle.area.size.width <= 0) return;
        cut.assign(_quads.begin() + static_cast<long>(from), _quads.end());
        _quads.resize(from);
        Quad parts[5];
        for (const Quad& q : cut) {
            if (splitAroundMiddle(q, middle.area, parts) == 1) {
                _quads.push_back(q);
                continue;
            }
            _quads.insert(_quads.end(), parts, parts + 4);
            if (!middle.clear) {
                Quad& m = parts[4];
                m.bl.uv = m.br.uv = m.tl.uv = m.tr.uv = middle.texel;
                _quads.push_back(m);
            }
        }
    }

    // A square at scale 1 around its anchor, whole and in the pieces cutFrom
    // cuts, from the layer's first square: every square has its picture.
    void makePieces(const Sprite* s) {
        pieces.clear();
        Quad q = s->getLocalQuad();
        pieceAnchor = s->getAnchorPointInPoints();
        pieceRect = s->getTextureRect();
        for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->pos = v->pos - pieceAnchor;
        whole.assign(1, q);
        _quads.swap(pieces);
        const size_t from = _quads.size();
        _quads.push_back(q);
        cutFrom(from);
        _quads.swap(pieces);
        // The middle is the last piece of five.
        middleSide = 0;
        if (pieces.size() == 5) {
            const Quad& m = pieces.back();
            middleSide = std::min(std::abs(m.tr.pos.x - m.bl.pos.x), std::abs(m.tr.pos.y - m.bl.pos.y));
        }
    }

    // Whether `s` is drawn as the pieces are: upright, evenly scaled, no
    // children, its picture and anchor those the pieces were made from.
    bool fitsPieces(const Sprite* s) const {
        return !pieces.empty() && s->getRotation() == 0 && s->getScaleX() == s->getScaleY() &&
               s->getChildrenCount() == 0 && !s->isFlippedX() && !s->isFlippedY() &&
               s->getAnchorPointInPoints() == pieceAnchor && s->getTextureRect() == pieceRect;
    }

    // Files this layer's squares [first, last) in the cells their trips cross.
    void buildGrid() {
        columns = rows = 0;
        cellStart.assign(1, 0);
        cellSquares.clear();
        marked.assign(last - first, 0);
        if (first >= last) return;
        auto trip = [&](size_t i) {
            const GameMapSquares::Drift& d = owner->drifts[i];
            return Rect(std::min(d.from.x, d.from.x + d.delta.x) - kGridSlack,
                        std::min(d.from.y, d.from.y + d.delta.y) - kGridSlack, std::abs(d.delta.x) + 2 * kGridSlack,
                        std::abs(d.delta.y) + 2 * kGridSlack);
        };
        Rect all = trip(first);
        for (size_t i = first + 1; i < last; ++i) all = all.unionWithRect(trip(i));
        gridX = all.getMinX();
        gridY = all.getMinY();
        columns = cellOf(all.size.width) + 1;
        rows = cellOf(all.size.height) + 1;
        const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        // Counted first, then filed: one array for all cells.
        std::vector<uint32_t> count(cells + 1, 0);
        auto eachCell = [&](size_t i, auto&& f) {
            const Rect r = trip(i);
            const int cx0 = cellOf(r.getMinX() - gridX), cx1 = std::min(columns - 1, cellOf(r.getMaxX() - gridX));
            const int cy0 = cellOf(r.getMinY() - gridY), cy1 = std::min(rows - 1, cellOf(r.getMaxY() - gridY));
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx)
                    f(static_cast<size_t>(cy) * static_cast<size_t>(columns) + static_cast<size_t>(cx));
        };
        for (size_t i = first; i < last; ++i) eachCell(i, [&](size_t c) { ++count[c + 1]; });
        for (size_t c = 0; c < cells; ++c) count[c + 1] += count[c];
        cellStart = count;
        cellSquares.resize(cellStart[cells]);
        for (size_t i = first; i < last; ++i)
            eachCell(i, [&](size_t c) { cellSquares[count[c]++] = static_cast<uint32_t>(i); });
    }

    // Clamped: a far or huge visible area must not overflow the int.
    static int cellOf(float offset) {
        const float v = offset / kGridCell;
        if (!(v > -1.f)) return -1;
        return v < 1e6f ? static_cast<int>(std::floor(v)) : 1000000;
    }

    // Not retained: the owner is the parent and clears this when it goes.
    GameMapSquares* owner = nullptr;
    // The owner's squares [first, last) are this layer's.
    size_t first = 0, last = 0;
    // Farthest a drawn pixel of a square lies from its place.
    float reach = 0;
    // The picture's even middle, if it has one.
    PictureMiddle middle;
    std::vector<Quad> cut;
    // A square at scale 1 around the anchor, cut and whole (see makePieces),
    // and the side of its flat middle, if drawn.
    std::vector<Quad> pieces, whole;
    float middleSide = 0;
    Vec2 pieceAnchor;
    Rect pieceRect;
    // The grid: cell (cx, cy) at (gridX, gridY) + kGridCell * (cx, cy) holds
    // cellSquares[cellStart[c], cellStart[c + 1]), c = cy * columns + cx.
    float gridX = 0, gridY = 0;
    int columns = 0, rows = 0;
    std::vector<uint32_t> cellStart, cellSquares;
    std::vector<uint8_t> marked;  // per square of the layer, within one visit
};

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
    return eng::createWith<GameMapSquares>(&GameMapSquares::initWithMap, map);
}

GameMapSquares::~GameMapSquares() {
    if (map && map->squares == this) map->squares = nullptr;
    for (GameMapSquaresLayer* layer : layers)
        if (layer) layer->owner = nullptr;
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
        GameMapSquaresLayer* batch = GameMapSquaresLayer::create(name, this);
        layers[k - 1] = batch;
        addChild(batch, 10 - k);
        batch->first = batch->last = squares.size();
        Texture2D* texture = batch->getTexture();
        if (!texture) continue;  // the batch already logged the missing picture
        if (Image* picture = Image::createWithFile(texture->getPath()))
            batch->middle = findUniformMiddle(picture->getData(), picture->getWidth(), picture->getHeight());
        const Size s = texture->getContentSize();
        // Half the diagonal at full scale, and a pixel for the filtering.
        batch->reach = 0.5f * std::sqrt(s.width * s.width + s.height * s.height) + 2.f;
        const float rate = getSpeedRate(k);
        for (const Vec2& point : createRandPointsInRect(kSquaresArea, Size(s.width * 2, s.height * 2), s)) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            if (!sprite) continue;
            batch->addChild(sprite);
            sprite->setScale(0.7f + 0.3f * random01());
            sprite->setOpacity(0);
            squares.emplace_back(sprite);

            const float angle = random01() * (2 * kPI);
            const float distance = (random01() * 200.f + 400.f) * rate;
            const float speed = (random01() * 20.f + 40.f) * rate;
            const float duration = distance / speed;
            Drift d;
            d.delta = Vec2(std::cos(angle), std::sin(angle)) * distance;
            // Both halves last `duration`; the sum is exact in float.
            d.period = static_cast<double>(static_cast<float>(static_cast<double>(duration) + duration));
            d.from = point - Vec2(kSquaresArea.width / 2, kSquaresArea.height / 2);
            drifts.push_back(d);
            sprite->setPosition(d.from);
        }
        batch->last = squares.size();
        batch->buildGrid();
        if (batch->first < batch->last) batch->makePieces(squares[batch->first].get());
    }
    Node::setOpacity(0);
    scheduleUpdate();
    return true;
}

Vec2 GameMapSquares::driftedPosition(Drift& d, double now) {
    // Finished round trips: out to the far end and back, in float steps.
    while (now - d.roundStart >= d.period - kEndSlack) {
        const Vec2 far = d.from + d.delta * 1.f;
        d.from = far + (-d.delta) * 1.f;
        d.roundStart += d.period;
    }
    const float t = static_cast<float>(std::max(0.0, now - d.roundStart) / d.period);
    // Out in the first half of the trip, back in the second.
    if (t < 0.5f) return d.from + d.delta * ((t - 0.f) / (0.5f - 0.f));
    const Vec2 far = d.from + d.delta * 1.f;
    return far + (-d.delta) * ((t - 0.5f) / (1.f - 0.5f));
}

Vec2 GameMapSquares::getSquarePosition(size_t index) const {
    if (index >= drifts.size()) return Vec2::ZERO;
    Drift d = drifts[index];
    return driftedPosition(d, clock);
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
    stopActionByTag(FadeActionTag);
    setOpacity(255);
}

void GameMapSquares::runFadeAction(bool fadeIn) {
    stopActionByTag(FadeActionTag);
    Action* fade = nullptr;
    if (fadeIn) {
        setOpacity(0);
        fade = FadeIn::create(FadeDuration);
    } else {
        fade = FadeOut::create(FadeDuration);
    }
    fade->setTag(FadeActionTag);
    runAction(fade);
}

void GameMapSquares::setOpacity(uint8_t opacity) {
    // The squares always have this node's opacity: unchanged, nothing to do.
    if (opacity == getOpacity()) return;
    Node::setOpacity(opacity);
    for (const auto& s : squares) s->setOpacity(opacity);
}

void GameMapSquares::update(float dt) {
    clock += dt;
    if (!map) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 p = map->getPosition();
    for (int k = 1; k <= LayerCount; ++k) {
        if (!layers[k - 1]) continue;
        const float rate = getSpeedRate(k);
        layers[k - 1]->setPosition((p.x - win.width / 2) * rate, (p.y - win.height / 2) * rate);
    }
}
