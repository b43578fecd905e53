#pragma once
// The sensitivity finder's search, as plain code: short blocks of play at
// sensitivities chosen by golden-section search over log(sensitivity), each
// block scored from its kills, accuracy and reaction time, the interval
// narrowed after every block, and a proposed value at the end.
#include <vector>

namespace run {

// What one block of play counted.
struct BlockFigures {
    int kills = 0;
    int shots = 0;
    int hits = 0;
    // Mean seconds from a target's birth to its blast over the block's kills; 0 without kills.
    float averageReaction = 0;
    float seconds = 0;
};

// A block's score, higher is better:
//   kills per minute x accuracy x kReferenceReaction / (kReferenceReaction + average reaction)
// Accuracy is hits / shots. Fast kills that miss a lot, or sure kills that
// come slowly, both score less than fast, sure kills. 0 for a block without
// kills, shots or time.
float blockScore(const BlockFigures& figures);
constexpr float kReferenceReaction = 0.5f;

struct SearchBlock {
    float sensitivity = 0;
    float score = 0;
    BlockFigures figures;
};

class SensitivitySearch {
public:
    // The run's sensitivity bounds.
    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 10.f;
    // The first interval reaches this factor below and above the current
    // sensitivity, moved inside the bounds when it crosses one.
    static constexpr float kReach = 4.f;
    static constexpr int kDefaultBlocks = 9;
    // Scores that differ by less than this part of the best tell the
    // sensitivities apart no better than chance: the current one stays.
    static constexpr float kFlatSpread = 0.05f;

    // `current` outside the bounds is brought inside them (not a number: 1).
    explicit SensitivitySearch(float current, int blocks = kDefaultBlocks);

    bool done() const { return static_cast<int>(played.size()) >= blockCount; }
    int blocksPlanned() const { return blockCount; }
    // The sensitivity of the block to play next (the last one played once done).
    float next() const;
    // The block at next() was played and scored; the interval narrows.
    void record(float score, const BlockFigures& figures = BlockFigures());
    // Convenience: scores the figures with blockScore.
    void recordFigures(const BlockFigures& figures) { record(blockScore(figures), figures); }

    // The centre of the interval left (geometric mean of its ends), or the
    // current sensitivity when the scores are flat; meaningful once done,
    // before that the best guess so far.
    float proposed() const;
    float current() const { return startValue; }
    // The interval still searched, as sensitivities.
    float low() const;
    float high() const;
    const std::vector<SearchBlock>& blocks() const { return played; }

private:
    void narrow();
    bool flat() const;

    int blockCount;
    float startValue;
    // Log-sensitivity interval [a, b] and its two inner points c < d.
    double a = 0, b = 0, c = 0, d = 0;
    double fc = 0, fd = 0;
    bool haveC = false, haveD = false;
    std::vector<SearchBlock> played;
};

}  // namespace run
