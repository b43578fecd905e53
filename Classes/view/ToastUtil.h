#pragma once
// Counts the transient messages the host asked for, per picture name.
// Nothing is drawn.
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "util/Singleton.h"

class ToastUtil : public eng::Ref, public Singleton<ToastUtil> {
public:

    void showTextWithFileName(const std::string& name);
    void textLeave(const std::string& name);
    int getCount(const std::string& name) const;

private:
    ToastUtil() = default;
    friend class Singleton<ToastUtil>;
    std::map<std::string, int> counts;
};
