#pragma once
// Text: TrueType (a font file through the search paths), system font (a
// family resolved through fontconfig) or character map (a strip of glyphs
// of one size). UTF-8 throughout; text whose glyphs the font lacks (CJK in
// a Latin font) is drawn with a face that has them.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    enum class Type { TTF, SYSTEM_FONT, CHARMAP };

    static Label* create();
    // Null (logged) when the font file cannot be found or opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // Never null: an unknown family falls back to the default sans-serif face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    // Glyph i of the strip (left to right, then next row) shows character
    // startChar + i. Null (logged) when the picture is missing.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);
    ~Label() override;

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                     TextVAlignment vAlign = TextVAlignment::TOP);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                            TextVAlignment vAlign = TextVAlignment::TOP);
    bool initWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);
    bool initWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);

    Type getLabelType() const { return _type; }
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Number of characters (codepoints).
    int getStringLength() const;
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }

    // --- font -------------------------------------------------------------
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    // TrueType and system labels alike.
    void setFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return _fontSize; }
    const std::string& getFontFile() const { return _fontFile; }
    // The face actually used (after fallbacks), for tests and logs.
    const std::string& getResolvedFontPath() const { return _resolvedPath; }

    // --- box and alignment ----------------------------------------------------
    // Zero width: no wrapping; zero height: as tall as the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float w) { setDimensions(w, _dimensions.height); }
    void setHeight(float h) { setDimensions(_dimensions.width, h); }
    // Wraps to this width without fixing the box (0: off).
    void setMaxLineWidth(float w);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    void setLineSpacing(float extra);
    float getLineHeight() const { return static_cast<float>(_lineSkip); }

    // --- look ------------------------------------------------------------------
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return _textColor; }
    // Outline around the glyphs, `size` points wide.
    void enableOutline(const Color4B& color, int size = 1);
    // Soft halo of the glow colour around the glyphs.
    void enableGlow(const Color4B& color);
    // Copy of the glyphs behind them, offset in points (y up), optionally blurred.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableEffect();
    bool isOutlineEnabled() const { return _outlineSize > 0; }
    bool isShadowEnabled() const { return _shadow; }
    bool isGlowEnabled() const { return _glow; }
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    Texture2D* getTexture() const { return _texture; }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // Renders the text's pixels now (normally done when first drawn).
    void updateContent();

private:
    struct Line {
        std::string text;
        int width = 0;
    };
    TTF_Font* primaryFont();
    bool openFont(bool allowFallback);
    void relayout();
    void composeTexture();
    void buildCharMapQuads();
    void wrapParagraph(TTF_Font* f, const std::string& para, int avail, std::vector<Line>& out);
    int measure(TTF_Font* f, const std::string& s) const;
    int padding() const;

    Type _type = Type::SYSTEM_FONT;
    std::string _text;
    std::string _fontFile;  // TTF
    std::string _fontName;  // system family
    std::string _basePath;  // the face asked for
    long _baseIndex = 0;
    std::string _resolvedPath;  // the face the current text uses
    long _resolvedIndex = 0;
    float _fontSize = 12;
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    float _lineSpacing = 0;
    Color4B _textColor = Color4B::WHITE;
    int _outlineSize = 0;
    Color4B _outlineColor = Color4B::BLACK;
    bool _glow = false;
    Color4B _glowColor = Color4B::WHITE;
    bool _shadow = false;
    Color4B _shadowColor = Color4B(0, 0, 0, 128);
    Size _shadowOffset{2, -2};
    int _shadowBlur = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    std::vector<Line> _lines;
    int _lineSkip = 0;
    int _textWidth = 0, _textHeight = 0;
    int _boxWidth = 0, _boxHeight = 0;
    bool _pixelsDirty = false;
    Texture2D* _texture = nullptr;
    Quad _quad{};

    // Character map.
    int _itemWidth = 0, _itemHeight = 0, _startChar = 0;
    std::vector<Quad> _glyphQuads;
    std::vector<Quad> _drawQuads;
};

}  // namespace eng
