#pragma once
// Game controller and gyroscope aiming, one row per setting (stick
// sensitivity, dead zone, response curve, gyroscope on/off, gyroscope
// sensitivity). Each change is stored at once; the next run reads them.
#include "scene/StepRowsBoard.h"

class PadBoard : public StepRowsBoard {
public:
    enum Row { StickSensitivity, DeadZone, Curve, Gyro, GyroSensitivity, kRowCount };

    static PadBoard* create();
    bool init() override;

    // Steps the row's stored value by one (dir -1 or +1) within its range.
    void change(int row, int dir) override;

private:
    void refresh() override;
};
