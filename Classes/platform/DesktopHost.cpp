#include "platform/DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/json/JsonText.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/FileUtils.h"
#include "util/LogicUtil.h"

namespace fs = std::filesystem;

namespace {

std::string oneLine(const Json::Value& v) { return eng::json::writeCompact(v); }

// The stored boards, or why they cannot be read (empty when there is no file yet).
Json::Value loadBoards(std::string& problem) {
    problem.clear();
    std::error_code ec;
    if (!fs::exists(DesktopHost::leaderboardPath(), ec)) return Json::Value(Json::objectValue);
    eng::json::ReadResult r = eng::json::parseFile(DesktopHost::leaderboardPath());
    if (!r) problem = r.error;
    else if (!r.value->isObject()) problem = "not a JSON object";
    else return *r.value;
    return Json::Value(Json::objectValue);
}

const char* meaningOf(int code) {
    if (code == 2) return "ask for a rating";
    if (code == 3) return "quit";
    if (code == 4) return "remove banner";
    if (code == 5) return "open photo album";
    if (code == 8) return "rewarded video (not shown)";
    if (code >= 10 && code < 100) return "show leaderboard";
    if (code >= 100 && code < 200) return "banner (not shown)";
    if (code >= 200 && code < 300) return "full-page advert (not shown)";
    return "unknown";
}

std::string percentEncode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

DesktopHost::DesktopHost(std::string prefix) : storeUrlPrefix(std::move(prefix)) {
    if (!storeUrlPrefix.empty() && storeUrlPrefix.compare(0, 8, "https://") != 0) {
        eng::log("*desktop host: store link ignored, it is not https");
        storeUrlPrefix.clear();
    }
}

std::string DesktopHost::defaultStoreUrlPrefix() {
    const char* v = std::getenv("VEYRANT_STORE_URL");
    return v ? v : "";
}

std::string DesktopHost::callLogPath() { return eng::FileUtils::getInstance()->getWritablePath() + "host_calls.jsonl"; }
std::string DesktopHost::leaderboardPath() {
    return eng::FileUtils::getInstance()->getWritablePath() + "leaderboard.json";
}
std::string DesktopHost::sharesFolder() { return eng::FileUtils::getInstance()->getWritablePath() + "shares/"; }

void DesktopHost::record(Json::Value entry) {
    entry["time"] = static_cast<Json::Int64>(LogicUtil::getMicroSecond());
    std::ofstream out(callLogPath(), std::ios::app | std::ios::binary);
    out << oneLine(entry) << '\n';
    if (!out) eng::log("*desktop host: cannot append to %s", callLogPath().c_str());
}

bool DesktopHost::handlerMsg(int code) {
    Json::Value e;
    e["call"] = "handlerMsg";
    e["code"] = code;
    e["meaning"] = meaningOf(code);
    record(e);
    if (code == 3) eng::Director::getInstance()->end();
    return true;
}

bool DesktopHost::evaluate() {
    Json::Value e;
    e["call"] = "evaluate";
    record(e);
    return true;
}

bool DesktopHost::onHomeReady() {
    Json::Value e;
    e["call"] = "onHomeReady";
    record(e);
    return true;
}

bool DesktopHost::event(const std::string& name) {
    Json::Value e;
    e["call"] = "event";
    e["name"] = name;
    record(e);
    return true;
}

bool DesktopHost::share(const std::string& text, const std::string& imagePath, int flag, int target) {
    Json::Value e;
    e["call"] = "share";
    e["text"] = text;
    e["image"] = imagePath;
    e["flag"] = flag;
    e["target"] = target;
    std::error_code ec;
    std::string copy;
    if (fs::is_regular_file(imagePath, ec)) {
        fs::create_directories(sharesFolder(), ec);
        copy = sharesFolder() + std::to_string(static_cast<unsigned>(LogicUtil::getMicroSecond())) + "_" +
               fs::path(imagePath).filename().string();
        if (!fs::copy_file(imagePath, copy, fs::copy_options::overwrite_existing, ec)) copy.clear();
    }
    e["copiedTo"] = copy;
    e["clipboard"] = eng::DesktopServices::setClipboardText(text);
    record(e);
    return !copy.empty();
}

Json::Value DesktopHost::readLeaderboard() {
    std::string problem;
    Json::Value root = loadBoards(problem);
    if (!problem.empty()) eng::log("*desktop host: leaderboard file unreadable (%s)", problem.c_str());
    return root;
}

bool DesktopHost::addScore(const std::string& board, int value) {
    std::string problem;
    Json::Value root = loadBoards(problem);
    if (!problem.empty()) {
        // Kept aside rather than overwritten: the scores may still be recovered by hand.
        std::error_code ec;
        fs::rename(leaderboardPath(), leaderboardPath() + ".damaged", ec);
        eng::log("*desktop host: leaderboard file unreadable (%s), moved aside; starting a new one", problem.c_str());
    }
    std::vector<int> scores;
    for (const Json::Value& v : root[board])
        if (v.isInt()) scores.push_back(v.asInt());
    scores.push_back(value);
    std::sort(scores.begin(), scores.end(), [](int a, int b) { return a > b; });
    if (scores.size() > static_cast<size_t>(kBoardSize)) scores.resize(kBoardSize);
    Json::Value list(Json::arrayValue);
    for (int s : scores) list.append(s);
    root[board] = list;
    const std::string tmp = leaderboardPath() + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << oneLine(root);
        // The bytes leave the buffer only here; a full disk shows up on close,
        // and a short copy must never replace the good board.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            eng::log("*desktop host: cannot write the leaderboard file; the old one stays");
            return false;
        }
    }
    fs::rename(tmp, leaderboardPath(), ec);
    return !ec;
}

bool DesktopHost::reportScore(int score) {
    Json::Value e;
    e["call"] = "reportScore";
    e["score"] = score;
    record(e);
    return addScore("main", score);
}

bool DesktopHost::reportScore(const std::string& boardId, int value) {
    Json::Value e;
    e["call"] = "reportScore";
    e["board"] = boardId;
    e["score"] = value;
    record(e);
    return addScore(boardId, value);
}

bool DesktopHost::showappInStore(const std::string& app) {
    Json::Value e;
    e["call"] = "showappInStore";
    e["app"] = app;
    bool opened = false;
    if (!storeUrlPrefix.empty()) {
        e["url"] = storeUrlPrefix + percentEncode(app);
        opened = eng::DesktopServices::openURL(e["url"].asString());
    }
    e["opened"] = opened;
    record(e);
    return opened;
}
