/*
 * Steps the controller and gyroscope settings and shows them as rows. The row names, the table of
 * keys and bounds and the shown texts are parallel arrays indexed by `Row`, so a new row needs an
 * entry at the same place in each. The store holds the state: `change` writes one value there,
 * then `refresh` reads the settings back and turns them into display text.
 */
#include "scene/PadBoard.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/LanguageService.h"
#include "data/PadAim.h"
#include "data/UserData.h"

using namespace eng;

namespace {

const char* const kRowNames[PadBoard::kRowCount] = {"摇杆灵敏度", "死区", "响应曲线", "陀螺仪", "陀螺仪灵敏度"};
constexpr float kRowHeight = 90.f;

// Where each row keeps its value, its step and its bounds (in stored units).
struct RowSetting {
    UserDataType key;
    int step, lo, hi;
};
const RowSetting kSettings[PadBoard::kRowCount] = {
    {PadStickSensitivity, 1, 1, 100},
    {PadDeadZone, 5, 0, 50},
    {PadCurve, 1, 5, 40},
    {GyroOn, 1, 0, 1},
    {GyroSensitivity, 1, 1, 100},
};

std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }

std::string tenths(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

PadBoard* PadBoard::create() { return eng::createWith<PadBoard>(&PadBoard::init); }

bool PadBoard::init() {
    if (!KelDialog::init()) return false;
    const Layout layout{kRowHeight, 0.5f, -430.f, 980, 900, 680, 530, 830};
    if (!buildRows("手柄与陀螺仪", std::vector<const char*>(kRowNames, kRowNames + kRowCount), layout)) return false;
    refresh();
    return true;
}

void PadBoard::change(int row, int dir) {
    if (row < 0 || row >= kRowCount) return;
    const RowSetting& s = kSettings[row];
    UserData* store = UserData::getInstance();
    // A stored value out of range (an older or hand-edited file) steps from its bound.
    const int now = std::clamp(store->getValue(s.key), s.lo, s.hi);
    // The gyroscope row flips whichever way it is stepped; the others stop at their bounds. A dead
    // zone stored as 48 and stepped up gives 53, held at 50.
    store->setValue(s.key, row == Gyro ? 1 - now : std::clamp(now + dir * s.step, s.lo, s.hi));
    refresh();
}

void PadBoard::refresh() {
    UserData* store = UserData::getInstance();
    char zone[16];
    // The cast cuts off decimals, so 0.5 is added first to round to the nearest percent.
    std::snprintf(zone, sizeof zone, "%d%%",
                  static_cast<int>(padaim::deadZone(store->getValue(PadDeadZone)) * 100 + 0.5f));
    // Inside the class the plain name `GyroSensitivity` is the row, so the store's key needs the
    // leading `::`.
    const std::string shown[kRowCount] = {
        tenths(padaim::stickSensitivity(store->getValue(PadStickSensitivity))),
        zone,
        tenths(padaim::curve(store->getValue(PadCurve))),
        text(store->getValue(GyroOn) != 0 ? "开" : "关"),
        tenths(padaim::gyroSensitivity(store->getValue(::GyroSensitivity))),
    };
    for (int r = 0; r < kRowCount; ++r) setValueText(r, shown[r]);
    placeHighlight();
}
