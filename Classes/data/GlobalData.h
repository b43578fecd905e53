#pragma once
// What is being played (mode, rank, training or main), the night style, the
// recent main-mode histories and the sizes measured from the target pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EnemyModeData.h"
#include "engine/base/Types.h"
#include "data/EnemyModeType.h"
#include "util/Singleton.h"

struct RunConfig;

class GlobalData : public Singleton<GlobalData> {
public:
    virtual ~GlobalData() = default;

    virtual bool getTrainingMode() const { return trainingMode; }
    virtual void setTrainingMode(bool v) { trainingMode = v; }
    virtual EnemyModeType getEnemyModeType() const { return enemyModeType; }
    virtual void setEnemyModeType(EnemyModeType v) { enemyModeType = v; }
    virtual int getEnemyModeRank() const { return enemyModeRank; }
    virtual void setEnemyModeRank(int v) { enemyModeRank = v; }
    virtual bool getNight() const { return night; }
    virtual void setNight(bool v) { night = v; }
    virtual std::vector<float> getReactionTimes() const { return reactionTimes; }
    virtual void setReactionTimes(const std::vector<float>& v) { reactionTimes = v; }
    virtual std::vector<float> getScores() const { return scores; }
    virtual void setScores(const std::vector<float>& v) { scores = v; }

    bool isTestingSensivity() const;
    // The style's text colour: white by night, black by day.
    eng::Color4B getTextColor() const;
    void pushScore(float score);
    void pushReactionTime(float seconds);

    EnemyModeData& getCurrentEnemyModeData();
    int getCurrentEnemyKindId();
    float getCurrentEnemyRadius();
    float getCurrentEnemyDistanceRate();
    float getFeverLightDuration();
    // The rules' view of the mode being played (mode, rank, lives, countdown).
    RunConfig makeRunConfig();
    std::string getRemarkCardImage(int score) const;

    // Called when a run is set up.
    void clearDataForNewGame();

    // Where analytics events go (the platform bridge installs itself here).
    // Without one the event is only logged.
    using EventReporter = std::function<void(const std::string&)>;
    static void setEventReporter(EventReporter reporter);

    // Width used for a target picture that cannot be read.
    static constexpr float kFallbackEnemyWidth = 200.f;

private:
    GlobalData();
    friend class Singleton<GlobalData>;

    static std::vector<float> loadHistory(const char* key);
    static void pushHistory(std::vector<float>& list, float value, const char* key);
    static float measureEnemyWidth(int kind);
    // Position of the current kind in the per-kind lists.
    size_t currentKindIndex();

    bool trainingMode = false;
    EnemyModeType enemyModeType = JiChu;
    int enemyModeRank = 1;
    bool night = true;
    std::vector<float> reactionTimes;
    std::vector<float> scores;
    std::vector<float> enemyDistanceRates;
    std::vector<float> enemyRadiuss;
};
