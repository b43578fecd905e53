/*
 * Wraps the clock for numbers, re-homes scene nodes and splits text into tokens or integers.
 * Nothing is kept between calls: getRand draws on getMicroSecond, and cutStringToVector feeds each
 * piece from tokenize through readInt.
 */
#include "util/Util.h"

#include <cstdint>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/core/Node.h"

int Util::getMicroSecond() {
    int64_t ms = eng::Clock::getInstance()->wallMillis();
    // Keeps the low 32 bits, so the result wraps about every 49.7 days and can be negative.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

int Util::getRand() {
    // Multiplied as unsigned because signed overflow would be undefined.
    uint32_t product = static_cast<uint32_t>(getMicroSecond()) * static_cast<uint32_t>(lrand48());
    int32_t v = static_cast<int32_t>(product);
    // Wrapping absolute value: INT_MIN stays as it is.
    return v < 0 ? static_cast<int32_t>(0u - product) : v;
}

void Util::changeParent(eng::Node* node, eng::Node* newParent) {
    if (!node || !newParent || node->getParent() == newParent) return;
    eng::Node* oldParent = node->getParent();
    // Taken before detaching, while the old parent can still convert it; without a parent, the
    // position already counts as world space.
    eng::Vec2 world = oldParent ? oldParent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    // Keeps the node alive between leaving the old parent and joining the new one.
    node->retain();
    if (oldParent) node->removeFromParentAndCleanup(false);
    newParent->addChild(node);
    node->setPosition(newParent->convertToNodeSpace(world));
    // A parent scaled to zero has no meaningful inverse; keep the old scale then.
    if (newParent->getScaleX() != 0) node->setScaleX(node->getScaleX() / newParent->getScaleX());
    if (newParent->getScaleY() != 0) node->setScaleY(node->getScaleY() / newParent->getScaleY());
    node->release();
}

void Util::changeAnchorPoint(eng::Node* node, const eng::Vec2& anchor) {
    if (!node) return;
    eng::Vec2 old = node->getAnchorPoint();
    const eng::Size& size = node->getContentSize();
    // From anchor (0, 0) to (0.5, 0.5), a 100 by 40 node shifts by (50, 20).
    eng::Vec2 shift((anchor.x - old.x) * size.width, (anchor.y - old.y) * size.height);
    node->setAnchorPoint(anchor);
    node->setPosition(node->getPosition() + shift);
}

std::vector<std::string> Util::tokenize(const std::string& text, const std::string& delimiters) {
    const std::string limited = text.substr(0, 1023);
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < limited.size()) {
        size_t start = limited.find_first_not_of(delimiters, pos);
        if (start == std::string::npos) break;
        size_t end = limited.find_first_of(delimiters, start);
        // The last token runs to the end; with no delimiters, the whole text is one token.
        if (end == std::string::npos) end = limited.size();
        tokens.push_back(limited.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

// Leading decimal integer like atoi, but numbers no int can hold are clamped
// instead of being undefined.
static int readInt(const std::string& token) {
    // strtoll saturates on overflow, so the clamps below catch even longer numbers; "12ab" gives
    // 12.
    long long v = std::strtoll(token.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

void Util::cutStringToVector(const std::string& text, std::vector<int>& list, const std::string& delimiters) {
    for (const std::string& token : tokenize(text, delimiters)) list.push_back(readInt(token));
}
