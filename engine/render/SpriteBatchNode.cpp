/*
 * Flattens a tree of sprites into one list of world-space quads each time it is visited and
 * submits it as a single command with the batch's own texture, blend function and global order.
 * Adding a child checks its type, which the visit later relies on. Gathering walks the tree in
 * drawing order and cuts each quad to the renderer's crop rectangle on the way. The quad list is
 * cleared at each visit but keeps its memory.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/QuadCrop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, int capacity) {
    return createAutoreleased<SpriteBatchNode>([&](SpriteBatchNode* b) {
        // With a missing picture initWithFile returns before Node::init has run, so the fallback
        // call still has to initialise the node.
        if (!b->initWithFile(fileName, capacity)) b->initWithTexture(nullptr, capacity);
        return true;
    });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return createAutoreleased<SpriteBatchNode>([&](SpriteBatchNode* b) {
        b->initWithTexture(texture, capacity);
        return true;
    });
}

SpriteBatchNode::~SpriteBatchNode() {
    if (_texture) _texture->release();
}

bool SpriteBatchNode::initWithFile(const std::string& fileName, int capacity) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("SpriteBatchNode: picture '%s' unavailable; empty batch", fileName.c_str());
        return false;
    }
    return initWithTexture(t, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    // Only a reservation, not a limit: the list grows past it when more sprites are gathered. Zero
    // or negative reserves nothing.
    _quads.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    // Retain comes before release: if the same texture is set again and this batch holds the last
    // reference, the other order would destroy it.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

bool SpriteBatchNode::accept(Node* child) const {
    if (!child) return false;
    auto* s = dynamic_cast<Sprite*>(child);
    if (!s) {
        log("SpriteBatchNode: only sprites can be added to a batch; child refused");
        return false;
    }
    // A different picture is only reported and the child still joins, because one command can bind
    // just one texture.
    if (s->getTexture() && _texture && s->getTexture() != _texture)
        log("SpriteBatchNode: a sprite of another picture joins the batch and is drawn with its picture");
    return true;
}

// Each overload passes through accept, since visit casts direct children to Sprite without
// checking. A refused child leaves the node tree unchanged.
void SpriteBatchNode::addChild(Node* child) {
    if (accept(child)) Node::addChild(child);
}
void SpriteBatchNode::addChild(Node* child, int z) {
    if (accept(child)) Node::addChild(child, z);
}
void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    if (accept(child)) Node::addChild(child, z, tag);
}
void SpriteBatchNode::addChild(Node* child, int z, const std::string& name) {
    if (accept(child)) Node::addChild(child, z, name);
}

// Draws in tree order: children with negative z, the sprite itself, then the rest. Children at z
// -1, 0 and 2 give the quads -1, sprite, 0, 2. An invisible child is skipped with its whole
// subtree, whereas a sprite of zero opacity only omits its own quad.
void SpriteBatchNode::gather(Sprite* s, const AffineTransform& parent) {
    const AffineTransform t = parent.concat(s->getNodeToParentTransform());
    if (s->getChildrenCount() == 0) {
        // The common case: a leaf sprite.
        if (s->getDisplayedOpacity() != 0 && s->getTextureRect().size.width > 0) {
            _quads.emplace_back();
            s->fillQuad(_quads.back(), t);
            if (_cutter) (*_cutter)(_quads.back());
        }
        return;
    }
    // The first loop stops at the first child with z of 0 or more, so the children must be sorted
    // by then.
    s->sortAllChildren();
    const auto& kids = s->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) {
        if (!kids[i]->isVisible()) continue;
        // accept guards only the batch's direct children; deeper nodes may be of other types and
        // are passed over with their subtrees.
        if (auto* k = dynamic_cast<Sprite*>(kids[i])) gather(k, t);
    }
    if (s->getDisplayedOpacity() != 0 && s->getTextureRect().size.width > 0) {
        _quads.emplace_back();
        s->fillQuad(_quads.back(), t);
        if (_cutter) (*_cutter)(_quads.back());
    }
    for (; i < kids.size(); ++i) {
        if (!kids[i]->isVisible()) continue;
        if (auto* k = dynamic_cast<Sprite*>(kids[i])) gather(k, t);
    }
}

void SpriteBatchNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    (void)parentFlags;
    if (!_visible) return;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    _quads.clear();
    const QuadCutter cutter(renderer->getCropRect());
    // Points to a local object, so it must be reset before visit returns.
    _cutter = &cutter;
    for (Node* c : _children) {
        if (!c->isVisible()) continue;
        // Children were checked to be sprites when added.
        gather(static_cast<Sprite*>(c), world);
    }
    _cutter = nullptr;
    submitGathered(renderer, true);
}

void SpriteBatchNode::submitGathered(Renderer* renderer, bool cut) {
    if (_quads.empty() || !_texture) return;
    uint32_t name = _texture->getName();
    if (!name) return;
    const uint32_t count = static_cast<uint32_t>(_quads.size());
    if (cut) renderer->addCutQuads(_quads.data(), count, name, _blendFunc, _globalZOrder);
    else renderer->addQuads(_quads.data(), count, name, _blendFunc, _globalZOrder);
}

}  // namespace eng
