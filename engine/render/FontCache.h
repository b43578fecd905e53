#pragma once
// TrueType faces for labels: font files through the search paths, system
// families through fontconfig, and a face that covers a given text (CJK).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _TTF_Font TTF_Font;
typedef struct _FcCharSet FcCharSet;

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
    // A face with glyphs for all of `codepoints` that some installed font
    // has, in the look of `family` where fontconfig can; invalid when none
    // has them. Faces found before are tried first, so fontconfig is asked
    // only for characters no earlier face had. Characters no installed font
    // has are logged once per process and then left out of the question.
    FontFace findFaceCovering(const std::vector<uint32_t>& codepoints, const std::string& family = "sans-serif");
    // True once a character of a text was found in no installed font.
    bool hasUncoverable(uint32_t codepoint) const { return _uncoverable.count(codepoint) != 0; }

    // Opened faces stay open; null (logged once) when the file cannot be read.
    TTF_Font* open(const FontFace& face, int pixelSize, int outline = 0);
    // Codepoints (not spaces or controls) the font has no glyph for.
    static std::vector<uint32_t> missingGlyphs(TTF_Font* font, const std::vector<uint32_t>& codepoints);

    void clear();

private:
    FontCache() = default;
    bool initLibraries();
    // `charsetOut`, when given, receives the matched face's character set
    // (owned by the caller) even when it does not cover `charset`.
    FontFace match(const std::string& pattern, const std::vector<uint32_t>* charset, FcCharSet** charsetOut = nullptr,
                   const char* lang = nullptr);
    struct Fallback {
        FontFace face;
        FcCharSet* charset = nullptr;
        std::string lang;  // the player's language it was found for
    };
    const Fallback* knownFaceCovering(const std::vector<uint32_t>& codepoints, const std::string& lang) const;
    bool _ttfReady = false, _fcReady = false, _initTried = false;
    std::unordered_map<std::string, TTF_Font*> _fonts;
    std::unordered_map<std::string, FontFace> _families;
    std::unordered_map<std::string, bool> _failed;
    // Faces that covered a text before, in the order they were found.
    std::vector<Fallback> _fallbacks;
    std::unordered_set<uint32_t> _uncoverable;
    bool _coverageProblemLogged = false;
};

// UTF-8 to codepoints; malformed bytes become U+FFFD.
std::vector<uint32_t> utf8ToCodepoints(const std::string& s);
// The codepoint at byte `i` of `s` (i < s.size()); moves `i` past it.
uint32_t nextCodepoint(const std::string& s, size_t& i);
bool isCJKCodepoint(uint32_t c);

}  // namespace eng
