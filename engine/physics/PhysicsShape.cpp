/*
 * Describes collision shapes and turns them into Box2D fixtures. The factories check their input
 * and store an outline in points with the offset already added; unusable input still gives a
 * shape, but with _valid false, so it builds nothing. The owning body calls makeFixtures when it
 * enters a world or its scale changes, and that call scales the outline, converts it to metres and
 * replaces the earlier fixtures. Setters store the value first and then update whatever fixtures
 * exist, so they work on or off stage. The Box2D body owns the fixtures; _fixtures is just a list
 * of pointers to them.
 */
#include "engine/physics/PhysicsShape.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr float kPtm = PhysicsWorld::PTM_RATIO;

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Signed area by the shoelace sum: positive for counter-clockwise corners, negative for clockwise.
// The square (0,0), (1,0), (1,1), (0,1) gives 1, and the same corners reversed give -1.
float polygonArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

// Drops points closer than Box2D can tell apart (consecutive, and the last
// against the first for loops).
std::vector<b2Vec2> weld(const std::vector<b2Vec2>& in, bool loop) {
    const float minDist = 2.f * b2_linearSlop;
    std::vector<b2Vec2> out;
    for (const b2Vec2& p : in) {
        // Compares with the last point kept, not the last one read, so small steps add up. With a
        // minimum of 0.01, points at 0, 0.006 and 0.012 keep the first and third.
        if (!out.empty() && b2Distance(out.back(), p) < minDist) continue;
        out.push_back(p);
    }
    // An outline that repeats its first point at the end would close with an edge of no length.
    // Points go from the back, so the first one stays.
    if (loop) {
        while (out.size() > 1 && b2Distance(out.back(), out.front()) < minDist) out.pop_back();
    }
    return out;
}

}  // namespace

// Pointers are cleared without touching the fixtures, which belong to the Box2D body.
PhysicsShape::~PhysicsShape() { dropFixtures(false); }

// Turns NaN, infinite and negative values into 0, so a density of -2 becomes 0 and is logged under
// the name in what.
float PhysicsShape::sanitizeMaterialValue(float v, const char* what) {
    if (!std::isfinite(v) || v < 0) {
        log("physics: %s %f is not usable, using 0", what, v);
        return 0.f;
    }
    return v;
}

PhysicsShape* PhysicsShape::make(Type t, const PhysicsMaterial& m) {
    return createAutoreleased<PhysicsShape>([&](PhysicsShape* s) {
        s->_type = t;
        s->_material.density = sanitizeMaterialValue(m.density, "density");
        s->_material.restitution = sanitizeMaterialValue(m.restitution, "restitution");
        s->_material.friction = sanitizeMaterialValue(m.friction, "friction");
        return true;
    });
}

// The offset stays separate here, as the circle's centre; the other kinds add theirs to the
// points.
PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& m, const Vec2& offset) {
    PhysicsShape* s = make(Type::CIRCLE, m);
    s->_radius = radius;
    s->_offset = offset;
    if (!std::isfinite(radius) || radius <= 0 || !finite(offset)) {
        log("physics: circle of radius %f is not usable; the shape touches nothing", radius);
        s->_valid = false;
    }
    return s;
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& m, const Vec2& offset) {
    PhysicsShape* s = make(Type::BOX, m);
    s->_offset = offset;
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    // Corners run counter-clockwise from the lower left. A 4 x 2 box at offset (10, 0) gives
    // (8,-1), (12,-1), (12,1), (8,1).
    s->_points = {offset + Vec2(-hw, -hh), offset + Vec2(hw, -hh), offset + Vec2(hw, hh), offset + Vec2(-hw, hh)};
    if (!std::isfinite(hw) || !std::isfinite(hh) || hw <= 0 || hh <= 0 || !finite(offset)) {
        log("physics: box of %f x %f is not usable; the shape touches nothing", size.width, size.height);
        s->_valid = false;
    }
    return s;
}

// Appends the shifted points to out and returns whether the outline is usable. One non-finite
// point empties out again, so no partial outline is left behind.
static bool copyPoints(const Vec2* points, int count, int minCount, const Vec2& offset, std::vector<Vec2>& out,
                       const char* what) {
    if (!points || count < minCount) {
        log("physics: %s needs at least %d points, got %d; the shape touches nothing", what, minCount,
            points ? count : 0);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!finite(points[i])) {
            log("physics: %s has a point that is not a number; the shape touches nothing", what);
            out.clear();
            return false;
        }
        out.push_back(points[i] + offset);
    }
    return true;
}

// The outline should be convex: Box2D builds the hull of the points it is given, so a dent would
// be filled in.
PhysicsShape* PhysicsShape::createPolygon(const Vec2* points, int count, const PhysicsMaterial& m,
                                          const Vec2& offset) {
    PhysicsShape* s = make(Type::POLYGON, m);
    s->_offset = offset;
    s->_valid = copyPoints(points, count, 3, offset, s->_points, "polygon");
    return s;
}

PhysicsShape* PhysicsShape::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& m,
                                              float border) {
    PhysicsShape* s = make(Type::EDGESEGMENT, m);
    s->_border = border;
    Vec2 pts[2] = {a, b};
    s->_valid = copyPoints(pts, 2, 2, Vec2::ZERO, s->_points, "edge segment");
    return s;
}

// Has the corners of createBox but is hollow: the sides become separate edges, so bodies can move
// about inside.
PhysicsShape* PhysicsShape::createEdgeBox(const Size& size, const PhysicsMaterial& m, float border,
                                          const Vec2& offset) {
    PhysicsShape* s = make(Type::EDGEBOX, m);
    s->_border = border;
    s->_offset = offset;
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    s->_points = {offset + Vec2(-hw, -hh), offset + Vec2(hw, -hh), offset + Vec2(hw, hh), offset + Vec2(-hw, hh)};
    if (!std::isfinite(hw) || !std::isfinite(hh) || hw <= 0 || hh <= 0 || !finite(offset)) {
        log("physics: edge box of %f x %f is not usable; the shape touches nothing", size.width, size.height);
        s->_valid = false;
    }
    return s;
}

PhysicsShape* PhysicsShape::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& m, float border,
                                              const Vec2& offset) {
    PhysicsShape* s = make(Type::EDGEPOLYGON, m);
    s->_border = border;
    s->_offset = offset;
    s->_valid = copyPoints(points, count, 3, offset, s->_points, "edge polygon");
    return s;
}

// Two points are enough because a chain stays open; the edge polygon needs three to close.
PhysicsShape* PhysicsShape::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& m, float border,
                                            const Vec2& offset) {
    PhysicsShape* s = make(Type::EDGECHAIN, m);
    s->_border = border;
    s->_offset = offset;
    s->_valid = copyPoints(points, count, 2, offset, s->_points, "edge chain");
    return s;
}

// --- Box2D fixtures ------------------------------------------------------------

void PhysicsShape::makeFixtures(b2Body* body, float sx, float sy) {
    // Removing the old fixtures first makes the call repeatable, for example after each change of
    // scale.
    dropFixtures(true);
    if (!_valid || !body) return;

    b2FixtureDef def;
    def.density = _material.density;
    def.restitution = _material.restitution;
    def.friction = _material.friction;
    def.isSensor = _sensor;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);

    // Scales each axis separately, then converts to metres. The offset is scaled as well, so
    // shapes keep their place relative to the node's picture.
    auto toB2 = [&](const Vec2& p) { return b2Vec2(p.x * sx / kPtm, p.y * sy / kPtm); };
    std::vector<b2Vec2> pts;
    pts.reserve(_points.size());
    for (const Vec2& p : _points) pts.push_back(toB2(p));
    // Half the border on each side of the outline.
    const float edgeRadius = std::max(b2_polygonRadius, std::fabs(_border) * 0.5f / kPtm);

    switch (_type) {
        case Type::CIRCLE: {
            b2CircleShape c;
            c.m_p = toB2(_offset);
            // A circle cannot become an ellipse, so it takes the mean of both scales: radius 10 at
            // scales 1 and 3 gives 20 points. Absolute values keep a mirrored node's radius
            // positive.
            c.m_radius = _radius * 0.5f * (std::fabs(sx) + std::fabs(sy)) / kPtm;
            if (c.m_radius <= b2_linearSlop) break;
            // CreateFixture clones the shape, so pointing at a local is fine.
            def.shape = &c;
            _fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case Type::BOX:
        case Type::POLYGON: {
            std::vector<b2Vec2> ring = weld(pts, true);
            // A negative scale on one axis mirrors the outline and turns it clockwise. Without the
            // reversal its area would be negative and the tests below would reject it.
            if (ring.size() >= 3 && polygonArea(ring) < 0) std::reverse(ring.begin(), ring.end());
            if (ring.size() < 3 || polygonArea(ring) <= b2_linearSlop * b2_linearSlop) {
                log("physics: polygon with no area; the shape touches nothing");
                break;
            }
            // Box2D holds at most 8 corners per polygon: larger convex outlines
            // become a fan of pieces sharing the first corner.
            const size_t maxV = b2_maxPolygonVertices;
            for (size_t start = 1; start + 1 < ring.size(); start += maxV - 2) {
                std::vector<b2Vec2> piece{ring[0]};
                // Ten corners at a limit of 8 give corners 0 to 7, then 0, 7, 8, 9. Stepping by
                // the limit minus 2 makes each piece begin at the corner where the last one ended,
                // so no gap opens.
                for (size_t k = start; k < ring.size() && piece.size() < maxV; ++k) piece.push_back(ring[k]);
                // Skips slivers, which Box2D cannot take as polygons, and goes on with the rest of
                // the fan.
                if (piece.size() < 3 || polygonArea(piece) <= b2_linearSlop * b2_linearSlop) continue;
                b2PolygonShape poly;
                poly.Set(piece.data(), static_cast<int32>(piece.size()));
                def.shape = &poly;
                _fixtures.push_back(body->CreateFixture(&def));
                if (piece.size() < maxV) break;
            }
            break;
        }
        case Type::EDGESEGMENT: {
            if (pts.size() < 2 || b2Distance(pts[0], pts[1]) < 2.f * b2_linearSlop) {
                log("physics: edge segment too short; the shape touches nothing");
                break;
            }
            b2EdgeShape e;
            e.SetTwoSided(pts[0], pts[1]);
            e.m_radius = edgeRadius;
            def.shape = &e;
            _fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case Type::EDGEBOX:
        case Type::EDGEPOLYGON:
        case Type::EDGECHAIN: {
            const bool loop = _type != Type::EDGECHAIN;
            std::vector<b2Vec2> line = weld(pts, loop);
            // Counted after welding: four points of which two coincide still close a loop, while a
            // chain needs two that differ.
            if (line.size() < (loop ? 3u : 2u)) {
                log("physics: edge outline has too few distinct points; the shape touches nothing");
                break;
            }
            // Two-sided segments: an outline stops bodies from either side.
            const size_t segments = loop ? line.size() : line.size() - 1;
            for (size_t i = 0; i < segments; ++i) {
                b2EdgeShape e;
                // The modulo joins the last point to the first in a loop: four points give four
                // segments, against three for a chain, where it never wraps.
                e.SetTwoSided(line[i], line[(i + 1) % line.size()]);
                e.m_radius = edgeRadius;
                def.shape = &e;
                _fixtures.push_back(body->CreateFixture(&def));
            }
            break;
        }
    }
}

// Pass true only while the fixtures are alive, since each is asked for its body. Pass false once
// Box2D has freed them or will do so with the body.
void PhysicsShape::dropFixtures(bool destroy) {
    if (destroy) {
        for (b2Fixture* f : _fixtures) f->GetBody()->DestroyFixture(f);
    }
    _fixtures.clear();
}

void PhysicsShape::applyMaterialToFixtures() {
    b2Body* owner = nullptr;
    for (b2Fixture* f : _fixtures) {
        f->SetDensity(_material.density);
        f->SetRestitution(_material.restitution);
        f->SetFriction(_material.friction);
        owner = f->GetBody();
    }
    // Without fixtures the new values simply wait in _material for makeFixtures.
    if (!owner) return;
    // SetDensity does not change the body's mass by itself; this recomputes it from all fixtures.
    owner->ResetMassData();
    // Touching contacts keep mixed values from when they began.
    for (b2ContactEdge* ce = owner->GetContactList(); ce; ce = ce->next) {
        ce->contact->ResetFriction();
        ce->contact->ResetRestitution();
    }
}

// The masks are kept in the shape and not copied into the fixtures' filter data. Refilter makes
// Box2D decide again about pairs that already exist.
void PhysicsShape::refilter() {
    for (b2Fixture* f : _fixtures) f->Refilter();
}

void PhysicsShape::setMaterial(const PhysicsMaterial& m) {
    _material.density = sanitizeMaterialValue(m.density, "density");
    _material.restitution = sanitizeMaterialValue(m.restitution, "restitution");
    _material.friction = sanitizeMaterialValue(m.friction, "friction");
    applyMaterialToFixtures();
}

void PhysicsShape::setDensity(float d) {
    _material.density = sanitizeMaterialValue(d, "density");
    applyMaterialToFixtures();
}

void PhysicsShape::setRestitution(float r) {
    _material.restitution = sanitizeMaterialValue(r, "restitution");
    applyMaterialToFixtures();
}

void PhysicsShape::setFriction(float f) {
    _material.friction = sanitizeMaterialValue(f, "friction");
    applyMaterialToFixtures();
}

void PhysicsShape::setCategoryBitmask(int m) {
    // The cast keeps the bit pattern, so -1 becomes a mask with all 32 bits set.
    _category = static_cast<uint32_t>(m);
    refilter();
}

void PhysicsShape::setContactTestBitmask(int m) {
    _contactTest = static_cast<uint32_t>(m);
    refilter();
}

void PhysicsShape::setCollisionBitmask(int m) {
    _collision = static_cast<uint32_t>(m);
    refilter();
}

void PhysicsShape::setSensor(bool s) {
    // Kept as well as applied, because makeFixtures reads it for fixtures built later.
    _sensor = s;
    for (b2Fixture* f : _fixtures) f->SetSensor(s);
}

}  // namespace eng
