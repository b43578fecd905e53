#pragma once
// A walk through every screen and board by pressing their real buttons
// through the event dispatcher, with a screenshot of each settled screen
// named after it. Started by --tour; quits the game when it is done.
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
struct Vec2;
}

class Tour {
public:
    static Tour* getInstance();

    // Starts on the next frame; pictures go to `screenshotDir` (none when empty).
    void start(const std::string& screenshotDir);
    bool isRunning() const { return running; }
    // The pictures saved so far, in order.
    const std::vector<std::string>& getSaved() const { return saved; }
    // Why the tour stopped early ("" while running or after a full walk).
    const std::string& getFailure() const { return failure; }

    // Seconds of game time a screen may take to reach the next step.
    static constexpr float kStepTimeout = 120.f;

private:
    Tour() = default;
    using Step = std::function<bool()>;  // true when done
    void tick(float dt);
    void build();
    void shot(const std::string& name);
    // False when there is nothing on stage to tap.
    bool tapNode(eng::Node* node);
    void tapAt(const eng::Vec2& point);
    void swipe(const eng::Vec2& from, const eng::Vec2& to);
    void backKey();
    void finish(const std::string& why);

    std::vector<std::pair<std::string, Step>> steps;
    size_t index = 0;
    float stepTime = 0;
    bool running = false;
    std::string dir;
    std::vector<std::string> saved;
    std::string failure;
    // Not retained: compared by address only.
    eng::Scene* seenScene = nullptr;
    float seenSince = 0;
    eng::Scene* markedScene = nullptr;
};
