#pragma once
// Dates, token reading and weighted random choice for the platform services.
#include <memory>
#include <string>
#include <vector>
#include "util/Singleton.h"

class LogicUtil : public Singleton<LogicUtil> {
public:
    static int getMicroSecond();
    // Local date of the game clock as "%04d-%02d-%02d".
    static std::string getCurrentDay();
    static void cutStringToIntVector(const std::string& text, std::vector<int>& list, const std::string& delimiters);
    // Index drawn with probability proportional to its weight; 0 when the
    // list is empty or the weights do not add up to a positive total.
    static int getIndexFromWeights(const std::vector<int>& weights);

private:
    LogicUtil() = default;
    friend class Singleton<LogicUtil>;
};
