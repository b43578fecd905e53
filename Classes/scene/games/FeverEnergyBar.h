#pragma once
// Fever energy of the main mode. Quick successive hits (lightnings) fill
// the bar; a full bar starts a fever that doubles every score and drains
// over ten seconds; a miss costs energy.
#include "engine/core/Node.h"
#include "engine/base/Ref.h"

class EnergyProgress;
class RepeatSoundPlayer;

class FeverEnergyBar : public eng::Node {
public:
    static FeverEnergyBar* create();
    bool init() override;
    void update(float dt) override;

    virtual bool getFever() { return fever; }
    virtual bool getLighting() { return lighting; }

    // A lightning of weight k (a hit within the level's window gives 1).
    void createLighting(float k);
    void lostEnergy();
    // Ends a running fever and empties the bar.
    void clearEnergy();

    void feverStart();
    void feverEnd();
    void stopLighting();

    float getEnergy() const;
    EnergyProgress* getEnergyProgress() const { return progress; }

    static constexpr float kLightingGain = 10.f;
    static constexpr float kFeverLightingGain = 2.5f;
    static constexpr float kMissLoss = 5.f;
    static constexpr float kFeverDrainPerSecond = 10.f;
    static constexpr float kFeverStartHold = 1.2f;

private:
    void setEnergy(float percent);

    EnergyProgress* progress = nullptr;  // child
    bool fever = false;
    bool lighting = false;
    bool feverStartHold = false;
    eng::RefPtr<RepeatSoundPlayer> feverSoundPlayer;
};
