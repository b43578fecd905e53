// The browser has no fontconfig and no system fonts the page can open: the
// families the game names map to the faces it preloads, and whether a face
// covers a text is asked of the face itself (SDL_ttf's glyph query).
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/FontCache.h"

namespace eng {

namespace {

constexpr const char* kLatinFace = "fonts/en_content.ttf";
// The game's own Chinese face also has the kana and kanji its Japanese texts use.
constexpr const char* kCjkFace = "fonts/cn_content.ttf";
// Glyph queries do not depend on the size; any opened size will do.
constexpr int kQuerySize = 16;

bool cjkFamily(std::string f) {
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"cjk", "wqy", "hei", "song", "kai", "ming", "yahei", "pingfang", "gothic", "mincho",
                             "chinese", "japanese", "zh", "ja"})
        if (f.find(word) != std::string::npos) return true;
    return false;
}

bool cjkLanguage() {
    switch (Device::getCurrentLanguage()) {
        case LanguageType::JAPANESE:
        case LanguageType::CHINESE_TRADITIONAL:
        case LanguageType::CHINESE: return true;
        default: return false;
    }
}

}  // namespace

bool FontCache::initLibraries() {
    if (!_initTried) {
        _initTried = true;
        if (TTF_WasInit() || TTF_Init() == 0) _ttfReady = true;
        else log("FontCache: SDL_ttf cannot start: %s", TTF_GetError());
    }
    return _ttfReady;
}

FontFace FontCache::match(const std::string& pattern, const std::vector<uint32_t>* charset, FcCharSet**,
                          const char*) {
    // "Arial", "sans-serif" and every other Latin family: the bundled face.
    FontFace f = resolveFontFile(cjkFamily(pattern) ? kCjkFace : kLatinFace);
    if (!f.valid() || !charset) return f;
    TTF_Font* font = open(f, kQuerySize);
    if (!font || !missingGlyphs(font, *charset).empty()) return FontFace{};
    return f;
}

FontFace FontCache::resolveSystemFont(const std::string& family) {
    initLibraries();
    auto it = _families.find(family);
    if (it != _families.end()) return it->second;
    FontFace f;
    struct stat st;
    if (!family.empty() && family.find('.') != std::string::npos) {
        // A file name given as a system font.
        if (stat(family.c_str(), &st) == 0) f.path = family;
        else f = resolveFontFile(family);
    }
    if (!f.valid()) f = match(family.empty() ? "sans-serif" : family, nullptr);
    if (!f.valid()) log("FontCache: no preloaded font for '%s'", family.c_str());
    _families[family] = f;
    return f;
}

const FontCache::Fallback* FontCache::knownFaceCovering(const std::vector<uint32_t>& codepoints,
                                                        const std::string& lang) const {
    for (const Fallback& f : _fallbacks) {
        if (f.lang != lang) continue;
        auto it = _fonts.find(f.face.path + "#" + std::to_string(f.face.index) + "@" + std::to_string(kQuerySize) +
                              "o0");
        if (it != _fonts.end() && missingGlyphs(it->second, codepoints).empty()) return &f;
    }
    return nullptr;
}

FontFace FontCache::findFaceCovering(const std::vector<uint32_t>& codepoints, const std::string& family) {
    if (!initLibraries()) return FontFace{};
    std::vector<uint32_t> wanted;
    for (uint32_t c : codepoints)
        if (!_uncoverable.count(c)) wanted.push_back(c);
    if (wanted.empty()) return FontFace{};
    const std::string langKey = cjkLanguage() ? "cjk" : "";
    if (const Fallback* known = knownFaceCovering(wanted, langKey)) return known->face;

    // The family's own face first, then the other preloaded one.
    const std::string first = family.empty() ? "sans-serif" : family;
    const std::string second = cjkFamily(first) ? "sans-serif" : "cjk";
    auto covering = [&](const std::vector<uint32_t>& cps) {
        FontFace f = match(first, &cps);
        if (!f.valid()) f = match(second, &cps);
        return f;
    };
    FontFace f = covering(wanted);
    if (!f.valid()) {
        // Leave out the characters no preloaded face has (each asked about once).
        std::vector<uint32_t> rest;
        for (uint32_t c : wanted) {
            if (covering({c}).valid()) rest.push_back(c);
            else _uncoverable.insert(c);
        }
        if (rest.size() < wanted.size() && !_coverageProblemLogged) {
            _coverageProblemLogged = true;
            log("FontCache: no preloaded font has some characters of a text; they are drawn without them");
        }
        f = rest.empty() ? FontFace{} : covering(rest);
    }
    if (f.valid()) {
        open(f, kQuerySize);  // kept open for knownFaceCovering
        _fallbacks.push_back(Fallback{f, nullptr, langKey});
    }
    return f;
}

}  // namespace eng
