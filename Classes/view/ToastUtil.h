#pragma once
// Counts the transient messages the host asked for, per picture name.
// Nothing is drawn.
#include <map>
#include <string>

#include "engine/base/Ref.h"

class ToastUtil : public eng::Ref {
public:
    static ToastUtil* getInstance();
    // Drops the instance; the next getInstance() makes a new one (see resetGameState).
    static void destroyInstance();

    void showTextWithFileName(const std::string& name);
    void textLeave(const std::string& name);
    int getCount(const std::string& name) const;

private:
    ToastUtil() = default;
    static ToastUtil* instance;
    std::map<std::string, int> counts;
};
