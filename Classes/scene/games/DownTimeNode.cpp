/*
 * Shows the session's remaining seconds as a clock and drives the session's rules once a second.
 * tick() hands the session's state and events to the rules, and the label is redrawn when a Tick
 * event comes back through the subscription made in init(), not by tick() itself. The same
 * subscription plays the warning sounds and keeps their ids so that onExit() can stop them. Once
 * the rules report the end, timeOverReached stays set and start() does nothing more than clear the
 * pause.
 */
#include "scene/games/DownTimeNode.h"

#include <cstdio>

#include "data/GlobalData.h"
#include "effect/MusicManager.h"
#include "engine/render/Label.h"
#include "scene/CrosshairOptions.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {
const char* kTickKey = "downTimeTick";
constexpr EffectType kWarningEffect = EffectType::DownTime;
constexpr unsigned kNoSound = static_cast<unsigned>(-1);
}  // namespace

DownTimeNode* DownTimeNode::create(RunSessionPtr session) {
    return createAutoreleased<DownTimeNode>([&](DownTimeNode* n) {
        // The session has to be in place before init(), which subscribes to its events and reads
        // its time.
        n->session = session ? session : std::make_shared<RunSession>(GlobalData::getInstance()->makeRunConfig());
        return n->init();
    });
}

DownTimeNode::~DownTimeNode() {
    // The handler captures this, so it must be gone before the node is. Both tests cover a node
    // whose init() failed before subscribing.
    if (session && subscription) session->events.unsubscribe(subscription);
}

bool DownTimeNode::init() {
    if (!GLNode::init()) return false;
    GlobalData* global = GlobalData::getInstance();
    paused = false;
    timeOverReached = false;

    timeLabel = RvLabel::create("00:00", 60, Size::ZERO, TextHAlignment::RIGHT, TextVAlignment::CENTER,
                                "en_content.ttf");
    if (!timeLabel) return false;
    timeLabel->setAnchorPoint(Vec2(1.f, 0.5f));
    const CrosshairOptions options = CrosshairOptions::load();
    // High contrast counts at night alone: it gives white on a base opacity of 255, plain night
    // gives grey on 190, and day a darker grey on 255.
    const bool bright = global->getNight() && options.highContrast;
    timeLabel->setTextColor(bright ? Color4B::WHITE
                            : global->getNight() ? Color4B(148, 151, 152, 255)
                                                 : Color4B(102, 102, 102, 255));
    // Fainter than this the grey digits all but vanish into the style's
    // background, and the last seconds are what the player looks up for.
    timeLabel->setOpacity(options.hud(global->getNight() && !bright ? kNightLabelOpacity : 255));
    addChild(timeLabel);
    subscription = session->events.subscribe([this](const RunEvent& e) {
        if (e.type == RunEventType::Tick) refreshLabel();
        if (e.type != RunEventType::TimeWarning) return;
        // Four voices at once make the warning loud enough over the run.
        for (int i = 0; i < kWarningSoundCount; ++i) {
            const unsigned id = MusicManager::getInstance()->playEffect(kWarningEffect);
            if (id != kNoSound) warningSoundIds.push_back(id);
        }
    });
    refreshLabel();
    return true;
}

void DownTimeNode::refreshLabel() {
    char text[16];
    const int left = session->state.timeLeft;
    // Minutes and seconds are padded to two digits: 125 seconds left reads "02:05".
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    timeLabel->setString(text);
}

void DownTimeNode::start() {
    paused = false;
    if (timeOverReached) return;
    schedule([this](float dt) { tick(dt); }, 1.0f, kTickKey);
}

void DownTimeNode::tick(float) {
    if (paused || timeOverReached) return;
    if (session->rules.tickClock(session->state, session->events)) {
        unschedule(kTickKey);
        // Set before timeOver() so that whatever reacts to the end already sees the flag, and
        // onExit() lets the sounds play out.
        timeOverReached = true;
        timeOver();
    }
}

void DownTimeNode::pauseTime() { paused = true; }

void DownTimeNode::resumeTime() { paused = false; }

void DownTimeNode::timeOver() { session->rules.timeOver(session->state, session->events); }

void DownTimeNode::onExit() {
    // Leaving a run early silences the countdown warning.
    if (!timeOverReached) {
        for (unsigned id : warningSoundIds) MusicManager::getInstance()->stopEffect(id);
        warningSoundIds.clear();
    }
    GLNode::onExit();
}
