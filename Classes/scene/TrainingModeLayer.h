#pragma once
// The training selection: the offered drills in a vertical carousel on the
// left, the goal of the centre drill's stored rank and a play button on the
// right. Each drill is played at the highest rank unlocked. Below the goal,
// set apart by a line and marked new, the sensitivity finder's entry (not a
// drill: no rank, no goal).
#include <vector>

#include "data/EnemyModeType.h"
#include "scene/BaseLayer.h"

class RecycleScrollLayer;
class RvLabel;
class RvScaleButton;
class RvTextButton;
class TrainingItemInfo;

class TrainingModeLayer : public SceneBaseLayer {
public:
    static TrainingModeLayer* create();
    ~TrainingModeLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

    void initItemInfo();
    void initModeMenu();
    void initFinderEntry(eng::Node* menu);
    // The centre drill changed: show its goal.
    void onItemChanged();

    TrainingItemInfo* getItemInfo() const { return itemInfo; }
    RecycleScrollLayer* getCarousel() const { return carousel; }
    RvScaleButton* getPlayButton() const { return playButton; }
    RvTextButton* getFinderButton() const { return finderButton; }
    RvLabel* getFinderBadge() const { return finderBadge; }
    // Starts the sensitivity finder (a run of its own mode).
    static void openFinder();

    // The drills the list offers, in list order.
    static const std::vector<EnemyModeType>& offeredDrills();
    // The list opens on the drill picked last (process-wide).
    static int getRememberedIndex() { return rememberedIndex; }
    static void setRememberedIndex(int index) { rememberedIndex = index; }
    // The selection screen created last; null once it is gone.
    static TrainingModeLayer* getCurrent() { return current; }

protected:
    TrainingItemInfo* itemInfo = nullptr;
    RecycleScrollLayer* carousel = nullptr;
    RvScaleButton* playButton = nullptr;
    RvTextButton* finderButton = nullptr;
    RvLabel* finderBadge = nullptr;

    static int rememberedIndex;
    static TrainingModeLayer* current;  // not retained; cleared by its destructor
};
