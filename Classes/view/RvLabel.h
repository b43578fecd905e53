#pragma once
// Text label with a font fallback: the TrueType file given (or
// "en_content.ttf"), else a system font of that name.
#include <string>

#include "engine/render/Label.h"

class RvLabel : public eng::Label {
public:
    static RvLabel* create(const std::string& text, float fontSize, const eng::Size& dimensions = eng::Size::ZERO,
                           eng::TextHAlignment hAlign = eng::TextHAlignment::LEFT,
                           eng::TextVAlignment vAlign = eng::TextVAlignment::TOP, const std::string& fontName = "");

    virtual float getOriginScale() const { return originScale; }

    // Content width times the X scale.
    float getLength() const;
    // White text with a 2-point black outline.
    void changeToScoreType();
    // Red text.
    void changeToTitleType();

    // The font for texts that follow the language: "cn_content.ttf" for
    // Chinese, "en_content.ttf" for English, else the system font "Arial".
    static std::string getLanguageFontName();

protected:
    bool initWithFont(const std::string& text, float fontSize, const eng::Size& dimensions,
                      eng::TextHAlignment hAlign, eng::TextVAlignment vAlign, const std::string& fontName);

    float originScale = 1.f;
};
