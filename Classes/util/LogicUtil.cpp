/*
 * Small static helpers that read the clock, format the local date, split text into integers and
 * pick a random index by weight, leaning on Util for most of the work.
 */
#include "util/LogicUtil.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/base/Clock.h"
#include "util/Util.h"

int LogicUtil::getMicroSecond() { return Util::getMicroSecond(); }

std::string LogicUtil::getCurrentDay() {
    time_t seconds = static_cast<time_t>(eng::Clock::getInstance()->wallMillis() / 1000);
    struct tm local {};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

void LogicUtil::cutStringToIntVector(const std::string& text, std::vector<int>& list, const std::string& delimiters) {
    Util::cutStringToVector(text, list, delimiters);
}

int LogicUtil::getIndexFromWeights(const std::vector<int>& weights) {
    // Running sums in 64 bits, so large int weights do not overflow the total.
    std::vector<int64_t> sums;
    int64_t total = 0;
    for (int w : weights) {
        total += w;
        sums.push_back(total);
    }
    if (weights.empty() || total <= 0) return 0;
    // Taken as unsigned so the one negative value getRand can give (INT_MIN) still lands in range.
    int64_t r = static_cast<int64_t>(static_cast<uint32_t>(Util::getRand()) % static_cast<uint64_t>(total));
    // Weights 2, 0, 3 give sums 2, 2, 5: r of 0 or 1 picks index 0 and 2 to 4 picks index 2. The
    // strict comparison keeps a zero weight from being drawn.
    for (size_t j = 0; j < sums.size(); ++j)
        if (r < sums[j]) return static_cast<int>(j);
    return static_cast<int>(sums.size()) - 1;
}
