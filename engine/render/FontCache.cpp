/*
 * Finds font files by name, by system family or by the characters they must contain, and keeps the
 * opened SDL_ttf fonts. The lookups yield a FontFace, a path with a face index, which open() turns
 * into a shared TTF_Font for one size and outline. missingGlyphs() tells what such a font lacks,
 * and findFaceCovering() looks for a face that has a given set of characters. Failures are
 * remembered along with successes, so repeated requests do not search again. The UTF-8 helpers at
 * the end turn text into the code points these functions take.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace eng {

FontCache* FontCache::getInstance() {
    static FontCache* c = new FontCache();
    return c;
}

// Tries the name as given, then, if it has no slash, inside fonts/: "a.ttf" is also looked for as
// "fonts/a.ttf". The path stays empty when neither exists.
FontFace FontCache::resolveFontFile(const std::string& fileName) {
    FontFace f;
    if (fileName.empty()) return f;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fileName);
    if (full.empty() && fileName.find('/') == std::string::npos) full = fu->fullPathForFilename("fonts/" + fileName);
    f.path = full;
    return f;
}

// System fonts through fontconfig; the browser build has its own table of
// preloaded faces instead (FontCacheFacesWeb.cpp).
#ifndef __EMSCRIPTEN__
bool FontCache::initLibraries() {
    // Each library gets a single attempt. The result speaks for SDL_ttf alone, so font files can
    // still be opened when fontconfig did not start.
    if (!_initTried) {
        _initTried = true;
        if (TTF_WasInit() || TTF_Init() == 0) _ttfReady = true;
        else log("FontCache: SDL_ttf cannot start: %s", TTF_GetError());
        if (FcInit()) _fcReady = true;
        else log("FontCache: fontconfig cannot start; system fonts unavailable");
    }
    return _ttfReady;
}

// Fontconfig returns its nearest font even when that lacks some requested characters, so with a
// charset the answer is checked and an incomplete font gives an empty face. charsetOut is filled
// even then, and the caller must destroy what it receives.
FontFace FontCache::match(const std::string& pattern, const std::vector<uint32_t>* charset, FcCharSet** charsetOut,
                          const char* lang) {
    FontFace out;
    if (!_fcReady) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return out;
    FcCharSet* cs = nullptr;
    if (charset) {
        cs = FcCharSetCreate();
        for (uint32_t c : *charset) FcCharSetAddChar(cs, c);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
    }
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    if (m) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
            bool covers = true;
            FcCharSet* have = nullptr;
            if (FcPatternGetCharSet(m, FC_CHARSET, 0, &have) != FcResultMatch) have = nullptr;
            if (cs) {
                if (have) {
                    for (uint32_t c : *charset)
                        if (!FcCharSetHasChar(have, c)) covers = false;
                } else {
                    covers = false;
                }
            }
            // The set belongs to the matched pattern, which is destroyed below, hence the copy.
            // The file name is copied into a std::string for the same reason.
            if (charsetOut && have) *charsetOut = FcCharSetCopy(have);
            if (covers) {
                out.path = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
            }
        }
        FcPatternDestroy(m);
    }
    if (cs) FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return out;
}

// Tries a file if the name has a dot, then the family, then sans-serif. The outcome is stored even
// if nothing was found, so the log line appears once per family.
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
    if (!f.valid() && !family.empty()) f = match(family, nullptr);
    if (!f.valid()) f = match("sans-serif", nullptr);
    if (!f.valid()) log("FontCache: no system font for '%s'", family.c_str());
    _families[family] = f;
    return f;
}

namespace {
// Fontconfig's language for the player's language, so that a Japanese player
// gets Japanese glyph forms and a traditional Chinese one traditional forms
// where such fonts are installed.
const char* fontLanguage() {
    switch (Device::getCurrentLanguage()) {
        case LanguageType::JAPANESE: return "ja";
        case LanguageType::CHINESE_TRADITIONAL: return "zh-tw";
        case LanguageType::CHINESE: return "zh-cn";
        default: return nullptr;
    }
}
}  // namespace

// A face is reused only for the language it was found under, since another language may prefer
// other glyph forms for the same characters.
const FontCache::Fallback* FontCache::knownFaceCovering(const std::vector<uint32_t>& codepoints,
                                                        const std::string& lang) const {
    for (const Fallback& f : _fallbacks) {
        if (f.lang != lang) continue;
        bool all = true;
        for (uint32_t c : codepoints)
            if (!FcCharSetHasChar(f.charset, c)) {
                all = false;
                break;
            }
        if (all) return &f;
    }
    return nullptr;
}

FontFace FontCache::findFaceCovering(const std::vector<uint32_t>& codepoints, const std::string& family) {
    initLibraries();
    if (!_fcReady) return FontFace{};
    std::vector<uint32_t> wanted;
    wanted.reserve(codepoints.size());
    // One character that no font has would make every match fail for the whole text, so those
    // already known are left out.
    for (uint32_t c : codepoints)
        if (!_uncoverable.count(c)) wanted.push_back(c);
    if (wanted.empty()) return FontFace{};
    const char* lang = fontLanguage();
    const std::string langKey = lang ? lang : "";
    if (const Fallback* known = knownFaceCovering(wanted, langKey)) return known->face;

    const std::string pattern = family.empty() ? "sans-serif" : family;
    FcCharSet* have = nullptr;
    FontFace f = match(pattern, &wanted, &have, lang);
    if (!f.valid()) {
        // Find the characters no installed font has (each asked about once),
        // then look again for the rest.
        std::vector<uint32_t> rest, lost;
        // The rejected font's own character set saves queries. If the text needs A, B and C and
        // that font has A and B, only C is asked about; if no font has C, the second search is for
        // A and B.
        for (uint32_t c : wanted) {
            if (have && FcCharSetHasChar(have, c)) {
                rest.push_back(c);
                continue;
            }
            const std::vector<uint32_t> one{c};
            if (match("sans-serif", &one).valid()) rest.push_back(c);
            else lost.push_back(c);
        }
        for (uint32_t c : lost) _uncoverable.insert(c);
        // The flag is shared with the message below, so once either is logged the other stays
        // silent.
        if (!lost.empty() && !_coverageProblemLogged) {
            _coverageProblemLogged = true;
            log("FontCache: no installed font has U+%04X%s; texts with such characters are drawn without them",
                static_cast<unsigned>(lost.front()), lost.size() > 1 ? " and others" : "");
        }
        // Released here because the second match stores a new set in the same pointer.
        if (have) FcCharSetDestroy(have);
        have = nullptr;
        if (const Fallback* known = knownFaceCovering(rest, langKey)) return known->face;
        f = rest.empty() ? FontFace{} : match(pattern, &rest, &have, lang);
        if (!f.valid() && !rest.empty() && !_coverageProblemLogged) {
            _coverageProblemLogged = true;
            log("FontCache: no installed font has every character of a text (U+%04X among them); "
                "such texts are drawn with gaps", static_cast<unsigned>(rest.front()));
        }
    }
    // On success the set's ownership passes to _fallbacks, where knownFaceCovering() reads it;
    // otherwise it is freed here.
    if (f.valid() && have) _fallbacks.push_back(Fallback{f, have, langKey});
    else if (have) FcCharSetDestroy(have);
    return f;
}

#endif  // !__EMSCRIPTEN__

// The returned font is shared and stays owned by the cache, so callers must not close it. Null
// means an unusable face, a size of zero or less, or a failed start or open.
TTF_Font* FontCache::open(const FontFace& face, int pixelSize, int outline) {
    if (!face.valid() || pixelSize <= 0 || !initLibraries()) return nullptr;
    // Clamped before the key is built, so sizes 1200 and 1500 share one entry.
    if (pixelSize > 1000) pixelSize = 1000;
    // The outline is a setting on the font object itself, so each width needs its own object. Face
    // 1 of /f/a.ttc at 24 pixels with outline 2 gets the key "/f/a.ttc#1@24o2".
    std::string key = face.path + "#" + std::to_string(face.index) + "@" + std::to_string(pixelSize) + "o" +
                      std::to_string(outline);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    // Failures are kept without size or outline: a face that could not be opened once is not tried
    // at other sizes until clear().
    std::string fileKey = face.path + "#" + std::to_string(face.index);
    if (_failed.count(fileKey)) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!f) {
        log("FontCache: cannot open font '%s': %s", face.path.c_str(), TTF_GetError());
        _failed[fileKey] = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    _fonts[key] = f;
    return f;
}

// Lists each missing character once, in order of first appearance. Control characters, the space
// and the ideographic space U+3000 have nothing to draw, so they never count as missing.
std::vector<uint32_t> FontCache::missingGlyphs(TTF_Font* font, const std::vector<uint32_t>& cps) {
    std::vector<uint32_t> out;
    if (!font) return out;
    for (uint32_t c : cps) {
        if (c <= 0x20 || c == 0x3000 || (c >= 0x7F && c < 0xA0)) continue;
        if (!TTF_GlyphIsProvided32(font, c)) {
            bool seen = false;
            for (uint32_t o : out) seen |= o == c;
            if (!seen) out.push_back(c);
        }
    }
    return out;
}

// Every pointer handed out by open() is dead after this. Faces that failed get another chance,
// while resolved families and fallback faces are kept.
void FontCache::clear() {
    for (auto& kv : _fonts) TTF_CloseFont(kv.second);
    _fonts.clear();
    _failed.clear();
}

// Needs i < s.size() and always moves i forward. The lead byte gives the length, and each
// following byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042. A bad or cut-off sequence yields
// U+FFFD and skips just one byte, so decoding resumes at the next one; E3 81 at the end of a text
// gives two of them.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
    const size_t n = s.size();
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { ++i; return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::vector<uint32_t> utf8ToCodepoints(const std::string& s) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is always enough room.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(nextCodepoint(s, i));
    return out;
}

// The ranges include kana, Hangul syllables and fullwidth forms: fullwidth A (U+FF21) counts,
// plain A (U+0041) does not.
bool isCJKCodepoint(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

}  // namespace eng
