/*
 * Keeps one count per name; showing a name whose count is already 1 leaves it there.
 */
#include "view/ToastUtil.h"

void ToastUtil::showTextWithFileName(const std::string& name) {
    int& c = counts[name];
    if (c < 1) ++c;
}

void ToastUtil::textLeave(const std::string& name) { --counts[name]; }

int ToastUtil::getCount(const std::string& name) const {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}
