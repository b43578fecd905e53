#pragma once
// Scene-graph node: transform, hierarchy, life-cycle hooks, actions and
// scheduled callbacks. Rotation is in degrees, clockwise-positive.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class Renderer;
class Scene;
class Node;
class PhysicsBody;

// What a node needs from a body attached to it. The physics module implements
// it (PhysicsBody), so the node does not depend on physics.
class NodeBody : public Ref {
public:
    virtual void onAttach(Node* node) = 0;
    virtual void onDetach() = 0;
    virtual void onNodeEnter() = 0;
    virtual void onNodeExit() = 0;
    // The node was moved, turned or scaled by code.
    virtual void syncFromNode() = 0;
};

// Flags passed down visit().
enum : uint32_t { FLAGS_TRANSFORM_DIRTY = 1u << 0, FLAGS_CONTENT_SIZE_DIRTY = 1u << 1 };

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;
    static Node* create();

    Node();
    ~Node() override;
    virtual bool init();

    // --- transform -------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& p);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // Layers and scenes place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Meaningful when X and Y scales are equal; returns X otherwise.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool v) { _visible = v; }
    bool isVisible() const { return _visible; }

    // Local transform (node space -> parent space) and its compositions.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the node's origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Content rect in the parent's space.
    Rect getBoundingBox() const;

    // --- colour and opacity ------------------------------------------------
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool e);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool e);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- identity ----------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& n) { _name = n; }
    const std::string& getName() const { return _name; }

    // --- hierarchy ---------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    bool isAncestorOf(const Node* n) const;
    Scene* getScene() const;

    // Order among siblings: z first, then order of arrival.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Renderer-wide order; overrides scene order when non-zero.
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    uint32_t getOrderOfArrival() const { return _orderOfArrival; }
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    // --- life cycle ----------------------------------------------------------
    // Entering the stage: onEnter (parent first), then onEnterTransitionDidFinish.
    // Leaving: onExitTransitionDidStart, then onExit; children follow their parent.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks, recursively.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions -------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ----------------------------------------------------------
    using SchedulerFunc = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffe;
    // Runs every `interval` seconds (0: every frame), repeat + 1 times in all,
    // the first after `delay`. The same key again replaces the earlier one.
    void schedule(const SchedulerFunc& cb, const std::string& key);
    void schedule(const SchedulerFunc& cb, float interval, const std::string& key);
    void schedule(const SchedulerFunc& cb, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Pauses this node's actions, schedules and listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing -------------------------------------------------------------
    // Visits children in order (negative z first, then self, then the rest).
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);

    // --- physics -------------------------------------------------------------
    // Templates so that only code holding a PhysicsBody needs the physics
    // headers: the conversion to and from NodeBody happens at the caller.
    template <class Body = PhysicsBody>
    void setPhysicsBody(Body* body) { attachBody(body); }
    void setPhysicsBody(std::nullptr_t) { attachBody(nullptr); }
    template <class Body = PhysicsBody>
    Body* getPhysicsBody() const { return static_cast<Body*>(_physicsBody); }

    // --- misc ----------------------------------------------------------------
    void setUserData(void* d) { _userData = d; }
    void* getUserData() const { return _userData; }
    void setUserObject(Ref* o);
    Ref* getUserObject() const { return _userObject; }
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    void setParent(Node* p) { _parent = p; }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty() { _transformDirty = true; }
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    // Physics bodies follow nodes moved by code.
    void syncPhysicsFromNode();
    void attachBody(NodeBody* body);

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    bool _contentSizeDirty = true;

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;

    int _tag = INVALID_TAG;
    std::string _name;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    uint32_t _orderOfArrival = 0;
    bool _reorderChildDirty = false;

    std::vector<Node*> _children;
    Node* _parent = nullptr;
    bool _running = false;
    bool _isTransitionFinished = false;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    NodeBody* _physicsBody = nullptr;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    friend class PhysicsBody;
};

}  // namespace eng
