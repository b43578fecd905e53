// Every picture, font and particle description the game names must resolve
// through the search paths in both looks and both languages, and the pictures
// whose geometry the rules depend on must have it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boot/GameBoot.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Plist.h"

namespace fs = std::filesystem;

namespace {

// The environment variable wins over the compiled-in path of the same name; an empty variable
// counts as unset.
std::string resRoot() {
    const char* env = std::getenv("VEYRANT_RES_ROOT");
    return env && *env ? env : VEYRANT_RES_ROOT;
}

struct Look {
    bool night, chinese;
    const char* label;
};
// The order matters: tests that need only the day look take entry 0, and tests that compare styles
// take entries 0 and 1, which share English.
const Look kLooks[] = {{false, false, "day/en"}, {true, false, "night/en"}, {false, true, "day/cn"}, {true, true, "night/cn"}};

// The look as the game boots into it.
void useLook(const Look& l) {
    // The boot sets the search paths, so what resolve() and load() find depends on the last look
    // used. Each test therefore calls useLook before it looks up a name.
    BootOptions boot;
    boot.resRoot = resRoot();
    boot.language = l.chinese ? "zh" : "en";
    boot.night = l.night;
    bootGame(boot);
}

// The tests read an empty result as "not found".
std::string resolve(const std::string& name) { return eng::FileUtils::getInstance()->fullPathForFilename(name); }

// Resource names with their "%d" ranges: {pattern, first, last, first2, last2}.
struct NamePattern {
    const char* pattern;
    // Both ranges include their last number. A name without "%d" leaves them at 0, and expand()
    // never reads them.
    int from = 0, to = 0, from2 = 0, to2 = 0;
};
const NamePattern kResources[] = {
    {"ad_close.png"}, {"ad_validate.png"}, {"aim_%d.png", 0, 7}, {"arrow.png"}, {"bg_square_%d.png", 1, 4},
    {"btn_back.png"}, {"btn_chart.png"}, {"btn_empty.png"}, {"btn_empty_light.png"}, {"btn_info.png"},
    {"btn_music_off.png"}, {"btn_music_on.png"}, {"btn_night_off.png"}, {"btn_night_on.png"},
    {"btn_operation.png"}, {"btn_playmode.png"}, {"btn_rate.png"}, {"btn_redframe.png"}, {"btn_sensivity.png"},
    {"btn_setting.png"}, {"btn_shake_off.png"}, {"btn_shake_on.png"}, {"btn_share.png"}, {"btn_shoot.png"},
    {"btn_sound_off.png"}, {"btn_sound_on.png"}, {"btn_trainmode.png"}, {"btn_wechat_session.png"},
    {"btn_wechat_timeline.png"}, {"card_%d.png", 1, 9}, {"circle.png"}, {"circle_solid_350.png"},
    {"cn_content.ttf"}, {"combo_circle.png"}, {"combo_critical_text.png"}, {"combo_logo.png"},
    {"combo_number.png"}, {"combo_text.png"}, {"developer.png"}, {"effect_shooted.png"}, {"en_content.ttf"},
    {"enemy_%d.png", 1, 6}, {"enemy_bullet.png"}, {"enemy_car.png"}, {"enemy_gun.png"}, {"enemy_hp.png"},
    {"enemy_int_%d_%d.png", 1, 2, 1, 6}, {"enemy_int_progress_%d.png", 1, 2}, {"enemy_obstacle.png"},
    {"enemy_particle.png"}, {"enemy_skull.png"}, {"enemyboss_plate.png"}, {"energy_drop.plist"},
    {"fever_bonustext_%d.png", 1, 5}, {"fever_lighting.png"}, {"fever_number_bonus.png"}, {"fever_score.png"},
    {"fever_tail.png"}, {"frame.png"}, {"game_ready_%d.png", 1, 3}, {"game_ready_go.png"}, {"go_btn_next.png"},
    {"go_btn_replay.png"}, {"go_btn_share.png"}, {"guide_slide.png"}, {"guide_splitline.png"},
    {"guide_touch.png"}, {"hp_01.png"}, {"hp_02.png"}, {"lifeover_logo.png"}, {"lifeover_text.png"},
    {"line.png"}, {"loading.png"}, {"miss_text.png"}, {"newrecord.png"}, {"normal_bonustext_%d.png", 1, 5},
    {"normal_number_bonus.png"}, {"particle_1.png"}, {"progress_bg.png"}, {"progress_bg_fever.png"},
    {"progress_energy.png"}, {"progress_fever_hint.png"}, {"rewardscore_bg.png"}, {"sen_btn_plus.png"},
    {"sen_btn_sub.png"}, {"sen_progress_bg.png"}, {"sen_progress_normal.png"}, {"sen_progress_pick.png"},
    {"set2_btn_empty.png"}, {"set2_btn_exchange.png"}, {"set2_logo_shoot.png"}, {"set_board_aimstyle.png"},
    {"set_option_%d.png", 1, 2}, {"share_logo.jpg"}, {"shoot_empty.png"}, {"text_tryagain.png"},
    {"timeover_logo.png"}, {"timeover_text.png"}, {"title.png"}, {"title_nihongdeng.png"},
    {"tm_button_normal_%d.png", 1, 6}, {"tm_button_selected_%d.png", 1, 6}, {"tm_frame_%d.png", 1, 6},
    {"tm_split_line.png"},
};

// Turns one table row into file names, with the second number running fastest: the enemy_int row
// {1, 2, 1, 6} gives enemy_int_1_1 to enemy_int_1_6, then enemy_int_2_1 to enemy_int_2_6, 12 names
// in all.
std::vector<std::string> expand(const NamePattern& p) {
    std::vector<std::string> out;
    std::string pat = p.pattern;
    size_t first = pat.find("%d");
    if (first == std::string::npos) return {pat};
    // The search resumes two characters on, past the first "%d", or it would find the same one
    // again.
    size_t second = pat.find("%d", first + 2);
    char buf[256];
    for (int a = p.from; a <= p.to; ++a) {
        if (second == std::string::npos) {
            // The table's pattern serves as the format string itself, so a row may hold no
            // conversion other than one or two "%d".
            std::snprintf(buf, sizeof buf, p.pattern, a);
            out.push_back(buf);
        } else {
            for (int b = p.from2; b <= p.to2; ++b) {
                std::snprintf(buf, sizeof buf, p.pattern, a, b);
                out.push_back(buf);
            }
        }
    }
    return out;
}

std::vector<std::string> allNames() {
    std::vector<std::string> names;
    for (const auto& p : kResources)
        for (auto& n : expand(p)) names.push_back(n);
    return names;
}

// A decoded picture with straight RGBA access.
struct Picture {
    // Owned by this object and freed once in the destructor, which is why copying is deleted
    // below. It stays null when loading or converting fails.
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which at()
            // relies on when it reads four bytes in a row.
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { if (s) SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return s != nullptr; }
    int w() const { return s ? s->w : 0; }
    int h() const { return s ? s->h : 0; }
    SDL_Color at(int x, int y) const {
        SDL_Color c{0, 0, 0, 0};
        // Outside the picture, or without one, the answer is a fully transparent pixel, so loops
        // and rays may run past the edge without checks of their own.
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return c;
        // Rows are pitch bytes apart, which can be more than width x 4 because SDL may pad them.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Relative luminance of an opaque pixel, 0..1.
    double luma(int x, int y) const {
        // The weights add up to 1, so white gives 1.0 and black 0. Alpha is ignored: a transparent
        // pixel is judged by whatever colour it carries.
        SDL_Color c = at(x, y);
        return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0;
    }
};

// Null stands for both a name that does not resolve and a file that does not decode, so callers
// check the result before using it.
std::unique_ptr<Picture> load(const std::string& name) {
    std::string path = resolve(name);
    if (path.empty()) return nullptr;
    auto p = std::make_unique<Picture>(path);
    if (!p->ok()) return nullptr;
    return p;
}

class ResourcesTest : public ::testing::Test {
protected:
    // The image and font libraries are started once for the whole suite and shut down in reverse
    // order after its last test.
    static void SetUpTestSuite() {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        TTF_Init();
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        IMG_Quit();
    }
};

}  // namespace

TEST_F(ResourcesTest, EveryNameResolvesInBothLooksAndLanguages) {
    std::vector<std::string> names = allNames();
    // Guards the loops below: with a list that came out empty or much too short they would pass
    // without checking anything.
    ASSERT_GT(names.size(), 140u);
    for (const Look& l : kLooks) {
        useLook(l);
        for (const auto& n : names) {
            std::string path = resolve(n);
            EXPECT_FALSE(path.empty()) << n << " does not resolve in " << l.label;
            // file_size throws for a path that does not exist, which would end the test at the
            // first missing name instead of listing them all.
            if (!path.empty()) {
                EXPECT_GT(fs::file_size(path), 0u) << path;
            }
        }
    }
}

TEST_F(ResourcesTest, EveryPictureDecodes) {
    for (const Look& l : kLooks) {
        useLook(l);
        for (const auto& n : allNames()) {
            // Fonts and particle descriptions are skipped by their ending. The length test comes
            // first because size() - 4 would wrap around for a shorter name and make compare
            // throw.
            if (n.size() < 4 || (n.compare(n.size() - 4, 4, ".png") != 0 && n.compare(n.size() - 4, 4, ".jpg") != 0)) continue;
            auto pic = load(n);
            ASSERT_TRUE(pic) << n << " (" << l.label << ") cannot be decoded: " << IMG_GetError();
            EXPECT_GT(pic->w(), 0);
        }
    }
}

// Pictures that depend on the look have a copy in both style folders, and
// pictures that carry words have both wordings; the copies must really differ.
TEST_F(ResourcesTest, StyleAndLanguageCopiesComeInPairsAndDiffer) {
    struct Pair {
        const char* a;
        const char* b;
    };
    const Pair pairs[] = {{"res/style/style_day", "res/style/style_night"}, {"res/language/en", "res/language/cn"}};
    for (const Pair& p : pairs) {
        fs::path a = fs::path(resRoot()) / p.a, b = fs::path(resRoot()) / p.b;
        ASSERT_TRUE(fs::is_directory(a)) << a;
        ASSERT_TRUE(fs::is_directory(b)) << b;
        std::set<std::string> na, nb;
        // Only the names are collected here; comparing the two sets reports a picture that was
        // added to one folder and forgotten in the other.
        for (auto& e : fs::directory_iterator(a)) na.insert(e.path().filename().string());
        for (auto& e : fs::directory_iterator(b)) nb.insert(e.path().filename().string());
        EXPECT_EQ(na, nb) << p.a << " and " << p.b << " hold different names";
        int same = 0;
        for (const auto& n : na) {
            // A name held by one side only has already failed the set comparison. language.xml is
            // text rather than a picture, so its contents are not compared.
            if (!nb.count(n) || n == "language.xml") continue;
            std::ifstream fa(a / n, std::ios::binary), fb(b / n, std::ios::binary);
            // The files are compared byte for byte, undecoded. This finds a picture copied
            // unchanged into the other folder, but not the same image saved with different
            // compression.
            std::string da((std::istreambuf_iterator<char>(fa)), {}), db((std::istreambuf_iterator<char>(fb)), {});
            if (da == db) {
                ADD_FAILURE() << n << " is identical in " << p.a << " and " << p.b;
                ++same;
            }
        }
        EXPECT_EQ(same, 0);
    }
    // A few that must carry words in both wordings.
    for (const char* n : {"title.png", "timeover_text.png", "lifeover_text.png", "miss_text.png", "combo_text.png",
                          "combo_critical_text.png", "normal_bonustext_5.png", "fever_bonustext_1.png",
                          "newrecord.png", "game_ready_go.png", "text_tryagain.png", "share_logo.jpg"}) {
        // The folder is asked directly, because a lookup through the search paths could find a
        // copy elsewhere and hide the missing one.
        EXPECT_TRUE(fs::exists(fs::path(resRoot()) / "res/language/en" / n)) << n;
        EXPECT_TRUE(fs::exists(fs::path(resRoot()) / "res/language/cn" / n)) << n;
    }
}

// Ring table: slot rates per kind, innermost first (0 = empty slot).
const double kRingRates[6][5] = {
    {0, 0, 0, 0, 1.0}, {0, 0, 0, 0.42, 1.0}, {0, 0, 0.35, 0.7, 1.0},
    {0, 0.25, 0.5, 0.75, 1.0}, {0.25, 0.5, 0.75, 1.0, 0}, {0.25, 0.6, 1.0, 0, 0},
};

TEST_F(ResourcesTest, TargetsAreRoundSizedByKindAndRingedAtTheRingTable) {
    // Two looks are enough here: they cover both styles, and the language stays English.
    for (const Look& l : {kLooks[0], kLooks[1]}) {
        useLook(l);
        // Starts far above any real picture width, so kind 1 passes the comparison and each later
        // kind must be strictly smaller than the one before.
        int lastWidth = 1 << 20;
        for (int kind = 1; kind <= 6; ++kind) {
            auto pic = load("enemy_" + std::to_string(kind) + ".png");
            ASSERT_TRUE(pic) << kind;
            ASSERT_EQ(pic->w(), pic->h()) << "kind " << kind;
            EXPECT_LT(pic->w(), lastWidth) << "sizes must fall from kind 1 to kind 6";
            lastWidth = pic->w();
            // The picture is square, as asserted above, so half its width serves as both the
            // radius and the centre coordinate.
            const double R = pic->w() / 2.0, c = R;
            // The disc fills the picture: opaque just inside the radius, clear in the corners.
            EXPECT_GT(pic->at(static_cast<int>(c), 1).a, 200) << kind;
            EXPECT_EQ(pic->at(0, 0).a, 0) << kind;
            // Collects the borders inside the disc, in pixels. A rate of 0 is an empty slot and
            // 1.0 is the disc's own edge, so both are left out. Kind 2 keeps only 0.42: in a
            // picture 400 pixels wide R is 200 and the border lies at radius 84.
            std::vector<double> radii;
            for (double rate : kRingRates[kind - 1])
                if (rate > 0 && rate < 1) radii.push_back(rate * R);
            for (int deg : {0, 90, 200, 300}) {
                const double ca = std::cos(deg * M_PI / 180), sa = std::sin(deg * M_PI / 180);
                // Brightness at distance r from the centre along the current ray, taken from the
                // nearest pixel.
                auto lumaAt = [&](double r) {
                    return pic->luma(static_cast<int>(std::lround(c + r * ca)), static_cast<int>(std::lround(c + r * sa)));
                };
                // Every ring border separates rings of clearly different brightness.
                for (double r : radii) {
                    // Five pixels to either side keeps both samples out of the blended pixels on
                    // the border itself.
                    double inside = lumaAt(r - 5), outside = lumaAt(r + 5);
                    EXPECT_GT(std::fabs(inside - outside), 0.15)
                        << "kind " << kind << " ring at " << r << " (" << l.label << ")";
                }
                // No visible border anywhere else: brightness only jumps at the hit rings.
                for (double r = 1; r < R - 9; r += 1) {
                    // The loop ends before R - 9, so even the outer sample at r + 1 stays more
                    // than 8 pixels inside the disc and its rim is not taken for an edge.
                    double step = std::fabs(lumaAt(r + 1) - lumaAt(r));
                    // Smaller steps count as soft shading, not as a border.
                    if (step < 0.12) continue;
                    bool nearRing = false;
                    // A smoothed border spreads over several pixels, so a jump is accepted within
                    // 4 pixels of it: for a border at radius 84, whole radii 81 to 87 pass.
                    for (double rr : radii) nearRing = nearRing || std::fabs(r - rr) < 4;
                    EXPECT_TRUE(nearRing) << "kind " << kind << ": edge at radius " << r << " is not a hit ring";
                }
            }
        }
    }
}

// A decoy must have exactly its target's size, so that size does not give it away, while its
// pattern has to differ clearly.
TEST_F(ResourcesTest, DecoysMatchTheirKindSizeAndCarryNoRings) {
    useLook(kLooks[0]);
    for (int variant = 1; variant <= 2; ++variant) {
        for (int kind = 1; kind <= 6; ++kind) {
            auto target = load("enemy_" + std::to_string(kind) + ".png");
            auto decoy = load("enemy_int_" + std::to_string(variant) + "_" + std::to_string(kind) + ".png");
            ASSERT_TRUE(target && decoy);
            EXPECT_EQ(decoy->w(), target->w());
            EXPECT_EQ(decoy->h(), target->h());
            // Pattern differs from the target: count pixels whose colour differs strongly.
            int differing = 0, total = 0;
            // One pixel in 16 is sampled, every fourth in both directions, which is plenty for a
            // share of the area.
            for (int y = 0; y < decoy->h(); y += 4)
                for (int x = 0; x < decoy->w(); x += 4) {
                    SDL_Color a = decoy->at(x, y), b = target->at(x, y);
                    // Where both pictures are mostly transparent, as in the corners around the
                    // discs, there is nothing to compare; counting those pixels would water down
                    // the share.
                    if (a.a < 128 && b.a < 128) continue;
                    ++total;
                    // The three channel differences are added up. (200, 60, 60) against (150, 100,
                    // 30) gives 50 + 40 + 30 = 120, which does not yet count because the sum must
                    // exceed 120.
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120) ++differing;
                }
            EXPECT_GT(differing, total / 3) << "decoy " << variant << "_" << kind << " looks like a target";
        }
    }
}

TEST_F(ResourcesTest, FixedSizesAndDigitStrips) {
    useLook(kLooks[0]);
    // Strip widths are written as cell width times number of glyphs: 49 * 11 = 539 pixels for ten
    // digits and a sign, while fever_score has ten cells and no sign.
    struct Size {
        const char* name;
        int w, h;
    };
    // Digit strips hold "0".."9" and, where the number has a sign, the glyph after "9".
    const Size sizes[] = {
        {"circle_solid_350.png", 350, 350},  {"normal_number_bonus.png", 49 * 11, 56},
        {"fever_number_bonus.png", 50 * 11, 57}, {"combo_number.png", 28 * 11, 39},
        {"fever_score.png", 57 * 10, 126},
    };
    for (const Size& s : sizes) {
        auto pic = load(s.name);
        ASSERT_TRUE(pic) << s.name;
        EXPECT_EQ(pic->w(), s.w) << s.name;
        EXPECT_EQ(pic->h(), s.h) << s.name;
    }
    // Each glyph cell of the sign strips has ink, including the sign after "9".
    for (const Size& s : {sizes[1], sizes[2], sizes[3]}) {
        // The same names passed the loop above, so the result is not checked for null again.
        auto pic = load(s.name);
        // Divides evenly, since these widths were built as a multiple of 11: 539 / 11 gives back
        // 49.
        int cell = s.w / 11;
        for (int g = 0; g < 11; ++g) {
            int ink = 0;
            // Each comparison adds 1 for a pixel more than half opaque, and the cell's column
            // range keeps a neighbouring glyph out of the count.
            for (int y = 0; y < s.h; ++y)
                for (int x = g * cell; x < (g + 1) * cell; ++x) ink += pic->at(x, y).a > 128;
            EXPECT_GT(ink, 20) << s.name << " glyph " << g;
        }
    }
    // The line stretches: one flat opaque colour.
    auto line = load("line.png");
    ASSERT_TRUE(line);
    // Every other pixel is compared with this corner, which proves a single colour without fixing
    // which one it is.
    SDL_Color first = line->at(0, 0);
    for (int y = 0; y < line->h(); ++y)
        for (int x = 0; x < line->w(); ++x) {
            SDL_Color c = line->at(x, y);
            EXPECT_EQ(c.a, 255);
            EXPECT_EQ(c.r, first.r);
            EXPECT_EQ(c.g, first.g);
            EXPECT_EQ(c.b, first.b);
        }
}

TEST_F(ResourcesTest, EightDifferentCrosshairs) {
    for (const Look& l : {kLooks[0], kLooks[1]}) {
        useLook(l);
        std::vector<std::unique_ptr<Picture>> aims;
        // The eight pictures are kept loaded together, because each is compared with every later
        // one: 28 pairs per look.
        for (int i = 0; i < 8; ++i) {
            aims.push_back(load("aim_" + std::to_string(i) + ".png"));
            ASSERT_TRUE(aims.back()) << i;
        }
        for (int i = 0; i < 8; ++i)
            for (int j = i + 1; j < 8; ++j) {
                // Only alpha is compared, so two crosshairs of the same shape in different colours
                // count as alike.
                int differ = 0;
                // Pictures of different sizes are compared over the area they share, measured from
                // the top left corner.
                int w = std::min(aims[i]->w(), aims[j]->w()), h = std::min(aims[i]->h(), aims[j]->h());
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) differ += std::abs(aims[i]->at(x, y).a - aims[j]->at(x, y).a) > 128;
                EXPECT_GT(differ, 300) << "aim_" << i << " and aim_" << j << " look alike (" << l.label << ")";
            }
    }
}

TEST_F(ResourcesTest, ContentFontsLoadWithTheirGlyphsAndLicences) {
    useLook(kLooks[0]);
    struct FontCase {
        const char* name;
        Uint32 glyph;
    };
    for (const FontCase& f : {FontCase{"en_content.ttf", 'A'}, FontCase{"cn_content.ttf", 0x4E2D /* 中 */}}) {
        std::string path = resolve(f.name);
        ASSERT_FALSE(path.empty()) << f.name;
        TTF_Font* font = TTF_OpenFont(path.c_str(), 40);
        ASSERT_NE(font, nullptr) << f.name << ": " << TTF_GetError();
        // A font can open without having the character, so the glyph is asked for separately: a
        // Latin letter for one font, a Chinese character for the other.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, f.glyph)) << f.name;
        TTF_CloseFont(font);
        // Cuts the four characters of ".ttf" and looks beside the font that was resolved:
        // en_content.ttf needs en_content.LICENSE.txt in the same folder.
        std::string licence = path.substr(0, path.size() - 4) + ".LICENSE.txt";
        EXPECT_TRUE(fs::exists(licence)) << licence;
        if (fs::exists(licence)) {
            // The size limit catches a licence file that is empty or only a stub.
            EXPECT_GT(fs::file_size(licence), 200u) << licence;
        }
    }
}

TEST_F(ResourcesTest, EnergyDropIsAParticleDescriptionWithAResolvableTexture) {
    useLook(kLooks[0]);
    std::string path = resolve("energy_drop.plist");
    ASSERT_FALSE(path.empty());
    // Read with the engine's own property-list reader, which the particle system uses.
    eng::PlistValue dict = eng::loadPlistFile(path);
    ASSERT_TRUE(dict.isDict());
    // Presence is checked by name through this set, since a value read from the dictionary does
    // not show whether its key was there.
    std::set<std::string> keys;
    for (const auto& kv : dict.dict) keys.insert(kv.first);
    std::string texture = dict["textureFileName"].asString();
    double gravityY = dict["gravityy"].asFloat();
    double maxParticles = dict["maxParticles"].asFloat();
    for (const char* need : {"emitterType", "maxParticles", "duration", "particleLifespan", "angle", "speed",
                             "gravityx", "gravityy", "startParticleSize", "finishParticleSize", "startColorRed",
                             "finishColorAlpha", "blendFuncSource", "blendFuncDestination", "textureFileName"})
        EXPECT_TRUE(keys.count(need)) << need;
    // Y points up in the engine, so falling sparks need a negative value.
    EXPECT_LT(gravityY, 0) << "the sparks drop";
    EXPECT_GT(maxParticles, 0);
    ASSERT_FALSE(texture.empty());
    // The texture sits next to the description and also resolves by name.
    EXPECT_TRUE(fs::exists(fs::path(path).parent_path() / texture)) << texture;
    EXPECT_FALSE(resolve(texture).empty()) << texture;
}

// The hit flash is stretched over the whole window as nine slices cut at the
// thirds: the middle must be clear, each edge band the same along its length
// (or stretching smears it), and the red must fade in from the edge.
TEST_F(ResourcesTest, HitFlashIsAVignetteThatStretchesAsNineSlices) {
    useLook(kLooks[0]);
    auto pic = load("effect_shooted.png");
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->w(), pic->h());
    // The slices are cut at whole pixels. The next check needs at least 120 per band, so the
    // picture must be 360 pixels wide or more.
    const int b = pic->w() / 3;
    ASSERT_GE(b, 120) << "the fade must reach well into a 1080-high window";
    // The middle slice is sampled at every third pixel and must be fully transparent, because it
    // covers most of the window when stretched.
    for (int y = b; y < 2 * b; y += 3)
        for (int x = b; x < 2 * b; x += 3) ASSERT_EQ(pic->at(x, y).a, 0) << x << "," << y;
    // d is the depth from the outer edge, so this walks from the rim to the end of the band.
    for (int d = 0; d < b; d += 2) {
        // top and left bands: one value along the band
        const SDL_Color top = pic->at(b, d), left = pic->at(d, b);
        // Runs over the middle third only, the part of the band that gets stretched; the corner
        // slices are free to vary.
        for (int t = b; t < 2 * b; t += 7) {
            // One step of alpha is allowed for rounding, too little to show as a smear.
            EXPECT_LE(std::abs(pic->at(t, d).a - top.a), 1) << "top band, depth " << d;
            EXPECT_LE(std::abs(pic->at(d, t).a - left.a), 1) << "left band, depth " << d;
        }
        // bottom and right bands mirror them
        EXPECT_LE(std::abs(pic->at(b + 5, pic->h() - 1 - d).a - top.a), 1) << d;
        // b + 5 lies inside the middle third, so the right band is read in its stretched part, at
        // the same depth from its own edge.
        EXPECT_LE(std::abs(pic->at(pic->w() - 1 - d, b + 5).a - left.a), 1) << d;
        if (d > 0) {
            // Compares with the row two pixels nearer the edge. Equal values pass, so the fade may
            // pause but must not grow stronger again; at depth 0 there is no such row.
            EXPECT_LE(top.a, pic->at(b, d - 2).a) << "the red fades towards the middle";
        }
    }
    // The middle of the top edge must be a strong red, and ten pixels before the clear middle
    // begins the fade has to be almost finished.
    const SDL_Color edge = pic->at(pic->w() / 2, 0);
    EXPECT_GT(edge.a, 180);
    EXPECT_GT(edge.r, 150);
    EXPECT_LT(edge.g, 60);
    EXPECT_LT(pic->at(pic->w() / 2, b - 10).a, 10);
}

// Around a target only the outer edge of a countdown ring shows; by day that
// edge must be dark so the ring stands out on the light background.
TEST_F(ResourcesTest, DayCountdownRingsHaveADarkOuterEdge) {
    useLook(kLooks[0]);
    struct Ring {
        const char* name;
        double degrees;  // a ray that meets the ring (the segmented one has gaps)
    };
    for (const Ring& r : {Ring{"circle.png", 0}, Ring{"enemy_int_progress_1.png", 15}, Ring{"enemy_int_progress_2.png", 0}}) {
        auto pic = load(r.name);
        ASSERT_TRUE(pic) << r.name;
        const double c = pic->w() / 2.0, ca = std::cos(r.degrees * M_PI / 180), sa = std::sin(r.degrees * M_PI / 180);
        double hit = -1;
        // Walks inwards in half-pixel steps, so no pixel on the ray is jumped over, and gives up
        // at half the radius. Starting half a pixel inside matters: with a width of 100 the first
        // x at 0 degrees is 50 + 49.5, cut to 99, the last column.
        for (double rr = c - 0.5; rr > c / 2; rr -= 0.5) {
            const int x = static_cast<int>(c + rr * ca), y = static_cast<int>(c + rr * sa);
            if (pic->at(x, y).a > 200) {
                // Records that the ray met the ring; the -1 it starts from would fail the check
                // after the loop. Only this first opaque pixel is judged, as it is the outer edge.
                hit = rr;
                EXPECT_LT(pic->luma(x, y), 0.3) << r.name << ": first opaque pixel is light";
                break;
            }
        }
        EXPECT_GT(hit, 0) << r.name << " has no ring on the ray";
    }
}

// The game writes the drill's name across the middle of a training plate (up
// to about 330 picture pixels wide; 80 points left on the selected plate), so
// that zone holds nothing but the plate's own colour.
TEST_F(ResourcesTest, TrainingPlatesLeaveTheNameZoneClear) {
    useLook(kLooks[0]);
    for (int rank = 1; rank <= 6; ++rank) {
        for (bool selected : {false, true}) {
            const std::string name = std::string(selected ? "tm_button_selected_" : "tm_button_normal_") +
                                     std::to_string(rank) + ".png";
            auto pic = load(name);
            ASSERT_TRUE(pic) << name;
            // The selected picture has a glow margin; its plate is centred a little high.
            const int cx = pic->w() / 2 - (selected ? 94 : 0), cy = selected ? pic->h() / 2 - 4 : (pic->h() - 8) / 2;
            // The zone is 69 rows high and 331 columns wide, centred on the plate and wide enough
            // for the longest name.
            for (int y = cy - 34; y <= cy + 34; ++y) {
                // Each row is measured against its own leftmost pixel, so a plate shaded from top
                // to bottom passes while a mark inside the row does not.
                const SDL_Color first = pic->at(cx - 165, y);
                for (int x = cx - 165; x <= cx + 165; ++x) {
                    const SDL_Color p = pic->at(x, y);
                    const int diff = std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b);
                    ASSERT_EQ(p.a, 255) << name << " at " << x << "," << y;
                    // An assertion rather than an expectation, so one stray mark stops the test at
                    // its first pixel instead of reporting thousands.
                    ASSERT_LE(diff, 12) << name << ": something under the name at " << x << "," << y;
                }
            }
        }
    }
}
