#pragma once
// Keeps full-page adverts at least the configured interval apart.
#include "engine/base/Ref.h"
#include "util/Singleton.h"

class ADTimeChecker : public eng::Ref, public Singleton<ADTimeChecker> {
public:

    bool isTimeForAD() const;
    void recordTime();
    int getLastAdTime() const { return lastAdTime; }

private:
    ADTimeChecker();
    friend class Singleton<ADTimeChecker>;
    int lastAdTime;
};
