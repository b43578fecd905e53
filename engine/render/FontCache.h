#pragma once
// TrueType faces for labels: font files through the search paths, system
// families through fontconfig, and a face that covers a given text (CJK).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct FontFace {
    std::string path;
    long index = 0;
    bool valid() const { return !path.empty(); }
};

class FontCache {
public:
    static FontCache* getInstance();

    // A font file through the search paths (also under "fonts/"); invalid when missing.
    FontFace resolveFontFile(const std::string& fileName);
    // A family such as "Arial" through fontconfig; an existing file name
    // is used as is. Falls back to the default sans-serif face.
    FontFace resolveSystemFont(const std::string& family);
    // A face with glyphs for all of `codepoints`; invalid when none has them.
    FontFace findFaceCovering(const std::vector<uint32_t>& codepoints);

    // Opened faces stay open; null (logged once) when the file cannot be read.
    TTF_Font* open(const FontFace& face, int pixelSize, int outline = 0);
    // Codepoints (not spaces or controls) the font has no glyph for.
    static std::vector<uint32_t> missingGlyphs(TTF_Font* font, const std::vector<uint32_t>& codepoints);

    void clear();

private:
    FontCache() = default;
    bool initLibraries();
    FontFace match(const std::string& pattern, const std::vector<uint32_t>* charset);
    bool _ttfReady = false, _fcReady = false, _initTried = false;
    std::unordered_map<std::string, TTF_Font*> _fonts;
    std::unordered_map<std::string, FontFace> _families;
    std::unordered_map<std::string, bool> _failed;
};

// UTF-8 to codepoints; malformed bytes become U+FFFD.
std::vector<uint32_t> utf8ToCodepoints(const std::string& s);
// The codepoint at byte `i` of `s` (i < s.size()); moves `i` past it.
uint32_t nextCodepoint(const std::string& s, size_t& i);
bool isCJKCodepoint(uint32_t c);

}  // namespace eng
