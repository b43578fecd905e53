/*
 * Builds a centred label from a font file, falling back to a system font when the name has no file
 * or the file fails to load. The remaining methods measure the scaled text, apply fixed colour
 * styles and choose a font name for the current language.
 */
#include "view/RvLabel.h"

#include "view/UiHooks.h"
#include "engine/render/FontCache.h"

using namespace eng;

RvLabel* RvLabel::create(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                         TextVAlignment vAlign, const std::string& fontName) {
    return eng::createWith<RvLabel>(&RvLabel::initWithFont, text, fontSize, dimensions, hAlign, vAlign, fontName);
}

bool RvLabel::initWithFont(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                           TextVAlignment vAlign, const std::string& fontName) {
    const std::string fontFile = fontName.empty() ? "en_content.ttf" : fontName;
    // A family name such as "Arial" (no file of that name among the
    // resources) is a system font from the start, without a failed file lookup.
    const bool family = fontFile.find('.') == std::string::npos &&
                        !FontCache::getInstance()->resolveFontFile(fontFile).valid();
    if (family || !initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        // Passes the caller's fontName, not fontFile, so the default file name is not used as a
        // system font name.
        if (!initWithSystemFont(text, fontName, fontSize, dimensions, hAlign, vAlign)) return false;
    }
    // Taken once at set-up; a later setScale() leaves it alone.
    originScale = getScale();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// A content width of 200 at an X scale of 0.5 gives 100.
float RvLabel::getLength() const { return getContentSize().width * getScaleX(); }

void RvLabel::changeToScoreType() {
    setTextColor(Color4B(255, 255, 255, 255));
    enableOutline(Color4B(0, 0, 0, 255), 2);
}

void RvLabel::changeToTitleType() { setTextColor(Color4B(255, 0, 0, 255)); }

std::string RvLabel::getLanguageFontName() {
    const UiHooks::Language lang = UiHooks::language();
    if (lang == UiHooks::Language::Chinese) return "cn_content.ttf";
    if (lang == UiHooks::Language::English) return "en_content.ttf";
    return "Arial";
}
