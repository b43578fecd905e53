#pragma once
// The host services a desktop can offer. Every call is appended to
// "host_calls.jsonl" in the writable folder (rotated like the log, one old
// file kept); adverts are only logged. What a share or the rate button did is
// also said on screen in a short notice.
#include <cstddef>
#include <string>

#include <json/value.h>

#include "platform/Host.h"

class DesktopHost : public Host {
public:
    // Store pages open at storeUrlPrefix + the app's identifier; "" (the
    // default, unless VEYRANT_STORE_URL is set) opens nothing. Only https links.
    // The rate button opens ratingUrl ("" unless VEYRANT_RATING_URL is set:
    // rating is then not available). Only https links.
    explicit DesktopHost(std::string storeUrlPrefix = defaultStoreUrlPrefix(),
                         std::string ratingUrl = defaultRatingUrl());

    bool handlerMsg(int code) override;
    bool evaluate() override;
    bool onHomeReady() override;
    bool event(const std::string& name) override;
    bool share(const std::string& text, const std::string& imagePath, int flag, int target) override;
    bool reportScore(int score) override;
    bool reportScore(const std::string& boardId, int value) override;
    bool showappInStore(const std::string& app) override;

    static std::string callLogPath();
    static std::string leaderboardPath();
    static std::string sharesFolder();
    // Best scores first (for Zen's reaction times the lowest), at most this many per board.
    static constexpr int kBoardSize = 20;
    // A damaged board file is moved aside to "leaderboard.json.damaged-<date>-<time>[-n]";
    // the newest this many such copies are kept.
    static constexpr size_t kDamagedBoardsKept = 5;
    static Json::Value readLeaderboard();

private:
    static std::string defaultStoreUrlPrefix();
    static std::string defaultRatingUrl();
    void record(Json::Value entry);
    bool addScore(const std::string& board, int value);
    std::string storeUrlPrefix;
    std::string ratingUrl;
};
