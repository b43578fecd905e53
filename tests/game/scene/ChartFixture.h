#pragma once
// The chart board runs on the shared game fixture with the language table read.
#include "support/GameTest.h"

namespace charttest {

using gametest::gameSearchPaths;

class ChartTest : public gametest::GameTest {
protected:
    bool loadsLanguageTable() const override { return true; }
};

}  // namespace charttest
