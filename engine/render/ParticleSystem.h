/*
 * Declares a scene node that holds a set of live particles together with the settings they are
 * emitted with, plus a thin subclass that supplies the factories. Settings come from the init
 * methods or from the setters, most of which just store a value. Many settings are a base value
 * with a Var partner. The node's enter, update and draw hooks are overridden here, and the size of
 * the particle vector serves as the live count.
 */
#pragma once
// Particle emitters, set up in code or from a description file in the
// common plist format of particle designers (gravity and radius modes).
// Particles use their own random sequence, so the game's draws stay put.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace eng {

struct PlistValue;
class Texture2D;

class ParticleSystem : public Node {
public:
    // Selects which group of Particle members applies: dir with the two accelerations for GRAVITY,
    // or angle, degreesPerSecond, radius and deltaRadius for RADIUS.
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: particles stay where they were emitted in the world; RELATIVE:
    // they follow the emitter's parent; GROUPED: they follow the emitter.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    // A marker, not a length of time. It is the default of _duration, so an emitter has no time
    // limit until setDuration() gives it one.
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    ~ParticleSystem() override;
    bool initWithTotalParticles(int count);
    // False (logged) when the file is missing or not a description.
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const PlistValue& dict, const std::string& folder);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return _active; }
    // Uses >=, so a count above the limit also reads as full, such as 50 particles against a limit
    // of 20. With the initial limit of 0 an empty emitter is full too.
    bool isFull() const { return static_cast<int>(_particles.size()) >= _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    void setAutoRemoveOnFinish(bool v) { _autoRemove = v; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

    // --- emitter ---------------------------------------------------------
    void setTotalParticles(int n);
    int getTotalParticles() const { return _totalParticles; }
    void setDuration(float d) { _duration = d; }
    float getDuration() const { return _duration; }
    void setEmissionRate(float r) { _emissionRate = r; }
    float getEmissionRate() const { return _emissionRate; }
    // Changes the setting alone. Particles already in the vector keep the members they were filled
    // with, so choose the mode before emission starts.
    void setEmitterMode(Mode m) { _mode = m; }
    Mode getEmitterMode() const { return _mode; }
    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    const Vec2& getPosVar() const { return _posVar; }

    // --- particles -----------------------------------------------------------
    void setLife(float v) { _life = v; }
    float getLife() const { return _life; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getLifeVar() const { return _lifeVar; }
    // Stored in degrees without conversion, so code that passes _angle to sine or cosine has to
    // turn it into radians first.
    void setAngle(float deg) { _angle = deg; }
    float getAngle() const { return _angle; }
    void setAngleVar(float deg) { _angleVar = deg; }
    float getAngleVar() const { return _angleVar; }
    void setStartSize(float v) { _startSize = v; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    void setStartSpin(float v) { _startSpin = v; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    void setEndSpin(float v) { _endSpin = v; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }

    // Gravity mode.
    void setGravity(const Vec2& g) { _gravity = g; }
    const Vec2& getGravity() const { return _gravity; }
    void setSpeed(float v) { _speed = v; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float v) { _speedVar = v; }
    void setRadialAccel(float v) { _radialAccel = v; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    void setTangentialAccel(float v) { _tangentialAccel = v; }
    void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
    void setRotationIsDir(bool v) { _rotationIsDir = v; }
    // Radius mode.
    void setStartRadius(float v) { _startRadius = v; }
    void setStartRadiusVar(float v) { _startRadiusVar = v; }
    void setEndRadius(float v) { _endRadius = v; }
    void setEndRadiusVar(float v) { _endRadiusVar = v; }
    void setRotatePerSecond(float deg) { _rotatePerSecond = deg; }
    void setRotatePerSecondVar(float deg) { _rotatePerSecondVar = deg; }

    void setTexture(Texture2D* t);
    // Can be null, which is the pointer's initial value.
    Texture2D* getTexture() const { return _texture; }
    // Source factor SRC_ALPHA means ONE here: textures and colours are premultiplied.
    void setBlendFunc(const BlendFunc& b);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendAdditive(bool additive);

    // State of one live particle. The members of both modes sit side by side, not in a union, and
    // the floats have no initialisers, so the code that creates a record must fill those its mode
    // reads.
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // gravity
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    // Refers to the live vector, not a copy. Adding or removing particles can invalidate pointers
    // and iterators into it, so do not hold them across updates.
    const std::vector<Particle>& getParticles() const { return _particles; }

protected:
    ParticleSystem() = default;
    void addParticle();
    float rnd();  // [-1, 1)
    Vec2 emitterOrigin() const;

    // Must hold live particles and nothing else, since getParticleCount() and isFull() take its
    // size as the count; a dead entry left here would use up a slot.
    std::vector<Particle> _particles;
    std::vector<Quad> _quads;
    int _totalParticles = 0;
    bool _active = true;
    bool _autoRemove = false;
    bool _removing = false;
    float _elapsed = 0, _emitCounter = 0;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    Vec2 _sourcePosition, _posVar;
    float _life = 1, _lifeVar = 0;
    float _angle = 90, _angleVar = 0;
    float _startSize = 10, _startSizeVar = 0, _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    // The defaults run from opaque white to white with alpha 0, a plain fade-out without colour
    // variation.
    Color4F _startColor{1, 1, 1, 1}, _startColorVar{0, 0, 0, 0}, _endColor{1, 1, 1, 0}, _endColorVar{0, 0, 0, 0};
    Vec2 _gravity;
    float _speed = 0, _speedVar = 0, _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0,
          _tangentialAccelVar = 0;
    bool _rotationIsDir = false;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = START_RADIUS_EQUAL_TO_END_RADIUS, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Kept per object, so one emitter's draws do not advance another's. Each object is constructed
    // with this same state.
    uint64_t _rng = 0x9E3779B97F4A7C15ull;
};

// Adds no data and no overrides, just public factories. The constructors are protected, so
// emitters are made through these.
class ParticleSystemQuad : public ParticleSystem {
public:
    // An emitter even when the file is bad: it then emits nothing (logged).
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int count);

protected:
    ParticleSystemQuad() = default;
    ENG_CREATE_FRIEND;
};

}  // namespace eng
