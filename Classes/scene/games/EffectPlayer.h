#pragma once
#include <memory>
// The short effects of a run: remarks, the combo banner, the hit flash, the
// blast of a destroyed target and the rank-up burst. All fire and forget:
// they build nodes, animate them and remove them.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "util/Singleton.h"

namespace eng {
class Label;
class Node;
}

// A character-map label of a digit strip (glyphs from `firstCharacter` on,
// lightened first); null when it cannot be made.
eng::Label* createLabelAtlas(const std::string& text, const std::string& digitImage, int glyphWidth,
                             int glyphHeight, const std::string& firstCharacter);
// Pop in after `delay` seconds, hold, rise 100 points and fade, then go.
// Black in the day style.
void showTextEffect(eng::Node* node, float delay);

// Back to how a node is made: no actions, no parent, at the origin, upright,
// scale 1, opaque, untinted, visible. For effect nodes kept for reuse.
void resetPooledNode(eng::Node* node);

class EffectPlayer : public Singleton<EffectPlayer> {
public:
    // Fills the pools of the run's effects; a run's layer calls it as it starts.
    void preparePools();
    // Forgets the current remark and combo nodes (an earlier scene owned them).
    void clear();
    // Remark of level 1..5 with its score, at `position` in the session layer;
    // a fever draws it in the fever pictures.
    void showRemark(int level, int score, const eng::Vec2& position, bool fever = false);
    // The run's layer takes the effects while it is on the stage; it clears
    // itself when it goes (a newer run may already have taken over).
    void setRunLayer(eng::Node* layer) { runLayer = layer; }
    void clearRunLayer(eng::Node* layer) {
        if (runLayer == layer) runLayer = nullptr;
    }
    // Banner of a bullseye streak of `count`.
    void showComboScore(int count);
    // Red flash over the window when an attack lands, and a vibration.
    void showShootedAction();
    // Twelve shards flying out from `position` in `parent`.
    void showEnemyBlast(eng::Node* parent, const eng::Vec2& position);
    // Seven bursts over a badge of `size` at `position` in `parent`, for rank 1..6.
    void showUpgradeEffect(eng::Node* parent, const eng::Vec2& position, int rank, const eng::Size& size);

    eng::Node* getCurrentRemarkNode() const { return currentRemark.get(); }
    eng::Node* getCurrentComboNode() const { return currentCombo.get(); }
    // Level 1..5; white / empty for anything else.
    eng::Color3B getLevelColor(int level) const;
    std::string getLevelWord(int level) const;
    static eng::Color3B getRankColor(int rank);

    static constexpr int kBlastParticles = 12;
    static constexpr int kUpgradeBursts = 7;

private:
    EffectPlayer();
    friend class Singleton<EffectPlayer>;
    ~EffectPlayer() = default;
    // The session layer, else the running scene.
    eng::Node* effectParent() const;
    void showRemarkAfresh(eng::Node* parent, int level, int score, const eng::Vec2& position, bool fever);
    // The last remark shown, to compare only: the next one is another node.
    const eng::Node* lastRemark = nullptr;
    void showComboAfresh(eng::Node* parent, int count);
    const eng::Node* lastCombo = nullptr;
    eng::Node* runLayer = nullptr;

    std::vector<eng::Color3B> levelColors;
    std::vector<std::string> levelWords;
    // The scene graph owns them; the extra reference only keeps a node of a
    // scene that has gone valid until the next one or `clear` replaces it.
    eng::RefPtr<eng::Node> currentRemark;
    eng::RefPtr<eng::Node> currentCombo;
};
