#pragma once
// "Wait..." in the middle of the running scene; one at a time.
#include "engine/core/Node.h"

class LoadingActivity : public eng::Node {
public:
    static void show();
    static void hide();
    static LoadingActivity* getShown() { return s_instance; }

    ~LoadingActivity() override;

protected:
    bool init() override;
    static LoadingActivity* s_instance;
};
