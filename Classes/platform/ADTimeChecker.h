#pragma once
// Keeps full-page adverts at least the configured interval apart.
#include "engine/base/Ref.h"

class ADTimeChecker : public eng::Ref {
public:
    static ADTimeChecker* getInstance();
    static void destroyInstance();

    bool isTimeForAD() const;
    void recordTime();
    int getLastAdTime() const { return lastAdTime; }

private:
    ADTimeChecker();
    static ADTimeChecker* instance;
    int lastAdTime;
};
