/*
 * Shows three buttons over a stopped run and reports one choice to the callback it was given.
 * Clicks, Enter, R, Pause and the back key end in `choose`, which lets just the first through; the
 * arrows and Tab go through `mark`, which moves the highlight that Enter acts on. The board does
 * not call `freeze` or `thaw` itself: they are there for the caller to apply to the run's nodes.
 */
#include "scene/PauseBoard.h"

#include "data/LanguageService.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "view/FocusRing.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
constexpr float kButtonGap = 170.f;
constexpr float kMarkedScale = 1.12f;
const char* const kCaptions[PauseBoard::ChoiceCount] = {"继续", "重新开始", "离开"};
}  // namespace

PauseBoard* PauseBoard::create(const Chosen& chosen) {
    return createWith<PauseBoard>(&PauseBoard::initWithChosen, chosen);
}

bool PauseBoard::initWithChosen(const Chosen& c) {
    if (!KelDialog::init()) return false;
    chosen = c;
    addGrayLayer();
    const Size win = Director::getInstance()->getWinSize();
    LanguageService* lang = LanguageService::getInstance();

    if (RvLabel* title = RvLabel::create(lang->getText("暂停"), 70, Size::ZERO, TextHAlignment::CENTER,
                                         TextVAlignment::CENTER, RvLabel::getLanguageFontName())) {
        // White reads on the dim layer in both styles.
        title->setTextColor(Color4B(255, 255, 255, 255));
        title->setPosition(win.width / 2, win.height / 2 + kButtonGap * 1.6f);
        addChild(title, 5);
    }
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 5);
    for (int i = 0; i < ChoiceCount; ++i) {
        const Choice choice = static_cast<Choice>(i);
        RvTextButton* b = RvTextButton::create(
            lang->getText(kCaptions[i]), [this, choice](Ref*) { choose(choice); }, 50, Size(420, 130));
        // A button that could not be made is kept as null, so that an index into `buttons` still
        // equals its `Choice`.
        buttons.push_back(b);
        if (!b) continue;
        // Centres sit 170 apart: the first 85 above the middle, the next two 85 and 255 below it.
        b->setPosition(win.width / 2, win.height / 2 + kButtonGap * (0.5f - static_cast<float>(i)));
        menu->addChild(b);
    }
    // Comes after the loop because `mark` indexes the filled list.
    mark(Resume);
    return true;
}

void PauseBoard::mark(Choice c) {
    marked = c;
    // The board moves its mark with the keys itself; the focus ring shows it.
    FocusRing::setMark(this, buttons[static_cast<size_t>(c)]);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->setScale(static_cast<int>(i) == c ? kMarkedScale : 1.f);
}

void PauseBoard::choose(Choice c) {
    // A second key or click in the same frame must not act twice.
    if (done) return;
    done = true;
    // The callback may close the board and drop the last reference to it; this one keeps the
    // board, and the callback stored in it, alive until the call returns.
    RefPtr<PauseBoard> self(this);
    if (chosen) chosen(c);
}

void PauseBoard::onKeyBack() { choose(Resume); }

void PauseBoard::onEnter() {
    KelDialog::onEnter();
    auto* keys = EventListenerKeyboard::create();
    // The board is modal: no key reaches the run below (Space would fire).
    keys->onKeyPressed = [](KeyCode, Event* e) {
        if (e) e->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode code, Event* e) {
        if (e) e->stopPropagation();
        // Adding `n - 1` steps back without going negative: from 0, (0 + 3 - 1) % 3 is 2, the last
        // button.
        const int n = ChoiceCount;
        switch (code) {
            case KeyCode::KEY_UP_ARROW:
            case KeyCode::KEY_LEFT_ARROW: mark(static_cast<Choice>((marked + n - 1) % n)); break;
            case KeyCode::KEY_DOWN_ARROW:
            case KeyCode::KEY_RIGHT_ARROW:
            case KeyCode::KEY_TAB: mark(static_cast<Choice>((marked + 1) % n)); break;
            case KeyCode::KEY_BACK_TAB: mark(static_cast<Choice>((marked + n - 1) % n)); break;
            case KeyCode::KEY_RETURN:
            case KeyCode::KEY_ENTER: choose(marked); break;
            case KeyCode::KEY_R: choose(Restart); break;
            case KeyCode::KEY_PAUSE: choose(Resume); break;
            default: break;
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

// Covers `root` itself and everything below it, so a board placed under `root` would be paused
// too.
void PauseBoard::freeze(Node* root) {
    if (!root) return;
    root->pause();
    for (Node* child : root->getChildren()) freeze(child);
}

// Works from no list kept by `freeze`: it resumes each node found under `root` at the time of the
// call.
void PauseBoard::thaw(Node* root) {
    if (!root) return;
    root->resume();
    for (Node* child : root->getChildren()) thaw(child);
}
