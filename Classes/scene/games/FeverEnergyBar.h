#pragma once
// Fever energy of the main mode. Quick successive hits (lightnings) fill
// the bar; a full bar starts a fever that doubles every score and drains
// over ten seconds; a miss costs energy.
#include "engine/core/Node.h"
#include "engine/base/Ref.h"
#include "run/RunSession.h"

class ActionPlayerNode;
class EnergyProgress;
class RepeatSoundPlayer;

class FeverEnergyBar : public eng::Node {
public:
    // The bar of the run's fever energy; without a run, of one of its own.
    // `appear` takes the bar into the run's entry animation.
    static FeverEnergyBar* create(RunSessionPtr session = nullptr, ActionPlayerNode* appear = nullptr);
    bool init() override;
    ~FeverEnergyBar() override;
    void update(float dt) override;

    virtual bool getFever() { return session->state.fever; }
    virtual bool getLighting() { return session->state.lighting; }

    // A lightning of weight k (a hit within the level's window gives 1).
    void createLighting(float k);
    void lostEnergy();
    // Ends a running fever and empties the bar.
    void clearEnergy();

    float getEnergy() const;
    EnergyProgress* getEnergyProgress() const { return progress; }

    static constexpr float kLightingGain = RunRules::kLightingGain;
    static constexpr float kFeverLightingGain = RunRules::kFeverLightingGain;
    static constexpr float kMissLoss = RunRules::kMissLoss;
    static constexpr float kFeverDrainPerSecond = RunRules::kFeverDrainPerSecond;
    static constexpr float kFeverStartHold = RunRules::kFeverStartHold;

private:
    void onRunEvent(const RunEvent& e);
    void feverStart();
    void feverEnd();
    void showEnergy();

    RunSessionPtr session;
    int subscription = 0;
    ActionPlayerNode* appear = nullptr;
    EnergyProgress* progress = nullptr;  // child
    eng::RefPtr<RepeatSoundPlayer> feverSoundPlayer;
};
