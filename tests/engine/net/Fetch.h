#pragma once
// One request through the real client, answered on the main thread: the
// frame loop is driven until the response arrives (bounded, ~10 s).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

namespace nettest {

inline bool runFrameLoopUntil(const bool& flag) {
    for (int i = 0; i < 2000 && !flag; ++i) {
        eng::Director::getInstance()->mainLoop(1.f / 60.f);
        if (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return flag;
}

inline eng::HttpResponse fetch(eng::HttpRequest req) {
    bool done = false;
    eng::HttpResponse got;
    eng::HttpClient::getInstance()->send(std::move(req), [&](const eng::HttpResponse& r) {
        got = r;
        done = true;
    });
    EXPECT_TRUE(runFrameLoopUntil(done));
    return got;
}

}  // namespace nettest
