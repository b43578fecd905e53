/*
 * Answers the game's platform requests on a desktop: links go to the browser, shared pictures are
 * copied to a folder, and scores go into a JSON file. Each request builds a JSON entry and passes
 * it to record(). Where the outcome belongs in the entry, as with links and shares, the work is
 * done first; quitting and score keeping come after the entry is written. Both reportScore forms
 * end in addScore, which reads the whole board file, changes one board and replaces the file
 * through a temporary one.
 */
#include "platform/DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/json/JsonText.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/FileUtils.h"
#include "data/EnemyModeDataManager.h"
#include "data/LanguageService.h"
#include "util/LogicUtil.h"
#include "util/RvStringUtil.h"
#include "view/Notice.h"

namespace fs = std::filesystem;

namespace {

// The call log holds one JSON value per line, so an entry must not be spread over several lines.
std::string oneLine(const Json::Value& v) { return eng::json::writeCompact(v); }

// The stored boards, or why they cannot be read (empty when there is no file yet).
Json::Value loadBoards(std::string& problem) {
    // Cleared first, because callers take a non-empty text as failure and a reused string could
    // carry an old one.
    problem.clear();
    std::error_code ec;
    // The error_code form does not throw. A missing file gives an empty object and no problem, so
    // the first score simply starts a new board file.
    if (!fs::exists(DesktopHost::leaderboardPath(), ec)) return Json::Value(Json::objectValue);
    eng::json::ReadResult r = eng::json::parseFile(DesktopHost::leaderboardPath());
    if (!r) problem = r.error;
    else if (!r.value->isObject()) problem = "not a JSON object";
    else return *r.value;
    // Reached only with problem set. The caller still gets an object, which it can index by board
    // name without a further check.
    return Json::Value(Json::objectValue);
}

// moveDamagedBoardAside both builds names with this and finds earlier copies by it, so changing it
// leaves copies with the old suffix uncounted and never removed.
const char* const kDamagedSuffix = ".damaged-";

// "20270102-104726", local time. The real time, as the log lines have it: a
// headless run's clock runs ahead of it, and the names must sort by age
// across runs.
std::string stampNow() {
    const time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // Fifteen characters and the terminator, so the buffer has room to spare. damagedOrder relies
    // on this fixed width.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The stamp and the count after it ("-2" for the second copy in a second),
// so copies sort oldest first.
std::pair<std::string, long> damagedOrder(const std::string& name, size_t prefixLength) {
    // For "20270102-104726-2" the search starts at index 9, past the dash inside the stamp at
    // index 8, and finds the one at 15: the result is {"20270102-104726", 2}. Without a count it
    // is {stamp, 0}. The count is compared as a number, so copy 10 sorts after copy 9, which plain
    // text order would get wrong.
    const std::string rest = name.substr(prefixLength);
    const size_t dash = rest.find('-', 9);
    if (dash == std::string::npos) return {rest, 0};
    return {rest.substr(0, dash), std::strtol(rest.c_str() + dash + 1, nullptr, 10)};
}

// Kept aside rather than overwritten: the scores may still be recovered by
// hand. Each damaged board gets its own stamped name, counted on within a
// second, and only the newest few are kept. Returns the name ("" when the
// file could not be moved).
std::string moveDamagedBoardAside() {
    const std::string board = DesktopHost::leaderboardPath();
    const fs::path folder = fs::path(board).parent_path();
    const std::string prefix = fs::path(board).filename().string() + kDamagedSuffix;
    std::error_code ec;
    std::vector<std::string> copies;
    // Errors go into ec instead of being thrown; a folder that cannot be listed just ends the loop
    // with the names found so far.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) copies.push_back(name);
    }
    const std::string stamp = stampNow();
    long count = 0;
    for (const std::string& name : copies) {
        const auto order = damagedOrder(name, prefix.size());
        // A copy without a count stands for the first of its second, so it counts as 1. With only
        // that one present the next name ends in "-2", and with "-2" there as well it ends in
        // "-3".
        if (order.first == stamp) count = std::max(count, std::max(order.second, 1L));
    }
    const std::string name = prefix + stamp + (count > 0 ? "-" + std::to_string(count + 1) : "");
    const std::string aside = (folder / name).string();
    // The target is in the same folder, so this is a plain change of name and the damaged content
    // is not rewritten.
    fs::rename(board, aside, ec);
    if (ec) {
        eng::log("desktop host: cannot move %s aside: %s", board.c_str(), ec.message().c_str());
        return "";
    }
    // The new copy is added to the list so that it counts towards the number kept.
    copies.push_back(name);
    std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
        return damagedOrder(a, prefix.size()) < damagedOrder(b, prefix.size());
    });
    // Removes from the oldest end. With 7 copies and 5 kept, i is 0 and 1, and at 2 the test 7 < 7
    // stops it. The sum on the left avoids size() - 5, which would wrap to a huge unsigned number
    // when there are fewer copies.
    for (size_t i = 0; i + DesktopHost::kDamagedBoardsKept < copies.size(); ++i) fs::remove_all(folder / copies[i], ec);
    return aside;
}

// These words only label the log entry; handlerMsg acts on the code itself. The upper bounds are
// exclusive, so 99 is a leaderboard and 100 a banner, and codes in the gaps, such as 6 or 9, are
// "unknown".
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
    // Read as unsigned char: isalnum must not get a negative value, and a sign-extended byte would
    // print more than two hex digits and not fit buf. "a b" becomes "a%20b", and each byte of a
    // UTF-8 character is encoded by itself.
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

DesktopHost::DesktopHost(std::string prefix, std::string rating)
    : storeUrlPrefix(std::move(prefix)), ratingUrl(std::move(rating)) {
    if (!storeUrlPrefix.empty() && storeUrlPrefix.compare(0, 8, "https://") != 0) {
        eng::log("*desktop host: store link ignored, it is not https");
        storeUrlPrefix.clear();
    }
    if (!ratingUrl.empty() && ratingUrl.compare(0, 8, "https://") != 0) {
        eng::log("*desktop host: rating link ignored, it is not https");
        ratingUrl.clear();
    }
}

std::string DesktopHost::defaultStoreUrlPrefix() {
    const char* v = std::getenv("VEYRANT_STORE_URL");
    // getenv returns null for an unset variable, and a std::string must not be built from a null
    // pointer.
    return v ? v : "";
}

std::string DesktopHost::defaultRatingUrl() {
    const char* v = std::getenv("VEYRANT_RATING_URL");
    return v ? v : "";
}

// The file name is joined on without a separator, so the writable path must already end in one.
// The same holds for the two paths below.
std::string DesktopHost::callLogPath() { return eng::FileUtils::getInstance()->getWritablePath() + "host_calls.jsonl"; }
std::string DesktopHost::leaderboardPath() {
    return eng::FileUtils::getInstance()->getWritablePath() + "leaderboard.json";
}
std::string DesktopHost::sharesFolder() { return eng::FileUtils::getInstance()->getWritablePath() + "shares/"; }

// Taken by value, so the time is added to a copy and the caller's entry stays as it was.
void DesktopHost::record(Json::Value entry) {
    // Epoch milliseconds in full: the game's own millisecond count wraps at 32 bits.
    entry["time"] = static_cast<Json::Int64>(eng::Clock::getInstance()->wallMillis());
    // Rotation comes before the open; done afterwards, it would move the file away under the open
    // stream.
    eng::rotateLogFile(callLogPath());
    std::ofstream out(callLogPath(), std::ios::app | std::ios::binary);
    out << oneLine(entry) << '\n';
    if (!out) eng::log("*desktop host: cannot append to %s", callLogPath().c_str());
}

bool DesktopHost::handlerMsg(int code) {
    Json::Value e;
    e["call"] = "handlerMsg";
    e["code"] = code;
    e["meaning"] = meaningOf(code);
    // Recorded before the code is acted on, so a quit request is in the log before the director is
    // told to end.
    record(e);
    if (code == 3) eng::Director::getInstance()->end();
    // Unknown codes also return true: the request was received and logged, even if nothing came of
    // it.
    return true;
}

bool DesktopHost::evaluate() {
    Json::Value e;
    e["call"] = "evaluate";
    bool opened = false;
    if (!ratingUrl.empty()) {
        e["url"] = ratingUrl;
        // Opened before the entry is recorded, so that "opened" holds the real result. Without a
        // rating link the entry has no "url", the notice says rating is unavailable and the call
        // returns false.
        opened = eng::DesktopServices::openURL(ratingUrl);
    }
    e["opened"] = opened;
    record(e);
    Notice::show(LanguageService::getInstance()->getText(opened ? "已在浏览器中打开评分页面" : "此版本暂不支持评分"));
    return opened;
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
    // False for an empty path, a missing file and a folder alike; copy then stays empty, which
    // marks the failure further down.
    if (fs::is_regular_file(imagePath, ec)) {
        fs::create_directories(sharesFolder(), ec);
        // The clock count in front gives pictures shared under the same file name different
        // copies. As unsigned, a count that has wrapped below zero prints without a minus sign.
        copy = sharesFolder() + std::to_string(static_cast<unsigned>(LogicUtil::getMicroSecond())) + "_" +
               fs::path(imagePath).filename().string();
        if (!fs::copy_file(imagePath, copy, fs::copy_options::overwrite_existing, ec)) {
            eng::log("*desktop host: cannot save the shared picture as %s (%s)", copy.c_str(), ec.message().c_str());
            // Emptied only after the message has used it. From here on an empty path means that no
            // picture was saved.
            copy.clear();
        }
    } else {
        eng::log("*desktop host: the picture to share, '%s', is not there", imagePath.c_str());
    }
    e["copiedTo"] = copy;
    // The text is offered to the clipboard even when the picture could not be saved, but the
    // return value depends on the picture alone.
    const bool clipboard = eng::DesktopServices::setClipboardText(text);
    e["clipboard"] = clipboard;
    record(e);
    LanguageService* lang = LanguageService::getInstance();
    if (copy.empty()) {
        Notice::show(lang->getText("图片未能保存"));
    } else {
        // The path is put in by hand: a translation is no format string.
        const char* key = clipboard && !text.empty() ? "图片已保存为 %s，文字已复制到剪贴板" : "图片已保存为 %s";
        Notice::show(RvStringUtil::replaceString(lang->getText(key), "%s", copy));
    }
    return !copy.empty();
}

Json::Value DesktopHost::readLeaderboard() {
    std::string problem;
    Json::Value root = loadBoards(problem);
    // Reading only logs a damaged file and returns an empty object; the file stays in place until
    // the next addScore moves it aside.
    if (!problem.empty()) eng::log("*desktop host: leaderboard file unreadable (%s)", problem.c_str());
    return root;
}

bool DesktopHost::addScore(const std::string& board, int value) {
    std::string problem;
    Json::Value root = loadBoards(problem);
    if (!problem.empty()) {
        // Must happen before the new file is renamed into place below, since that rename takes
        // over the name the damaged file still has.
        const std::string aside = moveDamagedBoardAside();
        // Not a debug line: the player loses the scores shown unless they look here.
        eng::log("desktop host: leaderboard file unreadable (%s), moved to %s; starting a new one", problem.c_str(),
                 aside.empty() ? "nowhere" : aside.c_str());
    }
    std::vector<int> scores;
    // A board not seen before is a null value here, so the loop runs zero times. Entries that are
    // not ints are dropped from the stored list.
    for (const Json::Value& v : root[board])
        if (v.isInt()) scores.push_back(v.asInt());
    scores.push_back(value);
    // Zen reports reaction times in milliseconds: there the fastest are the best.
    const bool lowestFirst = board == EnemyModeDataManager::getInstance()->getEnemyModeData(ZenMode).leaderboardId;
    // Best first in both directions: 900 before 700 on a normal board, 310 before 450 on Zen's.
    // Equal scores are all kept.
    std::sort(scores.begin(), scores.end(), [lowestFirst](int a, int b) { return lowestFirst ? a < b : a > b; });
    // With 20 stored scores the new one makes 21, and the last, the worst, is cut. That may be the
    // new score itself, and the call still reports success.
    if (scores.size() > static_cast<size_t>(kBoardSize)) scores.resize(kBoardSize);
    Json::Value list(Json::arrayValue);
    for (int s : scores) list.append(s);
    root[board] = list;
    // Beside the real file, so the rename stays within one file system and swaps the whole board
    // in at once.
    const std::string tmp = leaderboardPath() + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << oneLine(root);
        // The bytes leave the buffer only here; a full disk shows up on close,
        // and a short copy must never replace the good board.
        out.close();
        if (!out) {
            // The partial temporary file is removed; the board file has not been touched up to
            // this point.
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
    // Scores reported without a board identifier share the board named "main".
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
        // Encoded so that the identifier stays one piece of the link: a "/" becomes %2F and a "?"
        // becomes %3F, and neither can change the path or begin a query.
        e["url"] = storeUrlPrefix + percentEncode(app);
        opened = eng::DesktopServices::openURL(e["url"].asString());
    }
    e["opened"] = opened;
    record(e);
    return opened;
}
