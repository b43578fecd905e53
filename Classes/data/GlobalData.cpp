/*
 * Holds the state that runs share: the style, the current mode and rank, the target sizes, and the
 * recent scores and reaction times. The constructor fills it from the stored settings and the six
 * target pictures, so the search paths must be set before the first use. Queries combine the
 * current mode and rank with the EnemyModeDataManager table, and makeRunConfig gathers the
 * settings of one run from both. New history values go to memory and to the store together.
 */
#include "data/GlobalData.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "engine/base/Log.h"
#include "data/EnemyModeDataManager.h"
#include "data/UserData.h"
#include "engine/render/Image.h"
#include "run/RunRules.h"
#include "util/RvStringUtil.h"

namespace {

const char* const kScoresKey = "KEY_SCORES";
const char* const kReactionTimesKey = "KEY_REACTIONTIMES";
constexpr size_t kHistoryLength = 15;

// The leading decimal number of `text` ("2.5x" gives 2.5), read straight to
// float and independent of the locale; hex, "inf", "nan" and out-of-range
// values give 0 like text without a number.
float leadingDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Steps past either sign and remembers only a minus, which is applied to the finished value.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    auto digitAt = [&](size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    const size_t start = i;
    size_t digits = 0;
    for (; digitAt(i); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; digitAt(i); ++i) ++digits;
    // "5." and ".5" pass with one digit, while "." or "-" alone has none and gives 0.
    if (digits == 0) return 0.f;
    size_t end = i;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        // An exponent counts only with a digit in it: "1e-2" is read whole as 0.01, but "1e+" ends
        // before the e and gives 1.
        size_t k = end + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (digitAt(k)) {
            while (digitAt(k)) ++k;
            end = k;
        }
    }
    float value = 0.f;
    const char* first = text.data() + start;
    // The classic locale: a player's locale never changes how a stored number reads.
    // (Not from_chars: the browser build's C++ library has no float version.)
    std::istringstream in(std::string(first, text.data() + end));
    in.imbue(std::locale::classic());
    in >> value;
    // fail() has to be asked first, because peek() on a stream already at its end sets the fail
    // bit itself. A number too large for a float, such as "1e99", fails and gives 0.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return 0.f;
    return negative ? -value : value;
}

// Made on first use and kept outside any GlobalData instance, so a reporter can be set before the
// singleton exists and outlasts it.
GlobalData::EventReporter& eventReporter() {
    static GlobalData::EventReporter reporter;
    return reporter;
}

void reportEvent(const std::string& name) {
    if (eventReporter())
        eventReporter()(name);
    else
        eng::log("@event:%s", name.c_str());
}

}  // namespace

// Passing nullptr removes the reporter, and events go to the log again.
void GlobalData::setEventReporter(EventReporter reporter) { eventReporter() = std::move(reporter); }

GlobalData::GlobalData() {
    night = UserData::getInstance()->getValue(Night) != 0;
    reactionTimes = loadHistory(kReactionTimesKey);
    scores = loadHistory(kScoresKey);

    float widths[6];
    for (int kind = 1; kind <= 6; ++kind) widths[kind - 1] = measureEnemyWidth(kind);
    // All widths are measured before this loop, since each rate divides by the first. With kind 1
    // at 200 pixels and kind 4 at 50, the rate of kind 4 is sqrt(50 / 200) = 0.5 and its radius is
    // 25.
    for (int kind = 1; kind <= 6; ++kind) enemyDistanceRates.push_back(std::sqrt(widths[kind - 1] / widths[0]));
    for (int kind = 1; kind <= 6; ++kind) enemyRadiuss.push_back(widths[kind - 1] / 2);
}

float GlobalData::measureEnemyWidth(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "enemy_%d.png", kind);
    // Decoded only to be measured, like a sprite made from it and never shown.
    eng::RefPtr<eng::Image> picture(eng::Image::createWithFile(name));
    // A missing picture does not stop the construction; the fallback width keeps both lists at six
    // entries.
    if (!picture || picture->isEmpty()) {
        eng::log("@GlobalData: cannot read %s, using width %.0f", name, kFallbackEnemyWidth);
        return kFallbackEnemyWidth;
    }
    // The engine's sprites take their content size from the picture's pixels,
    // whatever the content scale factor, so the targets measure the same width.
    return static_cast<float>(picture->getWidth());
}

std::vector<float> GlobalData::loadHistory(const char* key) {
    const std::vector<std::string> pieces =
        RvStringUtil::splitString(UserData::getInstance()->getStringValue(key), ",");
    // Only the newest values are kept: a longer stored list would otherwise
    // lose one value per push and be rewritten whole every time.
    size_t first = 0;
    if (pieces.size() > kHistoryLength) {
        // With 20 stored values first is 5, so the last 15 are read. The stored text stays as it
        // is until the next push.
        first = pieces.size() - kHistoryLength;
        eng::log("@GlobalData: %s holds %zu values, keeping the newest %zu", key, pieces.size(), kHistoryLength);
    }
    std::vector<float> list;
    // A piece without a number becomes 0 instead of being skipped.
    for (size_t i = first; i < pieces.size(); ++i) list.push_back(leadingDecimal(pieces[i]));
    return list;
}

void GlobalData::pushHistory(std::vector<float>& list, float value, const char* key) {
    list.push_back(value);
    // One removal is enough, as loadHistory gives at most 15 values and each push adds one. The
    // oldest is at the front.
    if (list.size() > kHistoryLength) list.erase(list.begin());
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        char piece[64];
        // Two decimals are stored, so 0.456 comes back as 0.46 on the next launch, while the list
        // in memory keeps the full value.
        std::snprintf(piece, sizeof piece, "%.2f", list[i]);
        if (i) text += ",";
        text += piece;
    }
    UserData::getInstance()->setStringValue(key, text);
}

void GlobalData::pushScore(float score) { pushHistory(scores, score, kScoresKey); }
void GlobalData::pushReactionTime(float seconds) { pushHistory(reactionTimes, seconds, kReactionTimesKey); }

bool GlobalData::isTestingSensivity() const { return trainingMode && enemyModeType == Sensivity; }

EnemyModeData& GlobalData::getCurrentEnemyModeData() {
    return EnemyModeDataManager::getInstance()->getEnemyModeData(enemyModeType);
}

int GlobalData::getCurrentEnemyKindId() {
    const std::vector<int>& kinds = getCurrentEnemyModeData().enemyKinds;
    // Ranks count from 1 and the list from 0: rank 3 of Zhangaiwu reads kinds[2], which is 2. A
    // rank outside the list is logged and gets kind 1.
    if (enemyModeRank < 1 || static_cast<size_t>(enemyModeRank) > kinds.size()) {
        eng::log("@GlobalData: no target kind for mode %d rank %d, using kind 1", static_cast<int>(enemyModeType),
                 enemyModeRank);
        return 1;
    }
    return kinds[enemyModeRank - 1];
}

size_t GlobalData::currentKindIndex() {
    int kind = getCurrentEnemyKindId();
    // A table entry outside 1 to 6 falls back to the first kind, so the index fits the six-entry
    // radius and rate lists.
    return (kind >= 1 && kind <= 6) ? static_cast<size_t>(kind - 1) : 0;
}

float GlobalData::getCurrentEnemyRadius() { return enemyRadiuss[currentKindIndex()]; }

float GlobalData::getCurrentEnemyDistanceRate() { return enemyDistanceRates[currentKindIndex()]; }

float GlobalData::getFeverLightDuration() {
    const std::vector<float>& intervals = getCurrentEnemyModeData().spawnIntervals;
    // Modes without spawn intervals, such as JiChu, end here with 0. Main at rank 2 goes on to 0.9
    // * 1.2, about 1.08.
    if (enemyModeRank < 1 || static_cast<size_t>(enemyModeRank) > intervals.size()) return 0.f;
    return static_cast<float>(static_cast<double>(intervals[enemyModeRank - 1]) * 1.2);
}

RunConfig GlobalData::makeRunConfig() {
    const EnemyModeData& mode = getCurrentEnemyModeData();
    const EnemyModeType type = getEnemyModeType();
    const bool test = isTestingSensivity();
    RunConfig c;
    c.sensitivityTest = test;
    c.mainMode = !trainingMode && !test;
    c.zenDrill = trainingMode && type == ZenMode;
    // The sensitivity test shows no hearts and no countdown.
    c.hasLives = mode.hasLives && !test;
    c.lives = 1;
    // A drill takes its limit from the table with any fraction dropped; a run outside training
    // gets 60 whatever the table says.
    c.timeLimit = test ? 0 : (trainingMode ? static_cast<int>(mode.timeLimit) : 60);
    if (c.timeLimit < 0) c.timeLimit = 0;
    c.level = enemyModeRank;
    c.spawnIntervals = mode.spawnIntervals;
    // Taken from the main mode's record for drills too, not from the current mode.
    c.levelGoals = EnemyModeDataManager::getInstance()->getEnemyModeData(Main).killGoals;
    // Decided by the type alone, unlike zenDrill, which also needs training mode.
    c.reactionAverage = type == ZenMode || type == Fangshoufanji;
    return c;
}

// The thresholds ascend, so the last one reached decides: 3500 passes 0, 1500 and 3000 and gives
// "card_3.png". From 9000 on it is card 9, and a negative score passes none and gives card 0.
std::string GlobalData::getRemarkCardImage(int score) const {
    static const int kThresholds[] = {0, 1500, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    int number = 0;
    for (int i = 0; i < 9; ++i)
        if (score >= kThresholds[i]) number = i + 1;
    char name[32];
    std::snprintf(name, sizeof name, "card_%d.png", number);
    return name;
}

// A training run keeps its rank, while a normal run goes back to rank 1 and is added to the stored
// count. makeRunConfig copies the rank as the level, so a configuration made before this call
// would carry the old one.
void GlobalData::clearDataForNewGame() {
    if (trainingMode) {
        reportEvent("训练模式_" + getCurrentEnemyModeData().name);
    } else {
        enemyModeRank = 1;
        UserData::getInstance()->addValue(NormalGameCount, 1);
        reportEvent("正常模式");
    }
}

// Worked out from the style at each call, so a colour already taken does not follow a later change
// of style.
eng::Color4B GlobalData::getTextColor() const {
    return night ? eng::Color4B(255, 255, 255, 255) : eng::Color4B(0, 0, 0, 255);
}
