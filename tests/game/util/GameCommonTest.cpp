/*
 * Checks how GameCommon::adjustNodesPointWithCenter lays a row of nodes out around a centre point.
 * row builds the nodes, the call places them, and each x is compared with a hand-computed value
 * while y must equal the centre's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "util/GameCommon.h"
#include "engine/core/Node.h"

using namespace eng;

namespace {

std::vector<Node*> row(const std::vector<std::pair<float, float>>& widthsAndScales) {
    std::vector<Node*> nodes;
    // The displayed width is width times scaleX, so {50, 2} takes 100 and {100, 0.5} takes 50.
    for (auto [w, s] : widthsAndScales) {
        Node* n = Node::create();
        n->setContentSize(Size(w, 40));
        n->setScaleX(s);
        nodes.push_back(n);
    }
    return nodes;
}

TEST(GameCommonTest, RowsAreCentredWithTheirGaps) {
    struct Case {
        std::vector<std::pair<float, float>> nodes;
        std::vector<float> gaps;
        float centreX;
        std::vector<float> expectedX;
    };
    // First case: 300 of width plus 30 of gaps is 330, so the row starts at 500 - 165 = 335 and
    // the first centre is 385.
    const Case cases[] = {
        {{{100, 1}, {100, 1}, {100, 1}}, {10, 20}, 500, {385, 495, 615}},
        {{{100, 1}, {100, 1}}, {}, 0, {-50, 50}},          // edge to edge
        {{{50, 2}, {100, 0.5f}}, {0}, 100, {75, 150}},     // displayed widths count
        {{{80, 1}}, {}, 300, {300}},
        {{{100, 1}, {100, 1}, {100, 1}}, {10}, 0, {-105, 5, 105}},  // a missing gap counts as 0
    };
    for (const Case& c : cases) {
        std::vector<Node*> nodes = row(c.nodes);
        GameCommon::adjustNodesPointWithCenter(nodes, c.gaps, Vec2(c.centreX, 77));
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_FLOAT_EQ(nodes[i]->getPositionX(), c.expectedX[i]) << "node " << i << " of case at " << c.centreX;
            EXPECT_FLOAT_EQ(nodes[i]->getPositionY(), 77);
        }
    }
    AutoreleasePool::getInstance()->clear();
}

}  // namespace
