/*
 * Expands the registered assets into a flat list of files to write, one job for each variant an
 * asset needs. The art modules fill the catalog in buildCatalog, and jobs then pairs each asset
 * with its variants and relative paths.
 */
#include "Catalog.h"

namespace assetgen {

std::string styleFolder(bool night) { return night ? "res/style/style_night" : "res/style/style_day"; }
std::string languageFolder(bool cn) { return cn ? "res/language/cn" : "res/language/en"; }

std::vector<Job> Catalog::jobs() const {
    std::vector<Job> out;
    // Each job points into _assets, so keep the catalog alive and add nothing while jobs are in
    // use.
    for (const Asset& a : _assets) {
        switch (a.place) {
        case Place::Style:
            for (bool night : {false, true}) out.push_back({&a, {night, false}, styleFolder(night) + "/" + a.name});
            break;
        case Place::Language:
            for (bool cn : {false, true}) out.push_back({&a, {false, cn}, languageFolder(cn) + "/" + a.name});
            break;
        case Place::Common:
            out.push_back({&a, {false, false}, a.folder + "/" + a.name});
            break;
        }
    }
    return out;
}

const std::vector<DigitStrip>& digitStrips() {
    static const std::vector<DigitStrip> strips = {
        {"normal_number_bonus.png", 49, 56, 11},
        {"fever_number_bonus.png", 50, 57, 11},
        {"combo_number.png", 28, 39, 11},
        {"fever_score.png", 57, 126, 10},
    };
    return strips;
}

Catalog buildCatalog() {
    Catalog c;
    addTargetArt(c);
    addHudArt(c);
    addMenuArt(c);
    addScreenArt(c);
    return c;
}

}  // namespace assetgen
