// Removes the generated sound files when the test program ends.
#include "AudioFixture.h"

namespace {

class TempFolderCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        eng::setLogFile("");
        std::error_code ec;
        audiotest::fs::remove_all(audiotest::tempDir(), ec);
    }
};

[[maybe_unused]] ::testing::Environment* const g_cleanup =
    ::testing::AddGlobalTestEnvironment(new TempFolderCleanup);

}  // namespace
