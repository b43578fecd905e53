#pragma once
// The free-layout editor: the two shoot buttons of a run, dragged to move
// them and tapped to step their size; every change is stored at once.
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "scene/KelDialog.h"

#include "view/GLMoveSprite.h"
class RvLabel;
class SettingOptionMenu;

class SettingOption01 : public KelDialog {
public:
    // One editable shoot button; side 0 is the left one, 1 the right one.
    class AdjustShootButton : public eng::Node {
    public:
        static AdjustShootButton* create(bool isLeft);
        bool initWithSide(bool isLeft);

        virtual GLMoveSprite* getShootBtnSprite() const { return shootBtnSprite; }
        virtual GLMoveSprite* getAnotherShootBtnSprite() const { return anotherShootBtnSprite.get(); }
        virtual void setAnotherShootBtnSprite(GLMoveSprite* s) { anotherShootBtnSprite = s; }

        // End of a drag: keep the place if it is inside the window and far
        // enough from the other button, else go back.
        void adjustShootBtnPosition();
        // A tap: the next size step; both buttons are never off together.
        void offsetShootBtnSize();
        void updateBtnSize();
        void refreshShootBtnFromData();

        int getSide() const { return side; }

    protected:
        GLMoveSprite* shootBtnSprite = nullptr;
        eng::RefPtr<GLMoveSprite> anotherShootBtnSprite;
        int side = 0;
    };

    static SettingOption01* create();
    bool init() override;
    // Every change is stored at once: the back key closes the editor as its confirm button does.
    void onKeyBack() override;

    void initDescription();

    AdjustShootButton* getLeftButton() const { return leftButton; }
    AdjustShootButton* getRightButton() const { return rightButton; }
    SettingOptionMenu* getOptionMenu() const { return optionMenu; }
    RvLabel* getDescriptionLabel() const { return descriptionLabel; }

protected:
    AdjustShootButton* leftButton = nullptr;
    AdjustShootButton* rightButton = nullptr;

    SettingOptionMenu* optionMenu = nullptr;
    RvLabel* descriptionLabel = nullptr;
};
