#pragma once
// The desktop host's call log: one JSON object per line in the writable
// folder, as the host wrote them.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DesktopHost.h"

namespace testsupport {

// Every recorded call, or only those whose "call" is `call`. A line that is
// not one JSON object fails the test.
inline std::vector<Json::Value> hostCalls(const std::string& call = "") {
    std::vector<Json::Value> out;
    std::ifstream in(DesktopHost::callLogPath());
    Json::CharReaderBuilder b;
    for (std::string line; std::getline(in, line);) {
        Json::Value v;
        std::string errors;
        std::istringstream s(line);
        EXPECT_TRUE(Json::parseFromStream(b, s, &v, &errors) && v.isObject()) << line;
        if (call.empty() || v["call"].asString() == call) out.push_back(v);
    }
    return out;
}

// Forgets the calls recorded so far.
inline void clearHostCalls() { std::remove(DesktopHost::callLogPath().c_str()); }

}  // namespace testsupport
