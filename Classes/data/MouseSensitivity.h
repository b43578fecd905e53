#pragma once
// Mouse-look sensitivity as the mouse travel that turns the field by one full
// width: a player carries "cm per width" from one game to another, the run
// uses the bare sensitivity number (map moves pixels x sensitivity x drag factor).
// One mouse count is one pixel of relative motion (the captured pointer takes
// no pointer acceleration).
namespace mousesens {

constexpr float kCmPerInch = 2.54f;
// The factor a drag applies on top of the sensitivity.
constexpr float kDragFactor = 1.2f;

// The sensitivity that turns `widthPixels` of field for `cm` of travel at
// `dpi` counts per inch; 0 when any input is not positive.
float sensitivityForCm(float cm, float dpi, float widthPixels);
// The inverse: cm of travel per field width at this sensitivity; 0 when any input is not positive.
float cmForSensitivity(float sensitivity, float dpi, float widthPixels);

}  // namespace mousesens
