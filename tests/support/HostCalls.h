#pragma once
// The desktop host's call log: one JSON object per line in the writable
// folder, as the host wrote them.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/JsonText.h"
#include "platform/DesktopHost.h"
#include "support/LogLines.h"

namespace testsupport {

// Every recorded call, or only those whose "call" is `call`. A line that is
// not one JSON object fails the test.
inline std::vector<Json::Value> hostCalls(const std::string& call = "") {
    std::vector<Json::Value> out;
    std::ifstream in(DesktopHost::callLogPath());
    for (std::string line; std::getline(in, line);) {
        eng::json::ReadResult r = eng::json::parse(line);
        EXPECT_TRUE(r && r.value->isObject()) << line << ": " << r.error;
        if (!r) continue;
        const Json::Value& v = *r.value;
        if (call.empty() || v["call"].asString() == call) out.push_back(v);
    }
    return out;
}

// How many recorded lines hold `text` (a quick look without parsing).
inline int hostCallsContaining(const std::string& text) { return countLogLines(DesktopHost::callLogPath(), text); }

// Forgets the calls recorded so far.
inline void clearHostCalls() { std::remove(DesktopHost::callLogPath().c_str()); }

}  // namespace testsupport
