/*
 * Draws the crosshair from the stored style and options, fires shots and shows how they ended. A
 * shot leaves through the context as a world point, and no result is returned; the outcome arrives
 * as run events, which init() subscribes to. Those events bring up the remark, the combo banner or
 * the bullet mark.
 */
#include "scene/games/AimNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/UserData.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"
#include "scene/AimStyleSelector.h"
#include "scene/CrosshairOptions.h"
#include "scene/games/GameMap.h"

using namespace eng;

namespace {

constexpr EffectType kShotEffect = EffectType::Shoot;
constexpr float kBulletMarkScale = 0.125f;

// The sprite's colour wherever the picture is, at the picture's coverage.
const char* const kFillShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;
}
)";

}  // namespace

AimNode* AimNode::create(Context* context) {
    return createAutoreleased<AimNode>([context](AimNode* a) {
        a->context = context;
        return a->init();
    });
}

AimNode::~AimNode() {
    // The subscribed callback holds a bare this pointer, so it must be gone from the events before
    // the object is.
    if (session && subscription) session->events.unsubscribe(subscription);
}

bool AimNode::init() {
    if (!GLNode::init()) return false;
    int style = UserData::getInstance()->getValue(AimStyle);
    // The style becomes part of the picture's file name, so a stored value outside the known
    // styles is replaced by 0.
    if (style < 0 || style >= AimStyleSelector::kStyleCount) {
        log("AimNode: stored crosshair %d is out of range, using 0", style);
        style = 0;
    }
    char picture[32];
    std::snprintf(picture, sizeof picture, "aim_%d.png", style);
    aimSprite = Sprite::create(picture);
    addChild(aimSprite);
    // Needs aimSprite in place, as the options hide, scale or tint it.
    drawOptions(CrosshairOptions::load());
    if (context) session = context->getRunSession();
    if (session) subscription = session->events.subscribe([this](const RunEvent& e) { onRunEvent(e); });
    return true;
}

void AimNode::drawOptions(const CrosshairOptions& o) {
    // The defaults add nothing: today's picture as it is.
    if (o.isDefault()) return;
    const Color4F colour(o.tint());
    const Color4F rim(Color4F::BLACK);
    const float w = CrosshairOptions::kOutlineWidth;
    // With arms drawn, the scale, tint and outline of the picture are skipped altogether; the rim
    // is then drawn around the arms.
    if (o.thickness > 0) {
        // Drawn arms stand in for the picture.
        aimSprite->setVisible(false);
    } else {
        aimSprite->setScale(o.scale());
        if (o.colour != 0) {
            // The pictures are dark by day and light by night: a plain tint
            // would leave the day ones black, so the picture's shape is filled.
            aimSprite->setColor(o.tint());
            if (GLProgram* fill = GLProgram::createWithSource(GLProgram::DEFAULT_VERTEX_SHADER, kFillShader))
                aimSprite->setProgram(fill);
        }
        if (o.outline) {
            // Black copies nudged around the picture leave a dark rim at its edge.
            const Vec2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {w, w}, {-w, w}, {w, -w}, {-w, -w}};
            for (const Vec2& d : offsets) {
                // The copies keep the default shader, where a black tint turns the picture black
                // whatever its own colours. They sit at -1, behind the picture.
                Sprite* copy = Sprite::createWithTexture(aimSprite->getTexture());
                if (!copy) continue;
                copy->setScale(o.scale());
                copy->setColor(Color3B::BLACK);
                copy->setPosition(d);
                addChild(copy, -1);
            }
        }
    }
    // Options that change only the picture end here, so getShapes() stays null.
    if (o.thickness == 0 && !o.dot) return;
    shapes = DrawNode::create();
    if (!shapes) return;
    addChild(shapes, 1);
    if (o.thickness > 0) {
        // Each arm is a rectangle given by two corners. With thickness 4, gap 6 and arm length 10,
        // the right arm runs from x 6 to 16 and y -2 to 2.
        const float t = o.thickness * 0.5f, a = o.gap, b = o.gap + o.armLength();
        const Vec2 arms[4][2] = {{{a, -t}, {b, t}}, {{-b, -t}, {-a, t}}, {{-t, a}, {t, b}}, {{-t, -b}, {t, -a}}};
        // All rims are drawn before the first arm, so the rim of one arm cannot cover another.
        if (o.outline)
            for (const auto& r : arms) shapes->drawSolidRect(r[0] - Vec2(w, w), r[1] + Vec2(w, w), rim);
        for (const auto& r : arms) shapes->drawSolidRect(r[0], r[1], colour);
    }
    if (o.dot) {
        if (o.outline) shapes->drawDot(Vec2::ZERO, o.dotRadius() + w, rim);
        shapes->drawDot(Vec2::ZERO, o.dotRadius(), colour);
    }
}

void AimNode::shoot() {
    if (context && context->isPaused()) return;
    MusicManager::getInstance()->playEffect(kShotEffect);

    // Quick fire would otherwise run two recoils on the same scale at once. The new one starts
    // from the current scale and still ends at 1.0 after 0.16 seconds.
    stopActionByTag(kRecoilTag);
    Action* recoil = Sequence::create(ScaleTo::create(0.08f, 0.8f), ScaleTo::create(0.08f, 1.0f));
    recoil->setTag(kRecoilTag);
    runAction(recoil);

    // The world position is read at the moment of firing, so a crosshair shifted by move() shoots
    // where it now stands.
    if (context) context->shootAt(getWorldPosition());
}

// Called only through the subscription, which exists only with a session, so session needs no null
// test here.
void AimNode::onRunEvent(const RunEvent& e) {
    switch (e.type) {
        case RunEventType::Remark: {
            // The remark is placed at mid-width, at height 100, wherever the crosshair is.
            const Size win = Director::getInstance()->getWinSize();
            EffectPlayer::getInstance()->showRemark(e.ring, e.points, Vec2(win.width * 0.5f, 100), session->state.fever);
            break;
        }
        case RunEventType::Combo: EffectPlayer::getInstance()->showComboScore(e.value); break;
        case RunEventType::Miss: showBulletMark(); break;
        default: break;
    }
}

void AimNode::showBulletMark() {
    GameMap* map = context->getGameMap();
    if (!map) return;
    Sprite* mark = Sprite::create("shoot_empty.png");
    mark->setScale(kBulletMarkScale);
    // Converted to the map's own space, so the mark stays on the spot that was hit while the map
    // moves on beneath the crosshair.
    mark->setPosition(map->convertToNodeSpace(getWorldPosition()));
    map->addChild(mark);
    mark->runAction(Sequence::create(DelayTime::create(kBulletMarkTime), RemoveSelf::create()));
}

void AimNode::move(const Vec2& delta) {
    const Size win = Director::getInstance()->getWinSize();
    Vec2 p = getPosition() + delta;
    // std::clamp needs its lower bound not above the upper one. A 1920-wide window allows 75 to
    // 1845; in a 100-wide one the upper bound of 25 is raised to 75, which pins the crosshair
    // there.
    p.x = std::clamp(p.x, kEdgeMargin, std::max(kEdgeMargin, win.width - kEdgeMargin));
    p.y = std::clamp(p.y, kEdgeMargin, std::max(kEdgeMargin, win.height - kEdgeMargin));
    setPosition(p);
}
