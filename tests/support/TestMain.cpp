// Every test binary's main. A binary run whole (no --gtest_filter) runs the
// tests that need a fresh process each in a child process of its own, after
// the others; ctest runs them alone anyway. The list is kept in one place,
// VEYRANT_OWN_PROCESS_TESTS in CMakeLists.txt, as "binary:pattern" entries.
#include <fnmatch.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef VEYRANT_OWN_PROCESS_TESTS
#define VEYRANT_OWN_PROCESS_TESTS ""
#endif

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The patterns declared for this binary (entries are "binary:pattern[:pattern]").
std::vector<std::string> ownProcessPatterns(const std::string& binary) {
    std::vector<std::string> patterns;
    for (const std::string& entry : split(VEYRANT_OWN_PROCESS_TESTS, ',')) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos || entry.substr(0, colon) != binary) continue;
        for (const std::string& p : split(entry.substr(colon + 1), ':')) patterns.push_back(p);
    }
    return patterns;
}

// Full names of the registered tests that match one of `patterns`, in order.
std::vector<std::string> matchingTests(const std::vector<std::string>& patterns) {
    std::vector<std::string> names;
    const testing::UnitTest* unit = testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const testing::TestSuite* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j) {
            const std::string name = std::string(suite->name()) + "." + suite->GetTestInfo(j)->name();
            for (const std::string& p : patterns) {
                if (fnmatch(p.c_str(), name.c_str(), 0) == 0) {
                    names.push_back(name);
                    break;
                }
            }
        }
    }
    return names;
}

bool runInChild(const char* self, const std::string& test) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return false;
    }
    if (pid == 0) {
        const std::string filter = "--gtest_filter=" + test;
        execl("/proc/self/exe", self, filter.c_str(), static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string binary = argv[0];
    binary = binary.substr(binary.find_last_of('/') + 1);
    const std::vector<std::string> patterns = ownProcessPatterns(binary);
    if (patterns.empty() || GTEST_FLAG_GET(list_tests) || GTEST_FLAG_GET(filter) != "*") return RUN_ALL_TESTS();

    const std::vector<std::string> alone = matchingTests(patterns);
    std::string others = "-";
    for (const std::string& p : patterns) others += (others.size() > 1 ? ":" : "") + p;
    GTEST_FLAG_SET(filter, others);
    int rc = RUN_ALL_TESTS();
    for (const std::string& test : alone) {
        std::printf("[ OWN PROC ] %s\n", test.c_str());
        if (!runInChild(argv[0], test)) {
            std::printf("[  FAILED  ] %s (in its own process)\n", test.c_str());
            rc = 1;
        }
    }
    return rc;
}
