#pragma once
// Time, text and scene-graph helpers without state.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "util/Singleton.h"

namespace eng {
class Node;
class Sprite;
class SpriteFrame;
class Texture2D;
}

class Util : public Singleton<Util> {
public:
    // Wall-clock milliseconds in 32-bit wrapping arithmetic; only differences mean anything.
    static int getMicroSecond();
    // |getMicroSecond() * lrand48()|, 32-bit wrapping.
    static int getRand();

    // Moves `node` under `newParent` without moving it on screen.
    static void changeParent(eng::Node* node, eng::Node* newParent);
    // New anchor point, same picture position.
    static void changeAnchorPoint(eng::Node* node, const eng::Vec2& anchor);

    // Appends the decimal integers of the tokens of `text` separated by any
    // delimiter character (empty tokens skipped, non-numbers read as 0).
    // Only the first 1023 bytes of `text` are read.
    static void cutStringToVector(const std::string& text, std::vector<int>& list, const std::string& delimiters);

    // Tokens as strtok would give them, from the first 1023 bytes of `text`.
    static std::vector<std::string> tokenize(const std::string& text, const std::string& delimiters);

    // The cached frame of that name, or a frame of the whole picture file.
    // Null (logged) when neither exists.
    static eng::SpriteFrame* getFrame(const std::string& name);
    // A new texture of the sprite's picture, lightened by `amount` per channel
    // (light) or turned grey. Without a GL context the picture is read from
    // the sprite's file instead of drawn.
    static eng::Texture2D* graylightWithSprite(eng::Sprite* sprite, bool light, int amount);

private:
    Util() = default;
    friend class Singleton<Util>;
};
