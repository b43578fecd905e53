#pragma once
// An integer label that rolls towards a new value, one step per tick, and
// can show the number scaled down with two decimals.
#include <functional>
#include <string>

#include "view/RvLabel.h"

class RvNumberLabel : public RvLabel {
public:
    // A factor of 1 or more shows the integer; below 1, number x factor with two decimals.
    static RvNumberLabel* create(int number, int fontSize, float displayFactor = 1.f);

    virtual int getCurNumber() const { return curNumber; }
    virtual std::string getAppendString() const { return appendString; }
    virtual std::string getPrependString() const { return prependString; }
    virtual std::function<void()> getStopChangeFunc() const { return stopChangeFunc; }
    virtual void setStopChangeFunc(const std::function<void()>& f) { stopChangeFunc = f; }
    virtual std::function<void()> getUpdateChangeFunc() const { return updateChangeFunc; }
    virtual void setUpdateChangeFunc(const std::function<void()>& f) { updateChangeFunc = f; }

    // Store and redraw now; a running roll goes on and the target stays.
    void setNumber(int number);
    void setAppendString(const std::string& s);
    void setPrependString(const std::string& s);

    // Starts a roll to `target`; returns how long it will really take.
    float changeNumberWithDuration(int target, float duration, float delay);
    // Rolls to (target number + amount) with no delay; the target is where the
    // last roll was headed (0 before any roll), whatever setNumber showed since.
    float addNumberWithDuration(int amount, float duration);
    // Stops where it is; no callback runs.
    void stopChangeNumber();

    int getTargetNumber() const { return targetNumber; }
    int getChangeStep() const { return changeStep; }
    bool isChanging() const { return changing; }
    float getDisplayFactor() const { return displayFactor; }

protected:
    void tick();
    void redraw();

    int curNumber = 0;
    std::string appendString;
    std::string prependString;
    int changeStep = 0;
    int targetNumber = 0;
    float displayFactor = 1.f;
    std::function<void()> stopChangeFunc;
    std::function<void()> updateChangeFunc;
    bool changing = false;
};
