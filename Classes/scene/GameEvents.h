#pragma once
// What happens in the game that tools outside it follow (the command-line
// driver, the tour): the game posts, listeners subscribe. Delivered
// synchronously inside post(), in the order of subscription.
#include <functional>

class GameData;

namespace eng {
class Application;
class Node;
struct AppOptions;
}  // namespace eng

enum class GameEventKind {
    Launched,           // the game booted and its first screen is on its way (app, options)
    Terminating,        // the process is quitting (app)
    DirectRunLoading,   // the loading screen gives way to the run asked for on the command line
    RunStarted,         // the ready countdown is over (node: the run's layer)
    RunEndShown,        // the run's end mark is on screen (node: the run's layer)
    RunEnded,           // the run's figures are complete (figures)
    RunLeft,            // the run was left without a game over (node: the run's layer)
    LeftWithoutResult,  // a run was reported and no result screen follows
    ResultScreenShown,  // a result screen was put on stage (node: its scene)
    SensitivityFound,   // the finder's last block is played and its board shown (node: the board)
};

struct GameEvent {
    explicit GameEvent(GameEventKind k, eng::Node* n = nullptr) : kind(k), node(n) {}
    GameEventKind kind;
    eng::Node* node = nullptr;
    const GameData* figures = nullptr;
    eng::Application* app = nullptr;
    const eng::AppOptions* options = nullptr;
};

namespace GameEvents {

using Listener = std::function<void(const GameEvent&)>;
// Returns an id for unsubscribe().
int subscribe(Listener listener);
void unsubscribe(int id);
void post(const GameEvent& event);
inline void post(GameEventKind kind, eng::Node* node = nullptr) { post(GameEvent(kind, node)); }
// The run's figures are complete.
void postRunEnded(const GameData& figures);

}  // namespace GameEvents
