#pragma once
// The list of every picture the game loads: its file name, which folder of the
// search path list it lands in, and how to draw it.
#include <functional>
#include <string>
#include <vector>

#include "Art.h"

namespace assetgen {

enum class Place {
    Style,     // one copy per look: res/style/style_day and res/style/style_night
    Language,  // one copy per wording: res/language/en and res/language/cn
    Common,    // one copy in a fixed folder
};

struct Asset {
    std::string name;    // file name the game asks for
    Place place = Place::Common;
    std::string folder;  // for Place::Common, relative to the output root (e.g. "res/game/enemy")
    std::string group;   // heading on the contact sheet
    std::function<CanvasPtr(const Variant&)> draw;
};

// One file to write: an asset drawn in one variant.
struct Job {
    const Asset* asset = nullptr;
    Variant variant;
    std::string relPath;  // relative to the output root
};

class Catalog {
public:
    void add(Asset a) { _assets.push_back(std::move(a)); }
    void addStyle(const std::string& group, const std::string& name, std::function<CanvasPtr(const Variant&)> f) {
        add({name, Place::Style, "", group, std::move(f)});
    }
    void addLanguage(const std::string& group, const std::string& name, std::function<CanvasPtr(const Variant&)> f) {
        add({name, Place::Language, "", group, std::move(f)});
    }
    void addCommon(const std::string& group, const std::string& folder, const std::string& name,
                   std::function<CanvasPtr(const Variant&)> f) {
        add({name, Place::Common, folder, group, std::move(f)});
    }
    const std::vector<Asset>& assets() const { return _assets; }
    std::vector<Job> jobs() const;

private:
    std::vector<Asset> _assets;
};

// Folder names of the variants, relative to the output root.
std::string styleFolder(bool night);
std::string languageFolder(bool cn);

// Each art module adds its pictures.
void addTargetArt(Catalog& c);    // targets, decoys, rings, attack and hit pictures
void addHudArt(Catalog& c);       // crosshairs, digits, hearts, fever bar, remarks, end marks
void addMenuArt(Catalog& c);      // buttons, boards, frames, cards, rank pictures
void addScreenArt(Catalog& c);    // title, loading, credits, share picture, backdrop squares
Catalog buildCatalog();

// Digit strips: glyph cell size and glyph count (the one after "9" is the sign).
struct DigitStrip {
    const char* name;
    int glyphW, glyphH, glyphs;
};
const std::vector<DigitStrip>& digitStrips();

// Target picture widths of kinds 1..6 (the radius is half of it) and ring rates.
int targetWidth(int kind);
const double* ringRates(int kind);  // five slots, innermost first, 0 = empty

}  // namespace assetgen
