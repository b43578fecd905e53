#pragma once
// Immediate shapes kept until clear(): dots, circles, polygons, segments.
// Colours are straight-alpha Color4F; the node's colour and opacity tint them.
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 1.f);
    bool init() override;

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // `angle` in radians turns the first segment; scale stretches x and y.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    // Outline of the line width, optionally with a spoke to the centre.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    // Any simple polygon, convex or not.
    void drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color);
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // A thick line of half-width `radius` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A line of the current line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawPoly(const Vec2* points, unsigned int count, bool closed, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();

    void setLineWidth(float w) { _lineWidth = w; }
    float getLineWidth() const { return _lineWidth; }
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    size_t getVertexCount() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    struct Chunk {
        std::vector<V2F_C4B_T2F> verts;
        std::vector<uint16_t> indices;
    };
    // Room for `n` more vertices in one chunk; returns the base index.
    Chunk& reserve(size_t n);
    void addVertex(Chunk& c, const Vec2& p, const Color4B& col);
    void fan(const Vec2& center, const Vec2* ring, size_t count, const Color4B& col);
    void quadStrip(const Vec2& a, const Vec2& b, float halfWidth, const Color4B& col);
    // clear() keeps the chunks' memory: shapes redrawn every frame reuse it.
    std::vector<Chunk> _chunks;
    size_t _usedChunks = 0;
    // Scratch for the shapes being added (rings of fans, outline points, triangulation).
    std::vector<Vec2> _ring, _outline;
    std::vector<uint16_t> _ears, _triangles;
    float _lineWidth = 1.f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V2F_C4B_T2F> _world;
};

}  // namespace eng
