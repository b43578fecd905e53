/*
 * Lays out text and turns it into quads for the renderer, along two paths. For font labels
 * relayout() picks a face, wraps the text into _lines and sizes the box, and then marks the pixels
 * dirty; composeTexture() does the drawing later, from updateContent() or draw(). It stamps
 * shadow, glow, outline and fill one after another into a shared mask and blends each over a
 * premultiplied canvas that becomes one texture. Character map labels compose nothing:
 * buildCharMapQuads() cuts cells out of a grid picture, and draw() transforms copies of those
 * quads. Changes that affect size must go through relayout(), while colour and alignment just need
 * the dirty flag.
 */
#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
template <class F>
Label* makeLabel(F init) {
    return createAutoreleased<Label>([&](Label* l) { return init(l); });
}

// Rounds to whole pixels and never goes below 1: 12.5 gives 13, and 0.3 gives 1.
int pixelSizeOf(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

// Separable box blur of an 8-bit mask, run twice (close to a Gaussian).
void blurMask(std::vector<uint8_t>& m, int w, int h, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0) return;
    std::vector<uint8_t> tmp(m.size());
    const int win = 2 * radius + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            const uint8_t* row = &m[static_cast<size_t>(y) * w];
            // Sums the window around x = 0. Positions past an edge repeat the edge pixel, so
            // dividing by `win` is right at the borders too.
            for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / win);
                // Slides the window by adding the pixel that enters and dropping the one that
                // leaves, so the cost per pixel does not grow with the radius. With radius 1 the
                // row 0, 0, 255, 0 becomes 0, 85, 85, 85.
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
        }
        // The columns are read from tmp and written to m, so finished values do not feed into
        // their neighbours, and m is ready as the input of the second pass.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + x];
            for (int y = 0; y < h; ++y) {
                m[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / win);
                sum += tmp[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x] -
                       tmp[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
            }
        }
    }
}

// The glyph coverage of `text` added (max) into the mask at (x, y).
void stampText(TTF_Font* f, const std::string& text, int x, int y, std::vector<uint8_t>& mask, int w, int h) {
    if (!f || text.empty()) return;
    // The blended mode returns 32-bit ARGB with the glyph coverage in alpha. White is a
    // placeholder; the real colour comes in with compositeMask().
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    SDL_LockSurface(s);
    for (int sy = 0; sy < s->h; ++sy) {
        int ty = y + sy;
        // Text may stick out of a fixed box or start at a negative position, so rows and columns
        // outside the mask are skipped.
        if (ty < 0 || ty >= h) continue;
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
        for (int sx = 0; sx < s->w; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= w) continue;
            uint8_t a = static_cast<uint8_t>(row[sx] >> 24);
            uint8_t& d = mask[static_cast<size_t>(ty) * w + tx];
            // Taking the maximum keeps overlapping lines from adding up to more than full
            // coverage.
            if (a > d) d = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Premultiplied `color * mask` over the premultiplied canvas.
void compositeMask(const std::vector<uint8_t>& mask, const Color4B& color, std::vector<uint8_t>& canvas) {
    // One mask byte belongs to four canvas bytes, so the canvas must be four times as long as the
    // mask.
    for (size_t i = 0; i < mask.size(); ++i) {
        unsigned m = mask[i];
        if (!m) continue;
        // With m = 128 and an opaque white colour, a is 128 and inv 127. Over an empty canvas each
        // channel becomes 128; over opaque white it is 128 + 127 = 255.
        unsigned a = m * color.a / 255;
        unsigned inv = 255 - a;
        uint8_t* d = &canvas[i * 4];
        d[0] = static_cast<uint8_t>(color.r * a / 255 + d[0] * inv / 255);
        d[1] = static_cast<uint8_t>(color.g * a / 255 + d[1] * inv / 255);
        d[2] = static_cast<uint8_t>(color.b * a / 255 + d[2] * inv / 255);
        d[3] = static_cast<uint8_t>(a + d[3] * inv / 255);
    }
}
}  // namespace

Label* Label::create() {
    return makeLabel([](Label* l) { return l->init(); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeLabel([&](Label* l) { return l->initWithTTF(text, fontFile, fontSize, dimensions, h, v); });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeLabel([&](Label* l) { return l->initWithSystemFont(text, fontName, fontSize, dimensions, h, v); });
}

Label* Label::createWithCharMap(const std::string& file, int w, int h, int start) {
    return makeLabel([&](Label* l) { return l->initWithCharMap(file, w, h, start); });
}

Label* Label::createWithCharMap(Texture2D* texture, int w, int h, int start) {
    return makeLabel([&](Label* l) { return l->initWithCharMap(texture, w, h, start); });
}

Label::~Label() {
    // Gives back the reference taken by initWithCharMap() or composeTexture().
    if (_texture) _texture->release();
}

bool Label::init() { return initWithSystemFont("", "", 12); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    FontFace face = FontCache::getInstance()->resolveFontFile(fontFile);
    // Callers fall back to a system font label by label: one line per file.
    static std::unordered_set<std::string> reported;
    if (!face.valid()) {
        if (reported.insert(fontFile).second) log("Label: font file '%s' not found", fontFile.c_str());
        return false;
    }
    // Opening the face here makes an unreadable file fail the init, so the caller can still choose
    // another font. None of the label's own text settings have been changed by then.
    if (!FontCache::getInstance()->open(face, pixelSizeOf(fontSize))) {
        if (reported.insert(fontFile).second) log("Label: font file '%s' cannot be opened", face.path.c_str());
        return false;
    }
    _type = Type::TTF;
    _fontFile = fontFile;
    // _base* is the face that was asked for; _resolved* is the one the current text is drawn with,
    // which relayout() may replace.
    _basePath = _resolvedPath = face.path;
    _baseIndex = _resolvedIndex = face.index;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = h;
    _vAlign = v;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    relayout();
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    _type = Type::SYSTEM_FONT;
    _fontName = fontName;
    // No valid face is not an error here, unlike in initWithTTF(): the label is still created, and
    // relayout() copes with having no font.
    FontFace face = FontCache::getInstance()->resolveSystemFont(fontName);
    _basePath = _resolvedPath = face.path;
    _baseIndex = _resolvedIndex = face.index;
    _fontSize = fontSize > 0 ? fontSize : 12;
    _dimensions = dimensions;
    _hAlign = h;
    _vAlign = v;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    relayout();
    return true;
}

bool Label::initWithCharMap(const std::string& file, int w, int h, int start) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) {
        log("Label: character map '%s' unavailable", file.c_str());
        return false;
    }
    return initWithCharMap(t, w, h, start);
}

bool Label::initWithCharMap(Texture2D* texture, int w, int h, int start) {
    if (!texture || w <= 0 || h <= 0) {
        log("Label: character map needs a picture and a glyph size (got %dx%d)", w, h);
        return false;
    }
    if (!Node::init()) return false;
    _type = Type::CHARMAP;
    // Retained before the old one is released, so passing the texture the label already holds
    // cannot drop its last reference.
    texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    _itemWidth = w;
    _itemHeight = h;
    _startChar = start;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

// Counts codepoints, not bytes, so a two-byte "é" counts as one; line breaks count as well.
int Label::getStringLength() const { return static_cast<int>(utf8ToCodepoints(_text).size()); }

void Label::setSystemFontName(const std::string& name) {
    // The same name still goes through when the label was using a font file, because the type has
    // to change too.
    if (_type == Type::CHARMAP || (name == _fontName && _type == Type::SYSTEM_FONT)) return;
    _type = Type::SYSTEM_FONT;
    _fontName = name;
    FontFace face = FontCache::getInstance()->resolveSystemFont(name);
    _basePath = _resolvedPath = face.path;
    _baseIndex = _resolvedIndex = face.index;
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (_type == Type::CHARMAP || size <= 0 || size == _fontSize) return;
    _fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which relayout() takes as no fixed size on that axis.
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == _dimensions) return;
    _dimensions = d;
    relayout();
}

void Label::setMaxLineWidth(float w) {
    if (w == _maxLineWidth) return;
    // Takes effect in relayout() while no fixed width is set, and limits wrapping without widening
    // the box.
    _maxLineWidth = std::max(0.f, w);
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    // Alignment moves lines inside a box whose size and line breaks stay the same, so new pixels
    // are enough.
    _pixelsDirty = true;
}

void Label::setLineSpacing(float extra) {
    _lineSpacing = extra;
    relayout();
}

void Label::setTextColor(const Color4B& c) {
    if (c == _textColor) return;
    _textColor = c;
    // The text colour is baked into the texture. The node's own colour and opacity are applied to
    // the quad in draw() and need no new pixels.
    _pixelsDirty = true;
}

void Label::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    _outlineSize = std::max(0, size);
    // Effects change padding(), and with it the wrap width and the box size, so new pixels alone
    // would not do.
    relayout();
}

void Label::enableGlow(const Color4B& color) {
    _glow = true;
    _glowColor = color;
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = std::max(0, blurRadius);
    relayout();
}

void Label::disableEffect() {
    _outlineSize = 0;
    _glow = false;
    _shadow = false;
    relayout();
}

TTF_Font* Label::primaryFont() {
    return FontCache::getInstance()->open(FontFace{_basePath, _baseIndex}, pixelSizeOf(_fontSize));
}

// Space kept free on each side of the text for the effects. At 24 px, an outline of 2 gives 2,
// glow adds 2 * max(2, 3) = 6, and a shadow offset by (2, -3) with blur 1 adds 3 + 1, which makes
// 12. The larger shadow offset counts on all four sides, so the text stays centred in the box.
int Label::padding() const {
    int px = pixelSizeOf(_fontSize);
    int pad = _outlineSize;
    // max(2, px / 8) is also glowSize in composeTexture(); the two have to change together.
    if (_glow) pad += 2 * std::max(2, px / 8);
    if (_shadow)
        pad += static_cast<int>(std::ceil(std::max(std::fabs(_shadowOffset.width), std::fabs(_shadowOffset.height)))) +
               _shadowBlur;
    return pad;
}

int Label::measure(TTF_Font* f, const std::string& s) const {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // A failed measurement counts as width 0, so such text is treated as fitting.
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length of a UTF-8 sequence from its first byte. Stray continuation bytes and invalid lead bytes
// count as 1, so the loops that use this move on even through malformed text.
static size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Keeps spaces at a line break out of the measured width, where they would shift centred or
// right-aligned text. It also drops the '\r' left over from "\r\n" line ends.
static std::string trimRight(const std::string& s) {
    size_t e = s.size();
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(0, e);
}

void Label::wrapParagraph(TTF_Font* f, const std::string& para, int avail, std::vector<Line>& out) {
    // An `avail` of 0 means no limit. An empty paragraph also ends here and adds an empty line,
    // which is how blank lines keep their height.
    if (avail <= 0 || measure(f, para) <= avail) {
        std::string t = trimRight(para);
        out.push_back({t, measure(f, t)});
        return;
    }
    // Units: a word with its trailing spaces, or one CJK character.
    std::vector<std::string> units;
    size_t i = 0;
    while (i < para.size()) {
        size_t start = i;
        size_t n = utf8Len(static_cast<unsigned char>(para[i]));
        std::vector<uint32_t> cp = utf8ToCodepoints(para.substr(i, n));
        if (!cp.empty() && isCJKCodepoint(cp[0])) {
            i += n;
        } else {
            // If the unit starts with a space, this loop does nothing and the one after it takes
            // the spaces, so each round still consumes something.
            while (i < para.size() && para[i] != ' ') {
                size_t m = utf8Len(static_cast<unsigned char>(para[i]));
                std::vector<uint32_t> c2 = utf8ToCodepoints(para.substr(i, m));
                // A CJK character ends the word in front of it even without a space, so a line may
                // break between the two.
                if (i > start && !c2.empty() && isCJKCodepoint(c2[0])) break;
                i += m;
            }
        }
        while (i < para.size() && para[i] == ' ') ++i;
        // "ab cd" gives the units "ab " and "cd". Trailing spaces stay with their unit, so joining
        // the units again restores the paragraph.
        units.push_back(para.substr(start, i - start));
    }
    std::string line;
    for (const std::string& u : units) {
        std::string cand = line + u;
        // Measured as one joined string, so kerning between units counts, and without trailing
        // spaces, which may hang past the edge.
        if (measure(f, trimRight(cand)) <= avail) {
            line = cand;
            continue;
        }
        // The unit does not fit behind the current line, so that line is finished and the unit is
        // tried on a fresh one.
        if (!line.empty()) {
            std::string t = trimRight(line);
            out.push_back({t, measure(f, t)});
            line.clear();
        }
        if (measure(f, trimRight(u)) <= avail) {
            line = u;
            continue;
        }
        // A word wider than the line is cut between characters.
        for (size_t k = 0; k < u.size();) {
            size_t m = utf8Len(static_cast<unsigned char>(u[k]));
            std::string c = u.substr(k, m);
            // The check for an empty line puts at least one character on each line, even one that
            // is wider than `avail`. What is left after the cut stays in `line`, and the next unit
            // may still join it.
            if (!line.empty() && measure(f, trimRight(line + c)) > avail) {
                std::string t = trimRight(line);
                out.push_back({t, measure(f, t)});
                line.clear();
            }
            line += c;
            k += m;
        }
    }
    // The last line is still pending when the units run out.
    if (!line.empty() || out.empty()) {
        std::string t = trimRight(line);
        out.push_back({t, measure(f, t)});
    }
}

void Label::relayout() {
    _lines.clear();
    if (_type == Type::CHARMAP) {
        buildCharMapQuads();
        return;
    }
    FontCache* fc = FontCache::getInstance();
    // Starts from the requested face each time, so a label returns to its own font once the text
    // no longer needs a substitute.
    _resolvedPath = _basePath;
    _resolvedIndex = _baseIndex;
    TTF_Font* f = primaryFont();
    if (f && !_text.empty()) {
        const std::vector<uint32_t> cps = utf8ToCodepoints(_text);
        std::vector<uint32_t> missing = FontCache::missingGlyphs(f, cps);
        // Characters no installed font has cannot be helped by another face.
        missing.erase(std::remove_if(missing.begin(), missing.end(),
                                     [fc](uint32_t c) { return fc->hasUncoverable(c); }),
                      missing.end());
        if (!missing.empty()) {
            // The whole text in one face that has every glyph.
            std::vector<uint32_t> needed;
            // Each character is asked for once; spaces and control characters are left out because
            // they need no glyph.
            for (uint32_t c : cps)
                if (c > 0x20 && std::find(needed.begin(), needed.end(), c) == needed.end()) needed.push_back(c);
            FontFace alt = fc->findFaceCovering(needed, _type == Type::SYSTEM_FONT ? _fontName : "");
            TTF_Font* af = alt.valid() ? fc->open(alt, pixelSizeOf(_fontSize)) : nullptr;
            // If no substitute is found or it cannot be opened, the label stays with its own face.
            if (af) {
                _resolvedPath = alt.path;
                _resolvedIndex = alt.index;
                f = af;
            }
        }
    }
    // Without a font the box keeps the requested dimensions. _lines is empty, so composeTexture()
    // will drop the texture and nothing is drawn.
    if (!f) {
        _lineSkip = 0;
        _textWidth = _textHeight = 0;
        _boxWidth = static_cast<int>(_dimensions.width);
        _boxHeight = static_cast<int>(_dimensions.height);
        setContentSize(_dimensions);
        _pixelsDirty = true;
        return;
    }
    const int pad = padding();
    // A fixed width takes precedence over the maximum line width.
    float wrap = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    // The padding comes off both sides: a width of 200 with a pad of 12 leaves 176. The lower
    // bound of 1 matters because 0 would switch wrapping off.
    int avail = wrap > 0 ? std::max(1, static_cast<int>(wrap) - 2 * pad) : 0;
    if (!_text.empty()) {
        size_t start = 0;
        while (true) {
            size_t nl = _text.find('\n', start);
            // A trailing line break yields one more, empty paragraph: "a\n" becomes two lines.
            std::string para = _text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            wrapParagraph(f, para, avail, _lines);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    // Negative spacing may pull lines together, but each line still starts at least one pixel
    // below the one before.
    _lineSkip = std::max(1, TTF_FontLineSkip(f) + static_cast<int>(std::lround(_lineSpacing)));
    _textWidth = 0;
    for (const Line& l : _lines) _textWidth = std::max(_textWidth, l.width);
    // The last line needs its full glyph height even when the line step is smaller: three lines
    // with step 24 and font height 30 take 72 + 6 = 78.
    const int lastExtra = _lines.empty() ? 0 : std::max(0, TTF_FontHeight(f) - _lineSkip);
    _textHeight = _lines.empty() ? 0 : static_cast<int>(_lines.size()) * _lineSkip + lastExtra;
    // A fixed size is rounded up to whole pixels and used as it is; otherwise the box is the text
    // plus padding on both sides, or 0 when there are no lines.
    _boxWidth = _dimensions.width > 0 ? static_cast<int>(std::ceil(_dimensions.width))
                                      : (_lines.empty() ? 0 : _textWidth + 2 * pad);
    _boxHeight = _dimensions.height > 0 ? static_cast<int>(std::ceil(_dimensions.height))
                                        : (_lines.empty() ? 0 : _textHeight + 2 * pad);
    setContentSize(Size(static_cast<float>(_boxWidth), static_cast<float>(_boxHeight)));
    // Composing is put off until the label is updated or drawn, so several setters in a row cost
    // one composition.
    _pixelsDirty = true;
}

void Label::updateContent() {
    // A character map's texture is the grid picture itself and must not be composed over.
    if (_type != Type::CHARMAP && _pixelsDirty) composeTexture();
}

void Label::composeTexture() {
    // Cleared before the work, so a face that will not open does not set off a new attempt through
    // this flag on each draw.
    _pixelsDirty = false;
    static constexpr int kMaxSide = 8192;
    if (_boxWidth > kMaxSide || _boxHeight > kMaxSide)
        log("Label: text box %dx%d is cut to %d points a side", _boxWidth, _boxHeight, kMaxSide);
    const int w = std::min(_boxWidth, kMaxSide), h = std::min(_boxHeight, kMaxSide);
    // With nothing to show the texture is dropped, which draw() takes as a label without pixels.
    if (w <= 0 || h <= 0 || _lines.empty()) {
        if (_texture) _texture->release();
        _texture = nullptr;
        return;
    }
    FontCache* fc = FontCache::getInstance();
    const FontFace face{_resolvedPath, _resolvedIndex};
    const int px = pixelSizeOf(_fontSize);
    TTF_Font* f = fc->open(face, px);
    if (!f) return;
    // These fonts draw the same glyphs grown by the given outline size. A null one makes `layer`
    // skip its part.
    TTF_Font* fo = _outlineSize > 0 ? fc->open(face, px, _outlineSize) : nullptr;
    const int glowSize = std::max(2, px / 8);
    TTF_Font* fg = _glow ? fc->open(face, px, _outlineSize + glowSize) : nullptr;
    const int pad = padding();

    int y0;
    switch (_vAlign) {
        case TextVAlignment::TOP: y0 = pad; break;
        // In a box 60 high with text 40 high and a pad of 4, the first line starts at 4 for top,
        // 10 for centre and 16 for bottom.
        case TextVAlignment::CENTER: y0 = (h - _textHeight) / 2; break;
        default: y0 = h - pad - _textHeight; break;
    }
    auto lineX = [&](const Line& l) {
        switch (_hAlign) {
            case TextHAlignment::LEFT: return pad;
            case TextHAlignment::CENTER: return (w - l.width) / 2;
            default: return w - pad - l.width;
        }
    };
    // One pair of buffers for every label: a label whose text changes (a
    // score, a clock) composes into the same memory each time. Composing
    // calls nothing that composes again. A very large box gives its memory
    // back afterwards.
    static thread_local std::vector<uint8_t> canvas, mask;
    canvas.assign(static_cast<size_t>(w) * h * 4, 0);
    mask.assign(static_cast<size_t>(w) * h, 0);
    struct Trim {
        // Runs when the function returns, after the texture has taken the pixels. The limit of 4
        // MiB is what a 1024 by 1024 canvas needs at four bytes a pixel.
        ~Trim() {
            constexpr size_t kKeep = size_t(4) << 20;
            if (canvas.capacity() > kKeep) std::vector<uint8_t>().swap(canvas);
            if (mask.capacity() > kKeep) std::vector<uint8_t>().swap(mask);
        }
    } trim;
    auto layer = [&](TTF_Font* font, int grow, int dx, int dy, int blur, const Color4B& color) {
        if (!font) return;
        // The mask is shared by the layers, so what the previous one left has to go first.
        std::fill(mask.begin(), mask.end(), 0);
        for (size_t i = 0; i < _lines.size(); ++i) {
            const Line& l = _lines[i];
            // An outlined glyph picture is larger by `grow` on its left and top, so it is moved
            // back by that much to stay centred on the plain glyphs.
            stampText(font, l.text, lineX(l) - grow + dx, y0 + static_cast<int>(i) * _lineSkip - grow + dy, mask, w, h);
        }
        blurMask(mask, w, h, blur);
        compositeMask(mask, color, canvas);
    };
    // The layers are blended from back to front: shadow, glow, outline, then the text itself.
    if (_shadow) {
        int dx = static_cast<int>(std::lround(_shadowOffset.width));
        // The offset has y pointing up while canvas rows run down, so an offset of (2, -3) becomes
        // dx = 2, dy = 3.
        int dy = -static_cast<int>(std::lround(_shadowOffset.height));
        // With an outline the shadow is cast by the outlined shape, otherwise by the plain glyphs.
        layer(fo ? fo : f, fo ? _outlineSize : 0, dx, dy, _shadowBlur, _shadowColor);
    }
    if (fg) layer(fg, _outlineSize + glowSize, 0, 0, glowSize, _glowColor);
    if (fo) layer(fo, _outlineSize, 0, 0, 0, _outlineColor);
    layer(f, 0, 0, 0, 0, _textColor);

    if (!_texture) {
        _texture = Texture2D::create();
        // This reference is the label's own, matched by the release in the destructor or when the
        // text becomes empty.
        _texture->retain();
        _texture->initWithData(canvas.data(), w, h, true);
    } else {
        _texture->updateWithData(canvas.data(), w, h, true);
    }
    // The first canvas row is the top of the text, so v = 0 belongs to the upper corners.
    _quad.tl.uv = Vec2(0, 0);
    _quad.tr.uv = Vec2(1, 0);
    _quad.bl.uv = Vec2(0, 1);
    _quad.br.uv = Vec2(1, 1);
}

void Label::buildCharMapQuads() {
    // Counters change their text every frame: decode in place rather than
    // into a codepoint vector; the quads vector keeps its capacity.
    _glyphQuads.clear();
    if (!_texture) return;
    const float W = static_cast<float>(_texture->getPixelsWide()), H = static_cast<float>(_texture->getPixelsHigh());
    // At least one column and row, so the division and remainder below never use zero, even when a
    // cell is larger than the picture.
    const int cols = std::max(1, static_cast<int>(W) / _itemWidth);
    const int rows = std::max(1, static_cast<int>(H) / _itemHeight);
    size_t count = 0;
    // `count` goes up in the loop header, so characters skipped with `continue` still take up a
    // cell.
    for (size_t at = 0; at < _text.size(); ++count) {
        const size_t i = count;
        // With a start character of 32 and 16 columns, 'A' (65) gives index 33, which is column 1
        // of row 2.
        long idx = static_cast<long>(nextCodepoint(_text, at)) - _startChar;
        if (idx < 0 || idx >= static_cast<long>(cols) * rows) continue;  // blank cell
        int col = static_cast<int>(idx % cols), row = static_cast<int>(idx / cols);
        Quad q{};
        float x0 = static_cast<float>(i) * _itemWidth, x1 = x0 + _itemWidth;
        // Positions are in the label's own space, from its lower left corner; draw() applies the
        // node's transform.
        transformQuad(q, AffineTransform::IDENTITY, x0, 0, x1, static_cast<float>(_itemHeight));
        float l = col * _itemWidth / W, r = (col + 1) * _itemWidth / W;
        // Row 0 is at the top of the picture and v grows downwards, so `t` is the smaller value.
        float t = row * _itemHeight / H, b = (row + 1) * _itemHeight / H;
        q.bl.uv = Vec2(l, b);
        q.br.uv = Vec2(r, b);
        q.tl.uv = Vec2(l, t);
        q.tr.uv = Vec2(r, t);
        _glyphQuads.push_back(q);
    }
    setContentSize(Size(static_cast<float>(count * _itemWidth), count == 0 ? 0.f : static_cast<float>(_itemHeight)));
}

void Label::draw(Renderer* renderer, const AffineTransform& t, uint32_t flags) {
    (void)flags;
    // A fully transparent label also skips composing; its pixels stay dirty until it can be seen.
    if (_displayedOpacity == 0) return;
    // Premultiplied to match the composed canvas.
    const Color4B color = premultipliedColor(_displayedColor, _displayedOpacity);
    if (_type == Type::CHARMAP) {
        if (_glyphQuads.empty() || !_texture) return;
        uint32_t name = _texture->getName();
        if (!name) return;
        // Copies are transformed rather than _glyphQuads itself; otherwise each frame's transform
        // would be applied on top of the last one.
        _drawQuads.resize(_glyphQuads.size());
        for (size_t i = 0; i < _glyphQuads.size(); ++i) {
            Quad& q = _drawQuads[i];
            q = _glyphQuads[i];
            // The stored quads are upright rectangles, so two opposite corners are enough to
            // rebuild all four.
            transformQuad(q, t, _glyphQuads[i].bl.pos.x, _glyphQuads[i].bl.pos.y, _glyphQuads[i].tr.pos.x,
                          _glyphQuads[i].tr.pos.y);
            setQuadColor(q, color);
        }
        renderer->addQuads(_drawQuads.data(), static_cast<uint32_t>(_drawQuads.size()), name, _blendFunc, _globalZOrder);
        return;
    }
    // Also after the GL context was replaced: the old texture is gone.
    if (_pixelsDirty || (_texture && !_texture->getName())) composeTexture();
    if (!_texture) return;
    uint32_t name = _texture->getName();
    if (!name) return;
    // The quad covers the whole box including its padding, so the effects around the text are
    // drawn too.
    transformQuad(_quad, t, 0, 0, static_cast<float>(_boxWidth), static_cast<float>(_boxHeight));
    setQuadColor(_quad, color);
    renderer->addQuads(&_quad, 1, name, _blendFunc, _globalZOrder);
}

}  // namespace eng
