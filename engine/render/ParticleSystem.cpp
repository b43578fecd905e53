/*
 * Simulates and draws a particle emitter: a plist description or a bare particle count sets it up,
 * a scheduled update emits, moves and retires particles, and drawing turns them into one batch of
 * textured quads. Particles sit in one unordered array, and each keeps the per-second rates drawn
 * for it at birth. The position type decides both the origin stored at birth and the transform
 * used when drawing, so those two switches must agree. Stopping ends emission only; particles
 * already alive run out their lives.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Plist.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

// An unreadable description still yields a node: it is set up with room for zero particles and
// stopped, so callers get an idle emitter instead of a failed creation.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystemQuad>([&](ParticleSystemQuad* p) {
        if (!p->initWithFile(plistFile)) {
            p->initWithTotalParticles(0);
            p->stopSystem();
        }
        return true;
    });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    return createAutoreleased<ParticleSystemQuad>([&](ParticleSystemQuad* p) {
        p->initWithTotalParticles(count);
        return true;
    });
}

// Built on first use and then found in the texture cache under its key, so emitters without a
// picture share one texture.
static Texture2D* softDotTexture() {
    // Fallback picture: a soft white dot.
    static const int S = 32;
    Texture2D* cached = TextureCache::getInstance()->getTextureForKey("__particle_dot__");
    if (cached) return cached;
    std::vector<unsigned char> px(S * S * 4);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float dx = (x + 0.5f) / S * 2 - 1, dy = (y + 0.5f) / S * 2 - 1;
            // Falls from 1 at the centre to 0 at the inscribed circle; the corners lie beyond it
            // and clamp to 0. Squaring softens the edge: halfway out, a is 0.5 and the stored
            // alpha is 0.25 * 255, cut to 63.
            float a = clampf(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            unsigned char* p = &px[(y * S + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * a * 255);
        }
    Image* img = Image::create();
    img->initWithRawData(px.data(), S, S);
    return TextureCache::getInstance()->addImage(img, "__particle_dot__");
}

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    setTotalParticles(count);
    if (!_texture) setTexture(softDotTexture());
    _active = true;
    _elapsed = _emitCounter = 0;
    long seed = getRandomSeed();
    // Mixing in the object's address gives emitters that share a seed different sequences.
    _rng ^= static_cast<uint64_t>(seed) * 0xD1B54A32D192ED03ull + reinterpret_cast<uintptr_t>(this);
    scheduleUpdate();
    return true;
}

// A negative count becomes 0. Reserving up front means adding particles up to the cap does not
// reallocate, and lowering the cap drops the particles at the end of the array at once.
void ParticleSystem::setTotalParticles(int n) {
    _totalParticles = std::max(0, n);
    _particles.reserve(static_cast<size_t>(_totalParticles));
    if (static_cast<int>(_particles.size()) > _totalParticles) _particles.resize(static_cast<size_t>(_totalParticles));
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::rnd() {
    // xorshift64*: private so particles never move the game's random sequence.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    uint64_t v = _rng * 2685821657736338717ull;
    // The top 24 bits divided by 2^24 give [0, 1), stretched to [-1, 1), so "value + variance *
    // rnd()" spreads evenly to both sides. A top part of 12582912 gives 0.75 and returns 0.5.
    return static_cast<float>((v >> 40) * (1.0 / 16777216.0)) * 2.f - 1.f;
}

void ParticleSystem::setTexture(Texture2D* t) {
    // Retain comes before release so that setting the texture already held cannot destroy it in
    // between.
    if (t) t->retain();
    if (_texture) _texture->release();
    _texture = t;
}

void ParticleSystem::setBlendFunc(const BlendFunc& b) {
    _blendFunc = b;
    // Drawing passes colours already multiplied by alpha, so a source factor of SRC_ALPHA would
    // apply alpha twice: full red at alpha 0.5 would contribute 0.25 instead of 0.5.
    if (_blendFunc.src == blend::SRC_ALPHA) _blendFunc.src = blend::ONE;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    setBlendFunc(additive ? BlendFunc{blend::ONE, blend::ONE} : BlendFunc::ALPHA_PREMULTIPLIED);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full;
    PlistValue root = loadPlistFile(plistFile, &full);
    if (!root.isDict()) {
        log("ParticleSystem: description '%s' cannot be read; the emitter stays empty", plistFile.c_str());
        return false;
    }
    size_t slash = full.find_last_of('/');
    // The slash is kept because the picture name is appended directly: "fx/fire.plist" gives
    // "fx/".
    return initWithDictionary(root, slash == std::string::npos ? "" : full.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& folder) {
    int maxParticles = d["maxParticles"].asInt(0);
    if (maxParticles <= 0) {
        log("ParticleSystem: description has no maxParticles; the emitter stays empty");
        return false;
    }
    // Must precede the field reads: it resets the node and the emission counters and installs the
    // fallback dot, and the values from the description are then written on top.
    if (!initWithTotalParticles(maxParticles)) return false;
    _angle = d["angle"].asFloat();
    _angleVar = d["angleVariance"].asFloat();
    _duration = d["duration"].asFloat(DURATION_INFINITY);
    setBlendFunc(BlendFunc{static_cast<uint32_t>(d["blendFuncSource"].asInt(blend::ONE)),
                           static_cast<uint32_t>(d["blendFuncDestination"].asInt(blend::ONE_MINUS_SRC_ALPHA))});
    auto color = [&](const char* prefix) {
        std::string p = prefix;
        return Color4F(d[p + "Red"].asFloat(), d[p + "Green"].asFloat(), d[p + "Blue"].asFloat(),
                       d[p + "Alpha"].asFloat());
    };
    _startColor = color("startColor");
    _startColorVar = color("startColorVariance");
    _endColor = color("finishColor");
    _endColorVar = color("finishColorVariance");
    _startSize = d["startParticleSize"].asFloat();
    _startSizeVar = d["startParticleSizeVariance"].asFloat();
    _endSize = d["finishParticleSize"].asFloat();
    _endSizeVar = d["finishParticleSizeVariance"].asFloat();
    setPosition(d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat());
    _posVar = Vec2(d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat());
    _startSpin = d["rotationStart"].asFloat();
    _startSpinVar = d["rotationStartVariance"].asFloat();
    _endSpin = d["rotationEnd"].asFloat();
    _endSpinVar = d["rotationEndVariance"].asFloat();
    _mode = d["emitterType"].asInt(0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    int pt = d["positionType"].asInt(0);
    _positionType = pt == 1 ? PositionType::RELATIVE : pt == 2 ? PositionType::GROUPED : PositionType::FREE;
    if (_mode == Mode::GRAVITY) {
        _gravity = Vec2(d["gravityx"].asFloat(), d["gravityy"].asFloat());
        _speed = d["speed"].asFloat();
        _speedVar = d["speedVariance"].asFloat();
        _radialAccel = d["radialAcceleration"].asFloat();
        _radialAccelVar = d["radialAccelVariance"].asFloat();
        _tangentialAccel = d["tangentialAcceleration"].asFloat();
        _tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
        _rotationIsDir = d["rotationIsDir"].asBool();
    } else {
        // In radius mode particles travel from the maximum radius to the minimum one, hence max
        // feeds the start and min the end.
        _startRadius = d["maxRadius"].asFloat();
        _startRadiusVar = d["maxRadiusVariance"].asFloat();
        _endRadius = d["minRadius"].asFloat();
        _endRadiusVar = d["minRadiusVariance"].asFloat();
        _rotatePerSecond = d["rotatePerSecond"].asFloat();
        _rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    }
    _life = d["particleLifespan"].asFloat(1);
    _lifeVar = d["particleLifespanVariance"].asFloat();
    // Without an explicit rate, emission balances deaths at the cap: 100 particles living 2
    // seconds give 50 per second. A life of zero or less gives rate 0, which emits nothing.
    _emissionRate = d.has("emissionRate") ? d["emissionRate"].asFloat() : (_life > 0 ? maxParticles / _life : 0);

    Texture2D* tex = nullptr;
    std::string texName = d["textureFileName"].asString();
    if (!texName.empty()) {
        FileUtils* fu = FileUtils::getInstance();
        std::string beside = folder + texName;
        // A picture next to the description wins over one of the same name found by the plain
        // lookup below; absolute names skip this step.
        if (!folder.empty() && texName[0] != '/' && fu->isFileExist(beside)) tex = TextureCache::getInstance()->addImage(beside);
        if (!tex) tex = TextureCache::getInstance()->addImage(texName);
    }
    if (!tex && d.has("textureImageData")) {
        std::vector<unsigned char> bytes = decodeBase64(d["textureImageData"].asString());
        // These two bytes open a gzip stream, which is not unpacked here; tex stays null and the
        // dot is used.
        if (bytes.size() > 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
            log("ParticleSystem: compressed embedded pictures are not supported; using a soft dot");
        } else if (!bytes.empty()) {
            Image* img = Image::create();
            if (img->initWithImageData(bytes.data(), bytes.size()))
                tex = TextureCache::getInstance()->addImage(img, folder + texName + "#embedded");
        }
    }
    if (!tex) {
        if (!texName.empty()) log("ParticleSystem: picture '%s' unavailable; using a soft dot", texName.c_str());
        tex = softDotTexture();
    }
    setTexture(tex);
    return true;
}

// Live particles are kept and go on moving in update until they expire, whereas resetSystem
// discards them and starts emitting afresh.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// Value stored in each new particle's startPos. FREE records the emitter's world position, so
// particles stay behind when it moves; RELATIVE records its position within the parent, so they
// follow the parent but not the emitter; GROUPED needs no origin because the whole cloud follows
// the node.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (_positionType) {
        case PositionType::FREE: return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE: return _position;
        default: return Vec2::ZERO;
    }
}

static Color4F clamp01(const Color4F& c) {
    return Color4F(clampf(c.r, 0.f, 1.f), clampf(c.g, 0.f, 1.f), clampf(c.b, 0.f, 1.f), clampf(c.a, 0.f, 1.f));
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    Particle p{};
    p.timeToLive = std::max(0.f, _life + _lifeVar * rnd());
    p.pos = Vec2(_sourcePosition.x + _posVar.x * rnd(), _sourcePosition.y + _posVar.y * rnd());
    Color4F s = clamp01(Color4F(_startColor.r + _startColorVar.r * rnd(), _startColor.g + _startColorVar.g * rnd(),
                                _startColor.b + _startColorVar.b * rnd(), _startColor.a + _startColorVar.a * rnd()));
    Color4F e = clamp01(Color4F(_endColor.r + _endColorVar.r * rnd(), _endColor.g + _endColorVar.g * rnd(),
                                _endColor.b + _endColorVar.b * rnd(), _endColor.a + _endColorVar.a * rnd()));
    p.color = s;
    // Turns a start-to-end difference into a change per second: size 10 to 30 over 2 seconds gives
    // 10. A zero lifetime gets rate 0 instead of a division by zero, and the particle goes at the
    // next removal pass.
    const float inv = p.timeToLive > 0 ? 1.f / p.timeToLive : 0.f;
    p.deltaColor = Color4F((e.r - s.r) * inv, (e.g - s.g) * inv, (e.b - s.b) * inv, (e.a - s.a) * inv);
    float startS = std::max(0.f, _startSize + _startSizeVar * rnd());
    p.size = startS;
    // This marker means the size stays constant, so it must be tested before being used as a
    // number.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) p.deltaSize = 0;
    else p.deltaSize = (std::max(0.f, _endSize + _endSizeVar * rnd()) - startS) * inv;
    float startA = _startSpin + _startSpinVar * rnd(), endA = _endSpin + _endSpinVar * rnd();
    p.rotation = startA;
    p.deltaRotation = (endA - startA) * inv;
    p.startPos = emitterOrigin();
    const float a = degreesToRadians(_angle + _angleVar * rnd());
    if (_mode == Mode::GRAVITY) {
        p.dir = Vec2(std::cos(a), std::sin(a)) * (_speed + _speedVar * rnd());
        p.radialAccel = _radialAccel + _radialAccelVar * rnd();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * rnd();
        // Stored rotation is clockwise in degrees, while the direction's angle is
        // counter-clockwise; draw negates it again. It is set at birth only, so later acceleration
        // does not turn the particle.
        if (_rotationIsDir) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        float startR = _startRadius + _startRadiusVar * rnd();
        float endR = _endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? startR : _endRadius + _endRadiusVar * rnd();
        p.radius = startR;
        p.deltaRadius = (endR - startR) * inv;
        p.angle = a;
        // Despite the field's name the value is in radians per second, because update adds it
        // straight to the angle in radians.
        p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVar * rnd());
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        const float rate = 1.f / _emissionRate;
        // Time spent at the cap is not banked, so a full emitter does not save up a burst for when
        // space frees.
        if (!isFull()) _emitCounter += dt;
        // The remainder carries over between frames, keeping the average rate independent of frame
        // length. At 50 per second the interval is 0.02; a frame of 0.05 emits two and leaves
        // 0.01.
        while (!isFull() && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, making removal constant-time at the cost of order.
            // The index stays put so the moved particle is also stepped in this pass.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            Vec2 radial = p.pos.getNormalized();
            // The outward direction turned 90 degrees counter-clockwise, so positive tangential
            // acceleration swirls that way.
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity;
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Position is rebuilt from angle and radius each step, replacing the random offset
            // given at birth. Angle 0 lies to the left of the origin because of the minus signs.
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (!_active && _particles.empty() && _autoRemove && !_removing && _parent) {
        // Removed next frame: not from inside our own update.
        _removing = true;
        unscheduleUpdate();
        // Holds the object until the deferred call has run, even if its parent drops it first; the
        // release there pairs with this. The _removing flag keeps the call from being queued
        // twice.
        retain();
        Director::getInstance()->getScheduler()->performFunctionInNextFrame([this] {
            removeFromParent();
            release();
        });
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& t, uint32_t flags) {
    (void)flags;
    if (_particles.empty() || !_texture || _displayedOpacity == 0) return;
    uint32_t name = _texture->getName();
    if (!name) return;
    // World transform of the particle positions.
    AffineTransform space;
    switch (_positionType) {
        case PositionType::FREE: space = AffineTransform::IDENTITY; break;
        // Cancelling the node's own transform leaves the parent's, the space in which startPos was
        // recorded.
        case PositionType::RELATIVE: space = t.concat(getNodeToParentTransform().invert()); break;
        default: space = t; break;
    }
    // Square root of the area scale, so particles stay square under uneven scaling: 2 by 8 gives
    // 4.
    const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    const float opacity = _displayedOpacity / 255.f;
    _quads.resize(_particles.size());
    size_t n = 0;
    for (const Particle& p : _particles) {
        Vec2 c = _positionType == PositionType::GROUPED ? space.apply(p.pos) : space.apply(p.startPos + p.pos);
        const float half = p.size * 0.5f * scale;
        // Particles shrunk to nothing take no slot; n counts the quads filled, and only those are
        // submitted.
        if (half <= 0) continue;
        Quad& q = _quads[n++];
        const float r = -degreesToRadians(p.rotation);
        const float cr = std::cos(r) * half, sr = std::sin(r) * half;
        // The corners are (±half, ±half) rotated by r around the centre, with half already folded
        // into cr and sr.
        q.bl.pos = Vec2(c.x - cr + sr, c.y - sr - cr);
        q.br.pos = Vec2(c.x + cr + sr, c.y + sr - cr);
        q.tl.pos = Vec2(c.x - cr - sr, c.y - sr + cr);
        q.tr.pos = Vec2(c.x + cr - sr, c.y + sr + cr);
        q.bl.uv = Vec2(0, 1);
        q.br.uv = Vec2(1, 1);
        q.tl.uv = Vec2(0, 0);
        q.tr.uv = Vec2(1, 0);
        // Stepping by whole frames can carry a channel slightly past its end value, so it is
        // clamped before opacity and premultiplication.
        Color4F col = clamp01(p.color);
        col.a *= opacity;
        setQuadColor(q, premultipliedColor(col));
    }
    if (n) renderer->addQuads(_quads.data(), static_cast<uint32_t>(n), name, _blendFunc, _globalZOrder);
}

}  // namespace eng
