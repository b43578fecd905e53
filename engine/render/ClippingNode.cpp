/*
 * Draws a node's subtree through a mask made by a second node, the stencil. visit brackets the two
 * drawings with custom renderer commands: begin mask, stencil drawing, begin content, own subtree,
 * end. The stencil is not added as a child, so this class owns a reference to it and forwards the
 * enter, exit and cleanup calls itself.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"

namespace eng {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>([&](ClippingNode* c) { return c->init(stencil); });
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

// The new stencil is retained before the old one is released. While this node is running, the old
// one gets its exit calls and the new one its enter calls, since the forwarding in onEnter has
// already happened.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}
void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}
// Leaving mirrors entering: the stencil goes first here, whereas on entering it follows the node.
void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}
void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}
void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_stencil || !_stencil->isVisible()) {
        // Nothing masks: an inverted clip shows everything, a plain one nothing.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The stencil is positioned like a child and so needs this node's world transform, while
    // Node::visit below takes the parent's.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const bool inverted = _inverted;
    const float threshold = _alphaThreshold;
    GLProgram* alphaTest = renderer->getAlphaTestProgram();

    renderer->requestStencil();
    renderer->pushGroup(_globalZOrder);
    // The lambda copies the inversion and threshold, so the command does not read this node when
    // it runs.
    renderer->addCustom(0, [renderer, inverted, threshold, alphaTest] {
        if (threshold < 1.f) alphaTest->setUniform1f("u_alphaThreshold", threshold);
        renderer->stencilBeginMask(inverted);
    });
    GLProgram* previous = renderer->getProgramOverride();
    if (threshold < 1.f) renderer->setProgramOverride(alphaTest);
    // The inner groups keep the z orders of stencil and content from moving their drawing across
    // the begin and end commands.
    renderer->pushGroup(0);
    _stencil->visit(renderer, world, parentFlags);
    renderer->popGroup();
    renderer->setProgramOverride(previous);
    renderer->addCustom(0, [renderer] { renderer->stencilBeginContent(); });
    renderer->pushGroup(0);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popGroup();
    renderer->addCustom(0, [renderer] { renderer->stencilEnd(); });
    renderer->popGroup();
}

}  // namespace eng
