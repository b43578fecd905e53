#pragma once
// The run's countdown clock "mm:ss", ticking once a second once started.
// Six seconds before the end it starts the warning sound; at zero it tells
// the session that the time is over.
#include <cstdint>
#include <vector>

#include "run/RunSession.h"
#include "view/GLNode.h"

namespace eng {
class Label;
}

class DownTimeNode : public GLNode {
public:
    // The run's countdown; without a run, one of its own.
    static DownTimeNode* create(RunSessionPtr session = nullptr);
    bool init() override;
    ~DownTimeNode() override;
    void onExit() override;

    virtual int getInitTime() { return session->state.timeLimit; }
    virtual int getCurrentTime() { return session->state.timeLeft; }

    void start();
    // The tick stays scheduled and does nothing while paused.
    void pauseTime();
    void resumeTime();
    void timeOver();

    bool isTimeOverReached() const { return timeOverReached; }
    eng::Label* getTimeLabel() const { return timeLabel; }
    const std::vector<unsigned>& getWarningSoundIds() const { return warningSoundIds; }

    static constexpr int kWarningSeconds = RunRules::kWarningSeconds;
    static constexpr int kWarningSoundCount = 4;
    static constexpr uint8_t kNightLabelOpacity = 190;

private:
    void tick(float dt);
    void refreshLabel();

    eng::Label* timeLabel = nullptr;  // child
    bool paused = false;
    bool timeOverReached = false;
    RunSessionPtr session;
    int subscription = 0;
    std::vector<unsigned> warningSoundIds;
};
