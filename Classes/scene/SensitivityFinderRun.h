#pragma once
// The sensitivity finder inside its run: short blocks of the run's targets,
// each at the sensitivity the search (run/SensitivitySearch) asks for next,
// its figures taken from the run's counts as the block ends; after the last
// block the run stops, its figures are reported as a run's, and the result
// board opens with the proposed value. Nothing is stored unless the board's
// Accept is pressed.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "run/SensitivitySearch.h"

class GameLayerBase;
class RvLabel;
class SensitivityFinderBoard;

namespace finder {

// The aiming schemes whose sensitivity the finder tries and stores. The one
// tuned is the one the player aims with: gyro aiming when it is on and a
// gyroscope is there, else a connected pad's stick unless mouse-look is on,
// else mouse-look or the drag.
enum class AimScheme { Touch, MouseLook, Stick, Gyro };
AimScheme currentScheme();
// The stored sensitivity the scheme's runs start from.
float schemeSensitivity(AimScheme scheme);
// Makes `run` aim with `sensitivity` from now on, without storing it.
void applySensitivity(AimScheme scheme, GameLayerBase& run, float sensitivity);
// Stores `sensitivity` as the scheme's: the sensitivity key, and for
// mouse-look also the cm of travel per field width that gives it (at the
// stored DPI); the stick's or the gyroscope's own key for those.
void storeSchemeSensitivity(AimScheme scheme, float sensitivity);

// "finder: proposed=1.623 current=3.000 blocks=1.528:55.1,..." (sensitivity:score per block).
std::string summaryLine(const run::SensitivitySearch& search);

}  // namespace finder

class SensitivityFinderRun : public eng::Node {
public:
    static SensitivityFinderRun* create(GameLayerBase* layer);

    static constexpr float kBlockSeconds = 12.f;

    const run::SensitivitySearch& getSearch() const { return search; }
    // The block being played (0-based); the number played once done.
    int getBlock() const { return static_cast<int>(search.blocks().size()); }
    float getBlockSeconds() const { return blockElapsed; }
    bool isFinished() const { return finished; }
    SensitivityFinderBoard* getBoard() const { return board; }
    RvLabel* getBlockLabel() const { return blockLabel; }
    finder::AimScheme getScheme() const { return scheme; }
    // The sensitivity the block being played aims with.
    float getAppliedSensitivity() const { return applied; }

private:
    bool initWithLayer(GameLayerBase* layer);
    void update(float dt) override;
    void beginBlock();
    void endBlock();
    void finish();
    void refreshLabel();

    GameLayerBase* layer = nullptr;  // the parent
    finder::AimScheme scheme = finder::AimScheme::Touch;
    run::SensitivitySearch search{1.f};
    bool begun = false;
    bool finished = false;
    float blockElapsed = 0;
    float applied = 0;
    int killsAtStart = 0, shotsAtStart = 0, hitsAtStart = 0;
    size_t reactionsAtStart = 0;
    RvLabel* blockLabel = nullptr;
    std::string shownText;
    SensitivityFinderBoard* board = nullptr;  // a child of the scene once shown
};
