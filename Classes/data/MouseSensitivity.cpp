/*
 * Converts between mouse travel per field width and the sensitivity number; both functions solve
 * width = counts x kDragFactor x sensitivity.
 */
#include "data/MouseSensitivity.h"

#include <cmath>

namespace mousesens {
namespace {
bool usable(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

float sensitivityForCm(float cm, float dpi, float widthPixels) {
    if (!usable(cm) || !usable(dpi) || !usable(widthPixels)) return 0;
    // 2.54 cm at 800 dpi is 800 counts; over 960 pixels that gives 960 / (800 x 1.2) = 1.
    const double counts = static_cast<double>(cm) / kCmPerInch * dpi;
    return static_cast<float>(widthPixels / (counts * kDragFactor));
}

float cmForSensitivity(float sensitivity, float dpi, float widthPixels) {
    if (!usable(sensitivity) || !usable(dpi) || !usable(widthPixels)) return 0;
    const double counts = widthPixels / (static_cast<double>(sensitivity) * kDragFactor);
    return static_cast<float>(counts / dpi * kCmPerInch);
}

}  // namespace mousesens
