/*
 * Finds out where the buttons of a screen are and logs them once the screen has settled, judging
 * both by comparing text. A timer calls describe, which chooses the node to search and has collect
 * walk its tree and add one word per button. Two equal samples in a row count as settled. The
 * State kept by install carries the previous sample and the last logged line from tick to tick.
 */
#include "devtools/ButtonReport.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/MenuItem.h"
#include "scene/KelDialog.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a player would call the button: its picture, else its caption.
std::string itemName(MenuItem* item) {
    // A text button answers with its caption and a sprite item with its picture's file name; where
    // those are empty, the node's name and then "item" stand in.
    if (auto* text = dynamic_cast<RvTextButton*>(item))
        if (text->getCaptionLabel() && !text->getCaptionLabel()->getString().empty())
            return text->getCaptionLabel()->getString();
    if (auto* sprite = dynamic_cast<MenuItemSprite*>(item))
        if (auto* image = dynamic_cast<Sprite*>(sprite->getNormalImage()))
            if (image->getTexture() && !image->getTexture()->getPath().empty())
                return baseName(image->getTexture()->getPath());
    if (!item->getName().empty()) return item->getName();
    return "item";
}

void collect(Node* node, const GLView* view, std::string& out) {
    // Returning here drops the whole subtree, so a visible button under a hidden parent is not
    // listed.
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        if (!item->isEnabled()) return;
        const Size s = item->getContentSize();
        // The centre is both the reported place and the one tested against the window, so a button
        // that is partly outside is still listed while its centre is inside.
        const Vec2 at = view->convertToWindow(item->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
        const Size frame = view->getFrameSize();
        if (at.x < 0 || at.y < 0 || at.x >= frame.width || at.y >= frame.height) return;
        // An @ separates name and position in the line, so it is replaced along with spaces: "Play
        // @ 2" becomes "Play___2".
        std::string name = itemName(item);
        // One word per button in the line.
        for (char& c : name)
            if (c == ' ' || c == '@') c = '_';
        char pos[48];
        std::snprintf(pos, sizeof pos, "@%d,%d", static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        out += " " + name + pos;
        // The walk ends at an item; nothing nested inside it is listed separately.
        return;
    }
    for (Node* child : node->getChildren()) collect(child, view, out);
}

struct State {
    std::string lastSample, lastLogged;
};

}  // namespace

std::string ButtonReport::describe(Scene* scene, const GLView* view) {
    if (!scene || !view) return "";
    // An open board takes every touch: only its own buttons can be clicked.
    Node* reachable = scene;
    if (KelDialog* board = KelDialog::topOn(scene, true)) reachable = board;
    std::string items;
    collect(reachable, view, items);
    if (items.empty()) return "";
    const Size frame = view->getFrameSize();
    char head[96];
    std::snprintf(head, sizeof head, "buttons on %s (%dx%d):", scene->getName().empty() ? "?" : scene->getName().c_str(),
                  static_cast<int>(frame.width), static_cast<int>(frame.height));
    return head + items;
}

void ButtonReport::install() {
    // Static because the timer goes on using it after this call, and its address is the timer's
    // target.
    static State state;
    state = State();
    // Scheduling the key again replaces the timer: installing twice samples once.
    Director::getInstance()->getScheduler()->schedule(
        [](float) {
            Director* d = Director::getInstance();
            // Closed input means a screen still moving in or out: nothing to click yet.
            const std::string now = d->getEventDispatcher()->isEnabled()
                                        ? describe(d->getRunningScene(), d->getOpenGLView())
                                        : std::string();
            // Samples A, A, A, B, B log A once and B once. An empty sample in between leaves
            // lastLogged alone, so a screen that comes back unchanged is not logged again.
            if (!now.empty() && now == state.lastSample && now != state.lastLogged) {
                logDebug("%s", now.c_str());
                state.lastLogged = now;
            }
            state.lastSample = now;
        },
        &state, kStableSeconds, false, "buttonReport");
}
