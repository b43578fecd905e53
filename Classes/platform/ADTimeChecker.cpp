/*
 * Allows an advert once AdIntervalMs has passed since the last recorded time, counting from
 * construction until recordTime is first called.
 */
#include "platform/ADTimeChecker.h"

#include <cstdint>

#include "data/GameDataHelper.h"
#include "util/LogicUtil.h"

ADTimeChecker::ADTimeChecker() : lastAdTime(LogicUtil::getMicroSecond()) {}

bool ADTimeChecker::isTimeForAD() const {
    // Widened before subtracting, so the difference cannot overflow an int.
    const int64_t elapsed = static_cast<int64_t>(LogicUtil::getMicroSecond()) - static_cast<int64_t>(lastAdTime);
    return elapsed >= static_cast<int64_t>(GameDataHelper::getInstance()->getValue(AdIntervalMs));
}

void ADTimeChecker::recordTime() { lastAdTime = LogicUtil::getMicroSecond(); }
