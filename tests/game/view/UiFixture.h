#pragma once
// The widgets run on the shared game fixture.
#include "support/GameTest.h"

namespace uitest {

using gametest::gameSearchPaths;
using gametest::isBright;
using gametest::measure;
using gametest::Region;
using UiTest = gametest::GameTest;
using UiGLTest = gametest::GameGLTest;

}  // namespace uitest
