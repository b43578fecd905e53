/*
 * Keeps a running total of the points reported by a session's Score events and writes it to two
 * labels, a plain one and one in fever digits. Both labels get every change of text, so update can
 * swap their visibility from frame to frame without touching the text. Opacity is held per label,
 * because the player's HUD setting and the night look give each its own ceiling.
 */
#include "scene/games/ScoreNode.h"

#include <string>

#include "data/GlobalData.h"
#include "engine/render/Label.h"
#include "scene/CrosshairOptions.h"
#include "view/RvLabel.h"

using namespace eng;

ScoreNode* ScoreNode::create(RunSessionPtr session) {
    return createAutoreleased<ScoreNode>([&](ScoreNode* n) {
        n->session = session;
        return n->init();
    });
}

// The session may live on after this node, and its listener holds this, so it is unsubscribed
// first.
ScoreNode::~ScoreNode() {
    if (session && subscription) session->events.unsubscribe(subscription);
}

bool ScoreNode::init() {
    if (!GLNode::init()) return false;
    scoreLabel = RvLabel::create("0", 80, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                 "en_content.ttf");
    // The plain label is required and fails init when missing; the fever label is optional, so its
    // uses are guarded by a null check.
    if (!scoreLabel) return false;
    const CrosshairOptions options = CrosshairOptions::load();
    const bool night = GlobalData::getInstance()->getNight();
    // High contrast changes the colour by night only; the day colour is the same with or without
    // it.
    const bool bright = night && options.highContrast;
    scoreLabel->setTextColor(bright ? Color4B::WHITE
                             : night ? Color4B(148, 151, 152, 255)
                                     : Color4B(102, 102, 102, 255));
    // Half-hidden grey is lost on the light day background; by night it
    // keeps its softer look.
    plainOpacity = options.hud(night && !bright ? 180 : 255);
    scoreLabel->setOpacity(plainOpacity);
    scoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(scoreLabel);

    feverScoreLabel = Label::createWithCharMap("fever_score.png", 57, 126, 48);
    if (feverScoreLabel) {
        feverScoreLabel->setString("0");
        feverScoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        feverScoreLabel->setVisible(false);
        feverOpacity = options.hud(255);
        if (feverOpacity != 255) feverScoreLabel->setOpacity(feverOpacity);
        addChild(feverScoreLabel);
    }
    currentScore = 0;
    if (session) {
        subscription = session->events.subscribe([this](const RunEvent& e) {
            // The node adds up event points itself, starting from 0, and does not read a total
            // from the session.
            if (e.type == RunEventType::Score) addScore(e.points);
        });
    }
    scheduleUpdate();
    return true;
}

void ScoreNode::update(float) {
    // Only the main mode has a fever.
    if (!session || !session->rules.getConfig().mainMode) return;
    // Without the fever label this stays false, so the plain score remains visible during a fever
    // instead of both vanishing.
    const bool fever = session->state.fever && feverScoreLabel;
    if (feverScoreLabel) feverScoreLabel->setVisible(fever);
    scoreLabel->setVisible(!fever);
}

void ScoreNode::setOpacity(uint8_t opacity) {
    GLNode::setOpacity(opacity);
    // The requested opacity is scaled by the label's own ceiling: 128 on a plain label of 180
    // gives 128 * 180 / 255 = 90.
    if (scoreLabel) scoreLabel->setOpacity(static_cast<uint8_t>(opacity * plainOpacity / 255));
    if (feverScoreLabel) feverScoreLabel->setOpacity(static_cast<uint8_t>(opacity * feverOpacity / 255));
}

void ScoreNode::addScore(int n) {
    currentScore += n;
    refreshLabels();
}

// Resets the shown total only; the session's state is left as it is.
void ScoreNode::refreshScore() {
    currentScore = 0;
    refreshLabels();
}

void ScoreNode::refreshLabels() {
    const std::string text = std::to_string(currentScore);
    scoreLabel->setString(text);
    if (feverScoreLabel) feverScoreLabel->setString(text);
}
