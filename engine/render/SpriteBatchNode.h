#pragma once
// Sprites of one picture drawn together: the batch gathers its sprite
// children (and their sprite children) into one quad command per frame,
// so the whole batch costs one draw call.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class QuadCutter;
class Sprite;
class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 29;
    // A missing picture gives an empty batch (logged), never null.
    static SpriteBatchNode* create(const std::string& fileName, int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);
    ~SpriteBatchNode() override;

    bool initWithTexture(Texture2D* texture, int capacity);
    bool initWithFile(const std::string& fileName, int capacity);
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Only sprites may be children; anything else is refused with a log line.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    // Appends the quads of `s` (and its sprite children) in world space.
    void gather(Sprite* s, const AffineTransform& parent);
    // Sends the gathered quads as one command (`cut`: gathered with the
    // renderer's crop rectangle, see visit).
    void submitGathered(Renderer* renderer, bool cut = false);
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<Quad> _quads;

private:
    bool accept(Node* child) const;
    // Set while visit gathers: each quad is cut to the renderer's crop
    // rectangle as it is made, sparing the renderer a pass over the batch.
    const QuadCutter* _cutter = nullptr;
};

}  // namespace eng
