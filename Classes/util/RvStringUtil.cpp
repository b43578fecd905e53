/*
 * Splits text on a whole delimiter string, replaces substrings, and leaves integer lists to
 * Util::cutStringToVector.
 */
#include "util/RvStringUtil.h"

#include "util/Util.h"

std::vector<std::string> RvStringUtil::splitString(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // An empty delimiter matches without advancing start, so the loop below would never end.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t hit = text.find(delimiter, start);
        size_t end = hit == std::string::npos ? text.size() : hit;
        // Adjacent delimiters give end == start: "a,,b" yields only "a" and "b".
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (hit == std::string::npos) break;
        start = hit + delimiter.size();
    }
    return pieces;
}

std::string RvStringUtil::replaceString(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the replacing loop could not finish.
    if (from.empty()) return text;
    std::string out = text;
    for (size_t pos = out.find(from); pos != std::string::npos; pos = out.find(from, pos + to.size()))
        out.replace(pos, from.size(), to);
    return out;
}

std::vector<int> RvStringUtil::cutStringToVectorInt(const std::string& text, const std::string& delimiters) {
    std::vector<int> values;
    Util::cutStringToVector(text, values, delimiters);
    return values;
}
