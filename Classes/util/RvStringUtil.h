#pragma once
// Text splitting and replacing shared by the data and UI code.
#include <memory>
#include <string>
#include <vector>
#include "util/Singleton.h"

class RvStringUtil : public Singleton<RvStringUtil> {
public:
    // Pieces between occurrences of `delimiter`; empty pieces are dropped.
    static std::vector<std::string> splitString(const std::string& text, const std::string& delimiter);
    // Every `from` replaced by `to`, left to right; inserted text is not searched again.
    static std::string replaceString(const std::string& text, const std::string& from, const std::string& to);
    // Decimal integers of the tokens separated by any of the delimiter characters.
    static std::vector<int> cutStringToVectorInt(const std::string& text, const std::string& delimiters);

private:
    RvStringUtil() = default;
    friend class Singleton<RvStringUtil>;
};
