/*
 * Checks the order, removal and contents of events delivered through GameEvents. Tests subscribe
 * listeners, post RunLeft and compare what was heard; delivery has to finish inside post, since
 * the checks follow it directly. Each id goes into a shared list that teardown unsubscribes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "scene/GameEvents.h"

namespace {

// Listeners subscribed by one test, dropped at its end so the process's own
// (the driver's) stay alone.
class GameEventsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int id : ids) GameEvents::unsubscribe(id);
    }
    int listen(const std::string& name, std::vector<std::string>& heard) {
        // The name is copied but `heard` is held by reference to a test's local, which is gone by
        // teardown: post nothing between the end of the test body and the unsubscribing.
        const int id = GameEvents::subscribe([name, &heard](const GameEvent& e) {
            if (e.kind == GameEventKind::RunLeft) heard.push_back(name);
        });
        ids.push_back(id);
        return id;
    }
    std::vector<int> ids;
    // Not a run's layer: the driver, which hears every post too, lets a run it does not own be.
    eng::RefPtr<eng::Node> strangerNode{eng::Node::create()};
    // Initialised from strangerNode, so it must stay declared after it.
    eng::Node* const kStranger = strangerNode.get();
};

TEST_F(GameEventsTest, ListenersHearEachPostInTheOrderTheySubscribed) {
    std::vector<std::string> heard;
    listen("a", heard);
    listen("b", heard);
    listen("c", heard);
    GameEvents::post(GameEventKind::RunLeft, kStranger);
    GameEvents::post(GameEventKind::RunLeft, kStranger);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(GameEventsTest, AnUnsubscribedListenerHearsNothingMore) {
    std::vector<std::string> heard;
    listen("a", heard);
    const int b = listen("b", heard);
    // The id also stays in `ids`, so teardown unsubscribes it once more.
    GameEvents::unsubscribe(b);
    GameEvents::unsubscribe(b);  // twice: no harm
    GameEvents::post(GameEventKind::RunLeft, kStranger);
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

TEST_F(GameEventsTest, AListenerMayUnsubscribeWhileItIsTold) {
    std::vector<std::string> heard;
    // Captured by reference, because the id is known only once subscribe has returned; the
    // listener reads it during the post.
    int self = 0;
    self = GameEvents::subscribe([&](const GameEvent& e) {
        if (e.kind != GameEventKind::RunLeft) return;
        heard.push_back("once");
        GameEvents::unsubscribe(self);
    });
    ids.push_back(self);
    listen("after", heard);
    GameEvents::post(GameEventKind::RunLeft, kStranger);
    GameEvents::post(GameEventKind::RunLeft, kStranger);
    // The first post gives "once", "after", the second only "after": removal during delivery must
    // not skip the next listener.
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "after", "after"}));
}

TEST_F(GameEventsTest, AnEventCarriesWhatItWasPostedWith) {
    // Kind and node start unlike the posted values, so a listener never called fails the checks.
    GameEventKind kind = GameEventKind::Launched;
    const eng::Node* node = nullptr;
    const GameData* figures = nullptr;
    ids.push_back(GameEvents::subscribe([&](const GameEvent& e) {
        kind = e.kind;
        node = e.node;
        figures = e.figures;
    }));
    GameEvents::post(GameEventKind::RunLeft, kStranger);
    EXPECT_EQ(kind, GameEventKind::RunLeft);
    EXPECT_EQ(node, kStranger);
    EXPECT_EQ(figures, nullptr);
}

}  // namespace
