#pragma once
// The play map runs on the shared game fixture.
#include "support/GameTest.h"

namespace maptest {

class MapTest : public gametest::GameTest {
protected:
    long seed() const override { return 11; }
};

}  // namespace maptest
