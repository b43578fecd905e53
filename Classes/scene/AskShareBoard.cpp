/*
 * Captures the running scene, plays a white flash over it and then builds a share board around the
 * picture. Creation only takes the capture and queues the flash; the content comes from show,
 * called by the flash's action sequence once it has faded, or straight from init when no scene is
 * running. The buttons and the headline are registered with the action player, hidden, and brought
 * in by a short timer. Which share buttons exist depends on the language.
 */
#include "scene/AskShareBoard.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "data/LanguageService.h"
#include "effect/MusicManager.h"
#include "platform/PlatformUtil.h"
#include "platform/ShareText.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "scene/games/GameData.h"
#include "engine/ui/Menu.h"
#include "util/ActionPlayerNode.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
const float kButtonY = 270;
const float kMessengerOffset = 250;
const float kMessengerScale = 0.55f;
}  // namespace

AskShareBoard* AskShareBoard::create(bool newRecord) {
    return eng::createWith<AskShareBoard>(&AskShareBoard::initWithRecord, newRecord);
}

bool AskShareBoard::initWithRecord(bool record) {
    if (!KelDialog::init()) return false;
    newRecord = record;

    // The capture comes before the flash is added and before this board has any content, so
    // neither gets into the picture.
    const std::string path = PlatformUtil::getInstance()->captrueRunningScene();
    if (path.empty())
        log("*share: the running scene could not be captured; the board opens without a screenshot");
    else
        // The file is rewritten by every board; a cached texture would show the old one.
        TextureCache::getInstance()->removeTextureForKey(path);

    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) {
        LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255));
        // Starts transparent, so that FadeIn brings the white up from nothing.
        flash->setOpacity(0);
        scene->addChild(flash, 1000);
        // The flash outlives a board closed early; keep the board alive until it ends.
        RefPtr<AskShareBoard> self(this);
        // show runs after 0.25 s of fading in, 0.25 s of fading out and a 0.2 s pause, about 0.7 s
        // in all. The path is captured by value because init has long returned by then. RemoveSelf
        // stands last, so the flash leaves the scene only after the callback.
        flash->runAction(Sequence::create({FadeIn::create(kFlashTime), FadeOut::create(kFlashTime),
                                           DelayTime::create(kFlashPause),
                                           CallFunc::create([self, path] { self->show(path); }), RemoveSelf::create()}));
    } else {
        log("*share: no running scene for the flash; showing the board at once");
        show(path);
    }
    MusicManager::getInstance()->playEffect(EffectType::Capture);
    return true;
}

void AskShareBoard::show(const std::string& path) {
    // A second run would add another set of nodes and register the new buttons beside the old
    // ones.
    if (shown) return;
    shown = true;
    imagePath = path;
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    LanguageService* lang = LanguageService::getInstance();
    const bool chinese = lang->isChinese();

    addGrayLayer();
    backButton = createBackButton(nullptr);

    thumbnail = Node::create();
    // The screenshot and the frame are both children of this node, so one scale action shrinks
    // them together.
    thumbnail->setPosition(W / 2, H / 2 + 150);
    addChild(thumbnail);
    if (!imagePath.empty()) {
        screenshot = Sprite::create(imagePath);
        const Size s = screenshot ? screenshot->getContentSize() : Size::ZERO;
        // A sprite without a size would make the scale below divide by zero. It is treated like an
        // unreadable file: the board still opens, with an empty frame.
        if (screenshot && s.width > 0 && s.height > 0) {
            // The capture is in pixels; the thumbnail spans the window in design units.
            screenshot->setScale(W / s.width, H / s.height);
            thumbnail->addChild(screenshot);
        } else {
            log("*share: the screenshot '%s' could not be read", imagePath.c_str());
            screenshot = nullptr;
        }
    }
    Scale9Sprite* frame = Scale9Sprite::create("frame.png");
    // The frame starts at window size, as the screenshot does, and the action below halves both: a
    // 1920 x 1080 window ends as a 960 x 540 thumbnail.
    frame->setPreferredSize(win);
    thumbnail->addChild(frame, 1);
    thumbnail->runAction(ScaleTo::create(kThumbnailTime, 0.5f));

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 5);
    // The click callbacks copy this string, so they need no pointer to the board.
    const std::string sharedPath = imagePath;
    if (chinese) {
        // The two messenger buttons pass the same picture and an empty text; only the last
        // argument tells the targets apart, 0 here and 1 for the other.
        sessionButton = RvScaleButton::create(
            "btn_wechat_session.png", [sharedPath](Ref*) { PlatformUtil::getInstance()->share("", sharedPath, true, 0); });
        timelineButton = RvScaleButton::create(
            "btn_wechat_timeline.png", [sharedPath](Ref*) { PlatformUtil::getInstance()->share("", sharedPath, true, 1); });
        if (sessionButton) {
            sessionButton->setInitScale(kMessengerScale);
            sessionButton->setPosition(W / 2 - kMessengerOffset, kButtonY);
            menu->addChild(sessionButton);
            actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{sessionButton, 0, false});
        }
        if (timelineButton) {
            // Takes the scale of the first button when there is one, so that the pair stays equal
            // in size; the constant is the fallback.
            timelineButton->setInitScale(sessionButton ? sessionButton->getInitScale() : kMessengerScale);
            timelineButton->setPosition(W / 2 + kMessengerOffset, kButtonY);
            menu->addChild(timelineButton);
            actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{timelineButton, 0, false});
        }
    } else {
        // A new record changes the wording on the button, not what it does. The score is read at
        // the click, not when the board is built.
        textButton = RvTextButton::create(
            lang->getText(newRecord ? "去挑战" : "去分享"),
            [sharedPath](Ref*) {
                // The score of the run that is shown on the result screen behind the board.
                PlatformUtil::getInstance()->share(ShareText::getScoreShareText(GameData::getInstance()->score),
                                                   sharedPath, true, 0);
            },
            50, Size(370, 130));
        if (textButton) {
            textButton->setPosition(W / 2, kButtonY);
            menu->addChild(textButton);
            actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{textButton, 0, false});
        }
    }

    if (newRecord) {
        headline = RvLabel::create(lang->getText("破记录了！去挑战朋友吧！"), 45, Size::ZERO, TextHAlignment::LEFT,
                                   TextVAlignment::TOP, RvLabel::getLanguageFontName());
        if (headline) {
            // White reads on the dim layer in both styles.
            headline->setTextColor(Color4B(255, 255, 255, 255));
            // At a height of 1080 the headline sits 50 below the top edge, and a quarter of any
            // extra height is added: at 1280 it sits 100 below.
            headline->setPosition(W / 2, H - 50 - (H - 1080) / 4);
            addChild(headline, 5);
            actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{headline, 0, false});
        }
    }

    // Must come after the nodes above are registered. Without it they would stand in their final
    // places until the timer fires and then jump back to slide in.
    actionPlayer->setNodesVisible(false);
    // The delay equals kThumbnailTime, so the buttons set off about when the thumbnail has
    // finished shrinking.
    scheduleOnce([this](float) { runAppearActionFunc(); }, kAppearDelay, "AskShareBoard_runAppearActionFunc");
}

void AskShareBoard::runAppearActionFunc() {
    // Undoes the hiding done in show; the appear action would otherwise move invisible nodes.
    actionPlayer->setNodesVisible(true);
    actionPlayer->runAppearAction(nullptr);
}
