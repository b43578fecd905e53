#pragma once
// Moving targets: a group (one target, or a queue in the queue drill) slides
// back and forth along a leg that grows with the rank; a lone target shows a
// dashed guide line.
#include <map>

#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorYidong : public EnemyCreator {
public:
    static EnemyCreatorYidong* create();
    void startCreateEnemy() override;
    void update(float dt) override;
    size_t getGuideLineCount() const { return guideLines.size(); }

    static constexpr float kLegDuration = 1.25f;

protected:
    void createGroup();
    int queueLength = 1;
    std::map<EnemyNode*, eng::RefPtr<eng::Node>> guideLines;
};

class EnemyCreatorDuilie : public EnemyCreatorYidong {
public:
    static EnemyCreatorDuilie* create();
    void startCreateEnemy() override;
};
