#pragma once
// Two-state image button. A tap flips it and reports the new state, unless
// it is open and may not be switched off (radio behaviour); the tap sound
// plays either way.
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "view/RvScaleButton.h"

namespace eng {
class Sprite;
}

class RvCheckBox : public RvScaleButton {
public:
    using CheckCallback = std::function<void(RvCheckBox*, bool)>;
    // Null when the menu-item set-up fails.
    static RvCheckBox* create(const std::string& onImage, const std::string& offImage,
                              const std::string& disabledImage, const CheckCallback& callback);

    virtual bool getOpenStatus() const { return openStatus; }
    virtual void setOpenStatus(bool s) { openStatus = s; }
    virtual bool getCanUnSelect() const { return canUnSelect; }
    virtual void setCanUnSelect(bool c) { canUnSelect = c; }

    // Stores the status and shows its picture.
    void setStatus(bool open);
    void changeStatus();

    void activate() override;
    void selected() override;
    void unselected() override;

protected:
    bool initWithImages(const std::string& onImage, const std::string& offImage, const std::string& disabledImage,
                        const CheckCallback& callback);

    eng::RefPtr<eng::Sprite> onSprite;
    eng::RefPtr<eng::Sprite> offSprite;
    bool openStatus = true;
    CheckCallback checkCallback;
    bool canUnSelect = true;
};
