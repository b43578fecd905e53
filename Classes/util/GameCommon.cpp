/*
 * Places nodes in a centred horizontal row in two passes, first measuring the whole row and then
 * setting positions from its left end.
 */
#include "util/GameCommon.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"

void GameCommon::adjustNodesPointWithCenter(const std::vector<eng::Node*>& nodes, const std::vector<float>& gaps,
                                            const eng::Vec2& center) {
    // A short gap list would read past its end; missing gaps count as 0.
    if (!gaps.empty() && !nodes.empty() && gaps.size() + 1 < nodes.size())
        eng::log("adjustNodesPointWithCenter: %zu gaps for %zu nodes, the rest count as 0", gaps.size(),
                 nodes.size());
    // i > 0 is tested first because i - 1 would wrap round for the unsigned 0.
    auto gapBefore = [&](size_t i) { return i > 0 && i - 1 < gaps.size() ? gaps[i - 1] : 0.f; };
    auto width = [](const eng::Node* n) { return n->getContentSize().width * n->getScaleX(); };

    float total = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // A null node takes neither its width nor the gap before it, in both passes alike.
        if (!nodes[i]) continue;
        total += width(nodes[i]);
        if (!gaps.empty()) total += gapBefore(i);
    }
    // Widths 100 and 60 with a gap of 20 around x = 200: the total is 180, the left end 110, and
    // the centres land at 160 and 260.
    const float x = center.x - total * 0.5f;
    float run = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        eng::Node* n = nodes[i];
        if (!n) continue;
        if (!gaps.empty()) run += gapBefore(i);
        const float w = width(n);
        n->setPosition(x + run + w * 0.5f, center.y);
        run += w;
    }
}
