/*
 * Implements the scene tree: each node keeps a transform, colour and opacity relative to its
 * parent, owns references to its children, and passes life-cycle calls and drawing down to them.
 * Setters mark cached state dirty, and the work is done later, when the transform is asked for or
 * the children need sorting. Adding a child to a running node enters it at once, and removing it
 * runs its exit hooks. The _running flag also decides whether new actions and timers start paused.
 * Timers, actions and event listeners live in shared services that know the node by pointer, so
 * the destructor has to deregister it.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace eng {

// Shared by all nodes and advanced on each insert or reorder, so siblings never have equal arrival
// numbers.
static uint32_t s_globalOrderOfArrival = 1;

Node* Node::create() {
    return createAutoreleased<Node>([&](Node* n) { return n->init(); });
}

Node::Node() {
    // The services are fetched once and used without null checks, so the Director must have them
    // ready before the first node is made.
    Director* d = Director::getInstance();
    _scheduler = d->getScheduler();
    _actionManager = d->getActionManager();
    _eventDispatcher = d->getEventDispatcher();
}

Node::~Node() {
    for (Node* c : _children) {
        // A child that is retained elsewhere outlives this node, so its parent pointer is cleared
        // before the reference is given up.
        c->_parent = nullptr;
        c->release();
    }
    _children.clear();
    // The services hold only this node's address; leaving entries behind would let them call into
    // freed memory.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    if (_physicsBody) {
        _physicsBody->onDetach();
        _physicsBody->release();
    }
    if (_userObject) _userObject->release();
}

bool Node::init() { return true; }

// --- transform ---------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    // An unchanged value returns early, which spares a transform rebuild and a sync of the physics
    // body.
    if (_position == p) return;
    _position = p;
    _transformDirty = true;
    syncPhysicsFromNode();
}

void Node::setNormalizedPosition(const Vec2& p) {
    // The fraction is turned into points once, against the parent's present size: (0.5, 0.5) in a
    // 200x100 parent gives (100, 50). It is not updated when the parent is resized, and without a
    // parent the result is (0, 0).
    Size ps = _parent ? _parent->getContentSize() : Size::ZERO;
    setPosition(Vec2(p.x * ps.width, p.y * ps.height));
}

void Node::setAnchorPoint(const Vec2& p) {
    if (_anchorPoint == p) return;
    _anchorPoint = p;
    _anchorPointInPoints = Vec2(_contentSize.width * p.x, _contentSize.height * p.y);
    _transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

void Node::setContentSize(const Size& s) {
    if (_contentSize == s) return;
    _contentSize = s;
    // The anchor in points depends on both size and anchor fraction, so setAnchorPoint and this
    // method each recompute it.
    _anchorPointInPoints = Vec2(s.width * _anchorPoint.x, s.height * _anchorPoint.y);
    _transformDirty = true;
    _contentSizeDirty = true;
}

void Node::setScaleX(float s) {
    if (_scaleX == s) return;
    _scaleX = s;
    _transformDirty = true;
    syncPhysicsFromNode();
}

void Node::setScaleY(float s) {
    if (_scaleY == s) return;
    _scaleY = s;
    _transformDirty = true;
    syncPhysicsFromNode();
}

void Node::setRotation(float degrees) {
    if (_rotation == degrees) return;
    _rotation = degrees;
    _transformDirty = true;
    syncPhysicsFromNode();
}

// Rebuilds the cached matrix only when a setter has marked it dirty. The reference points at the
// cache, so its contents change with a later rebuild.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // parent <- translate(position) * rotate(-rotation) * scale * translate(-anchor)
        Vec2 pos = _position;
        // The position then names the node's lower-left corner, while scaling and rotation still
        // turn about the anchor. A 100x100 node with a centred anchor, scale 2 and position 0 gets
        // pos 50 and tx 50 - 2 * 50 = -50, so it covers -50 to 150 around its centre.
        if (_ignoreAnchorPointForPosition) pos += _anchorPointInPoints;
        // The sign is flipped because positive rotation is clockwise here, while the matrix
        // formula turns counter-clockwise with y up.
        float rad = -degreesToRadians(_rotation);
        float c = 1, s = 0;
        if (_rotation != 0) {
            c = std::cos(rad);
            s = std::sin(rad);
        }
        AffineTransform t(c * _scaleX, s * _scaleX, -s * _scaleY, c * _scaleY, pos.x, pos.y);
        const Vec2& ap = _anchorPointInPoints;
        if (ap.x != 0 || ap.y != 0) {
            // This is the multiplication by translate(-anchor) written out; only the translation
            // part changes.
            t.tx -= t.a * ap.x + t.c * ap.y;
            t.ty -= t.b * ap.x + t.d * ap.y;
        }
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the point passes through the node's own transform first
    // and the root's last.
    for (Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR variants measure from the anchor point instead of the lower-left corner.
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// The box is in the parent's space and covers only this node's own content size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- colour and opacity --------------------------------------------------------

void Node::setOpacity(uint8_t o) {
    // The requested value is kept apart from the displayed one, so that a change in the parent can
    // be applied again without loss.
    _realOpacity = o;
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent of 128 displays as 16384 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* c : _children) c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& c) {
    _realColor = c;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& pc) {
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * pc.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * pc.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * pc.b / 255);
    if (_cascadeColorEnabled)
        for (Node* c : _children) c->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool e) {
    if (_cascadeOpacityEnabled == e) return;
    _cascadeOpacityEnabled = e;
    // Turning the cascade off passes 255 down, which gives the children back their own opacity.
    uint8_t mine = e ? _displayedOpacity : 255;
    for (Node* c : _children) c->updateDisplayedOpacity(mine);
}

void Node::setCascadeColorEnabled(bool e) {
    if (_cascadeColorEnabled == e) return;
    _cascadeColorEnabled = e;
    Color3B mine = e ? _displayedColor : Color3B::WHITE;
    for (Node* c : _children) c->updateDisplayedColor(mine);
}

// --- hierarchy -----------------------------------------------------------------

void Node::addChild(Node* child) { addChildHelper(child, child ? child->_localZOrder : 0, INVALID_TAG, "", false); }
void Node::addChild(Node* child, int z) { addChildHelper(child, z, INVALID_TAG, "", false); }
// This overload stores the tag unconditionally; the others leave the child's existing tag alone.
void Node::addChild(Node* child, int z, int tag) { addChildHelper(child, z, tag, "", true); }
void Node::addChild(Node* child, int z, const std::string& name) {
    addChildHelper(child, z, INVALID_TAG, name, false);
}

// Attaches the child in a set order: list and parent pointer first, then the enter hooks, which
// can thus already reach the parent and scene. A child that still has a parent is refused and has
// to be removed there first.
void Node::addChildHelper(Node* child, int z, int tag, const std::string& name, bool setTag) {
    if (!child) return;
    if (child->_parent) {
        ENG_ASSERT_LOG(child->_parent == nullptr, "child already added");
        return;
    }
    if (setTag) child->_tag = tag;
    else if (!name.empty()) child->_name = name;
    insertChild(child, z);
    child->_parent = this;
    child->_transformDirty = true;
    if (_running) {
        child->onEnter();
        // If this node's own transition is still running, the child gets this call later through
        // onEnterTransitionDidFinish.
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    // Values the child worked out while it had no parent are recomputed against this node's.
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
}

// Appends at the end whatever z is, so _children is in drawing order only after the next
// sortAllChildren.
void Node::insertChild(Node* child, int z) {
    _reorderChildDirty = true;
    child->retain();
    child->_localZOrder = z;
    child->_orderOfArrival = s_globalOrderOfArrival++;
    _children.push_back(child);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Does nothing for null or for a node that is not a direct child.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || _children.empty()) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

// Shared removal path. The exit hooks run while the child is still in the list with its parent
// set, so they can look upwards; the links are cut only afterwards.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit hooks.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and timers stay registered but paused by onExit, and go
    // on when it is entered again.
    if (cleanup) child->cleanup();
    // The exit hooks may have reordered or removed siblings.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        // A hook has already removed the child and with it the list's reference, so only the one
        // taken above is given back.
        if (it == _children.end()) {
            child->release();
            return;
        }
        index = static_cast<size_t>(it - _children.begin());
    }
    child->_parent = nullptr;
    _children.erase(_children.begin() + static_cast<long>(index));
    child->release();  // the list's reference
    child->release();  // ours
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Searches direct children only and returns the first match, so with duplicate tags the result
// depends on the current list order.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

// A node does not count as its own ancestor, and null gives false.
bool Node::isAncestorOf(const Node* n) const {
    for (const Node* p = n ? n->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    // Yields null for a detached subtree, whose topmost node is not a Scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    if (_parent) _parent->reorderChild(this, z);
    else _localZOrder = z;
}

void Node::reorderChild(Node* child, int z) {
    if (!child) return;
    _reorderChildDirty = true;
    // A fresh arrival number puts the child in front of siblings with the same z. Calling this
    // with an unchanged z therefore still moves it, whereas setLocalZOrder returns early in that
    // case.
    child->_orderOfArrival = s_globalOrderOfArrival++;
    child->_localZOrder = z;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // Arrival order is unique among siblings, so this order is total and a
    // plain sort is stable; std::stable_sort would take a buffer off the heap
    // on every reorder.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// --- life cycle --------------------------------------------------------------

void Node::onEnter() {
    _isTransitionFinished = false;
    // The hooks may add or remove children, so the loop walks a retained copy and checks the
    // parent again before each call.
    std::vector<Node*> kids(_children);
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // The _running test keeps a child that has already been entered from being entered twice.
        if (c->_parent == this && !c->_running) c->onEnter();
        c->release();
    }
    resume();
    // Set after the children have entered. Children that an override adds before calling this base
    // method are not entered by addChild, and the loop above picks them up.
    _running = true;
    if (_physicsBody) _physicsBody->onNodeEnter();
}

void Node::onEnterTransitionDidFinish() {
    _isTransitionFinished = true;
    std::vector<Node*> kids(_children);
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids(_children);
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    // Cleared first, so actions or timers that the children's exit hooks start on this node begin
    // paused.
    _running = false;
    pause();
    if (_physicsBody) _physicsBody->onNodeExit();
    std::vector<Node*> kids(_children);
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->_parent == this && c->_running) c->onExit();
        c->release();
    }
}

// Drops actions and timers for the whole subtree. Event listeners are left in place and go when
// they are removed explicitly or the node is destroyed.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> kids(_children);
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        c->cleanup();
        c->release();
    }
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started on a node that is not running waits until onEnter resumes it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }
void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling --------------------------------------------------------------

void Node::schedule(const SchedulerFunc& cb, const std::string& key) {
    schedule(cb, 0.f, REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(const SchedulerFunc& cb, float interval, const std::string& key) {
    schedule(cb, interval, REPEAT_FOREVER, 0.f, key);
}
void Node::schedule(const SchedulerFunc& cb, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // As with actions, callbacks scheduled before the node is running begin paused.
    _scheduler->schedule(cb, this, interval, repeat, delay, !_running, key);
}
void Node::scheduleOnce(const SchedulerFunc& cb, float delay, const std::string& key) {
    _scheduler->schedule(cb, this, 0.f, 0, delay, !_running, key);
}
void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, const_cast<Node*>(this));
}
void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }
void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }
void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda captures a plain pointer, which is sound because the destructor unschedules
    // everything for this node.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

// Affects this node's own timers and actions; children and event listeners carry on.
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // An invisible node skips its whole subtree and keeps its dirty flags for the next visit that
    // does draw.
    if (!_visible) return;
    uint32_t flags = parentFlags;
    // Must be read before getNodeToParentTransform below, which clears the flag. The flags
    // accumulate downwards, so descendants learn that an ancestor has moved.
    if (_transformDirty) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    _contentSizeDirty = false;
    sortAllChildren();
    size_t i = 0;
    // Children with negative z are drawn behind this node, the rest in front. The dispatcher's
    // collectVisitOrder splits them the same way, so touch order and drawing order must be changed
    // together.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, world, flags);
    draw(renderer, world, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world, flags);
}

void Node::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)renderer;
    (void)transform;
    (void)flags;
}

// --- physics -----------------------------------------------------------------

void Node::attachBody(NodeBody* body) {
    // Attaching the body already in place is ignored, and null only detaches the present one.
    if (body == _physicsBody) return;
    if (_physicsBody) {
        // A running node's body is told to leave before it is detached, mirroring the attach and
        // enter order used for the new one.
        if (_running) _physicsBody->onNodeExit();
        _physicsBody->onDetach();
        _physicsBody->release();
    }
    _physicsBody = body;
    if (body) {
        body->retain();
        body->onAttach(this);
        if (_running) body->onNodeEnter();
    }
}

void Node::syncPhysicsFromNode() {
    if (_physicsBody) _physicsBody->syncFromNode();
}

void Node::setUserObject(Ref* o) {
    // Retaining the new object before releasing the old one keeps it alive when both are the same.
    if (o) o->retain();
    if (_userObject) _userObject->release();
    _userObject = o;
}

}  // namespace eng
