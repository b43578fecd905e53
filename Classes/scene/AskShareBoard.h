#pragma once
// The share board of the main-mode result screen: a camera flash, the
// screenshot as a thumbnail, then the share buttons (the two messenger
// targets for Chinese players, a text button with the score message for
// everyone else) and, after a new record, a headline.
#include <string>

#include "scene/KelDialog.h"

class RvLabel;
class RvScaleButton;
class RvTextButton;

class AskShareBoard : public KelDialog {
public:
    // Takes the screenshot and starts the flash; the caller opens the board
    // (`runEnter`).
    static AskShareBoard* create(bool newRecord);
    // Builds the content around the screenshot file; a second call is ignored.
    void show(const std::string& imagePath);

    bool getNewRecord() const { return newRecord; }
    const std::string& getImagePath() const { return imagePath; }

    eng::Node* getThumbnail() const { return thumbnail; }
    eng::Sprite* getScreenshotSprite() const { return screenshot; }
    RvTextButton* getTextButton() const { return textButton; }
    RvScaleButton* getSessionButton() const { return sessionButton; }
    RvScaleButton* getTimelineButton() const { return timelineButton; }
    RvLabel* getHeadline() const { return headline; }
    RvScaleButton* getBackButton() const { return backButton; }

    static constexpr float kFlashTime = 0.25f;
    static constexpr float kFlashPause = 0.2f;
    static constexpr float kThumbnailTime = 0.3f;
    static constexpr float kAppearDelay = 0.3f;

protected:
    bool initWithRecord(bool record);
    void runAppearActionFunc();

    bool newRecord = false;
    bool shown = false;
    std::string imagePath;
    eng::Node* thumbnail = nullptr;
    eng::Sprite* screenshot = nullptr;
    RvTextButton* textButton = nullptr;
    RvScaleButton* sessionButton = nullptr;
    RvScaleButton* timelineButton = nullptr;
    RvLabel* headline = nullptr;
    RvScaleButton* backButton = nullptr;
};
