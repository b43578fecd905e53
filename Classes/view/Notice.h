#pragma once
// A short line of text at the bottom of the running scene that says what a
// desktop action did (where a share went, whether a page opened); it fades
// after a few seconds. A newer notice replaces the one showing.
#include <string>

#include "engine/core/Node.h"

class RvLabel;

class Notice : public eng::Node {
public:
    static constexpr float kShowSeconds = 3.5f;
    static constexpr int kZOrder = 3000;  // over the boards

    // Adds the notice to the running scene; null (logged) without one.
    static Notice* show(const std::string& text);
    // The notice on the running scene, or null.
    static Notice* current();

    RvLabel* getLabel() const { return label; }

private:
    bool initWithText(const std::string& text);
    RvLabel* label = nullptr;  // child
};
