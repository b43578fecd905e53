/*
 * Puts the aim of a mouse-look run into one line of text and logs it from a timer when it differs
 * from the previous sample. describe formats the line and also remembers: its first call for a run
 * stores the map's position, from which the field offset is measured. That origin sits in the
 * State it shares with the timer, which drops the run as soon as describe returns nothing.
 */
#include "devtools/LookReport.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "scene/games/AimNode.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameOperation.h"

using namespace eng;

namespace {

// A design-point offset (y up) in window pixels (y down).
Vec2 toWindow(const GLView* view, const Vec2& d) { return view->convertToWindow(d) - view->convertToWindow(Vec2::ZERO); }

// `format` has to take exactly two doubles; text beyond 63 characters is cut off.
std::string pair(const Vec2& p, const char* format) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

// `run` is compared as an address and not followed, so it may outlast the layer it points to.
struct State {
    GameLayerBase* run = nullptr;
    Vec2 start;
    std::string last;
};
State& state() {
    static State s;
    return s;
}

}  // namespace

std::string LookReport::describe(GameLayerBase* run, const GLView* view) {
    GameOperation* op = run ? run->getGameOperation() : nullptr;
    GameMap* map = run ? run->getGameMap() : nullptr;
    if (!op || !op->isMouseLook() || !map || !view) return "";
    State& s = state();
    if (s.run != run) {
        s.run = run;
        // With the origin at (100, 50) and the map now at (88, 50), the field reads -12.0,0.0 at
        // one window pixel per design point.
        s.start = map->getPosition();
    }
    const GameData* d = GameData::getInstance();
    char head[160];
    std::snprintf(head, sizeof head, "look: captured=%d paused=%d field=%s sensitivity=%.2f shots=%d hits=%d kills=%d targets=",
                  view->isPointerCaptured() ? 1 : 0, run->getPaused() ? 1 : 0,
                  pair(toWindow(view, map->getPosition() - s.start), "%.1f,%.1f").c_str(),
                  static_cast<double>(op->getSensivityValue()), d->shotCount, d->hitCount, d->killCount);
    std::string out = head;
    AimNode* aim = run->getAimNode();
    EnemyCreator* creator = run->getEnemyCreator();
    if (aim && aim->getParent() && creator) {
        // The aim's position is relative to its parent, so the parent converts it; the subtraction
        // below needs both points in world space.
        const Vec2 crosshair = aim->getParent()->convertToWorldSpace(aim->getPosition());
        bool first = true;
        for (const auto& e : creator->getEnemyNodes()) {
            if (!e || e->getDead() || !e->getCanBeShot() || !e->isVisible()) continue;
            out += (first ? "" : " ") + pair(toWindow(view, e->getWorldPosition() - crosshair), "%.0f,%.0f");
            first = false;
        }
    }
    return out;
}

void LookReport::install() {
    // This clears the origin too: installing in the middle of a run measures from where the map is
    // then.
    state() = State();
    Director::getInstance()->getScheduler()->schedule(
        [](float) {
            Director* d = Director::getInstance();
            const std::string now = describe(GameLayerBase::findRunning(d->getRunningScene()), d->getOpenGLView());
            State& s = state();
            // A later run could be created at the same address and would then inherit the old
            // origin.
            if (now.empty()) s.run = nullptr;
            if (!now.empty() && now != s.last) logDebug("%s", now.c_str());
            // Empty samples are kept as well, so a line that returns after a gap is logged again.
            s.last = now;
        },
        &state(), kSampleSeconds, false, "lookReport");
}
