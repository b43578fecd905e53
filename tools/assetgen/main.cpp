// assetgen: draws every picture of the game into <out>/res/..., copies the
// hand-written resources and the two content fonts, and (when built with the
// sound module) writes the sounds.
//
//   assetgen --out DIR [--contact-sheet FILE] [--only TEXT] [--stamp FILE]
//            [--src DIR] [--no-sounds] [--jobs N]
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Catalog.h"
#include "ContactSheet.h"
#ifdef ASSETGEN_HAVE_SOUNDS
#include "sounds.h"
#endif

#ifndef ASSETGEN_SOURCE_DIR
#define ASSETGEN_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Filled by `parse`, then only read. `out` is the one mandatory field; a `jobs` of 0 means that no
// count was given, and `main` then picks one.
struct Options {
    std::string out;
    std::string contactSheet;
    std::string only;
    std::string stamp;
    std::string src = ASSETGEN_SOURCE_DIR;
    bool sounds = true;
    unsigned jobs = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--contact-sheet FILE] [--only TEXT] [--stamp FILE]\n"
                 "                [--src DIR] [--no-sounds] [--jobs N]\n"
                 "  --out DIR            write res/ and fonts/ under DIR\n"
                 "  --contact-sheet FILE also lay every picture out in one PNG (sounds are skipped)\n"
                 "  --only TEXT          contact sheet: only pictures whose name or group contains TEXT\n"
                 "  --stamp FILE         touch FILE when everything was written\n"
                 "  --src DIR            source tree holding res/ (default: the tree assetgen was built from)\n");
}

// Prints the specific reason and returns false on the first bad argument; `main` adds the usage
// text and exits with 2. A repeated option overwrites the earlier value. `--help` exits with 0 on
// the spot, so it works without `--out`.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures `i` by reference and advances it, so the loop does not read the value as an
        // option. With `--out build`, `i` ends on `build` and the loop's own `++i` moves past it.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                return false;
            }
            dst = argv[++i];
            return true;
        };
        if (a == "--out") { if (!value(o.out)) return false; }
        else if (a == "--contact-sheet") { if (!value(o.contactSheet)) return false; }
        else if (a == "--only") { if (!value(o.only)) return false; }
        else if (a == "--stamp") { if (!value(o.stamp)) return false; }
        else if (a == "--src") { if (!value(o.src)) return false; }
        else if (a == "--no-sounds") o.sounds = false;
        else if (a == "--jobs") {
            std::string n;
            if (!value(n)) return false;
            // `atoi` gives 0 for text that is no number, and `max` lifts 0 and negatives to 1. An
            // explicit `--jobs` therefore never yields 0, which `main` would take as "not given".
            o.jobs = static_cast<unsigned>(std::max(1, std::atoi(n.c_str())));
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "assetgen: unknown argument '%s'\n", a.c_str());
            return false;
        }
    }
    if (o.out.empty()) {
        std::fprintf(stderr, "assetgen: --out is required\n");
        return false;
    }
    return true;
}

// Only `ec` decides: `create_directories` also returns false when the folder was already there,
// which is fine here. Picture workers may therefore ask for the same folder one after another.
bool ensureDir(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", p.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Copies only when the content differs, so unchanged files keep their time.
bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        std::fprintf(stderr, "assetgen: missing %s\n", from.c_str());
        return false;
    }
    if (!ensureDir(to.parent_path())) return false;
    // Comparing sizes first spares reading both files into memory when they cannot be equal.
    if (fs::exists(to, ec) && fs::file_size(to, ec) == fs::file_size(from, ec)) {
        std::ifstream a(from, std::ios::binary), b(to, std::ios::binary);
        std::string da((std::istreambuf_iterator<char>(a)), {}), db((std::istreambuf_iterator<char>(b)), {});
        if (da == db) return true;
    }
    // Without `overwrite_existing`, `copy_file` reports an error when the target exists, so a
    // changed resource could not replace its older copy.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Hand-written resources (particle descriptions, the language table, ...)
// keep their place under res/.
bool copyHandWritten(const Options& o) {
    fs::path srcRes = fs::path(o.src) / "res";
    std::error_code ec;
    if (!fs::is_directory(srcRes, ec)) {
        std::fprintf(stderr, "assetgen: no res/ folder under %s\n", o.src.c_str());
        return false;
    }
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(srcRes, ec); it != fs::recursive_directory_iterator(); ++it) {
        // Folders are passed over because `copyFile` creates the parents it needs; an empty source
        // folder is thus not recreated.
        if (!it->is_regular_file()) continue;
        fs::path rel = fs::relative(it->path(), srcRes);
        // `copyFile` stands left of `&&`, so it still runs after an earlier failure. One run
        // reports all the files that could not be copied, and a single failure keeps `ok` false.
        ok = copyFile(it->path(), fs::path(o.out) / "res" / rel) && ok;
    }
    return ok;
}

// The content fonts come from Debian's font packages, licences beside them.
bool copyFonts(const Options& o) {
    struct FontCopy {
        const char* from;
        const char* to;
        const char* licence;
        const char* package;
    };
    static const FontCopy fonts[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "en_content.ttf",
         "/usr/share/doc/fonts-dejavu-core/copyright", "fonts-dejavu-core"},
        // A TrueType collection; FreeType opens its first face under this name.
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "cn_content.ttf",
         "/usr/share/doc/fonts-wqy-microhei/copyright", "fonts-wqy-microhei"},
    };
    bool ok = true;
    fs::path dir = fs::path(o.out) / "fonts";
    for (const FontCopy& f : fonts) {
        // A missing font is reported with the package that provides it, and the loop goes on, so
        // both missing packages show up in one run.
        if (!fs::exists(f.from)) {
            std::fprintf(stderr, "assetgen: %s not found; install the Debian package %s\n", f.from, f.package);
            ok = false;
            continue;
        }
        ok = copyFile(f.from, dir / f.to) && ok;
        // Cuts the last four characters, which assumes a dot and a three-letter extension:
        // `en_content.ttf` has 14, keeps 10 and becomes `en_content.LICENSE.txt`.
        std::string licenceName = std::string(f.to).substr(0, std::strlen(f.to) - 4) + ".LICENSE.txt";
        ok = copyFile(f.licence, dir / licenceName) && ok;
    }
    return ok;
}

// The match is exact and case-sensitive: any extension other than `.jpg`, even `.jpeg`, is saved
// as PNG.
bool savePicture(const Canvas& c, const fs::path& path) {
    if (path.extension() == ".jpg") return c.saveJpeg(path.string(), 92);
    return c.savePng(path.string());
}

}  // namespace

// Exits with 2 for bad arguments, 1 when any step failed and 0 otherwise. Failures after parsing
// are gathered in `ok` instead of stopping the run, so the remaining outputs are still attempted.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    const bool sheet = !o.contactSheet.empty();

#ifdef ASSETGEN_HAVE_SOUNDS
    std::future<int> sounds;
    // `launch::async` starts the sounds now, beside the pictures; the default policy could put
    // them off until `get()`. The lambda refers to `o`, which must stay alive and unchanged until
    // then.
    if (o.sounds && !sheet) sounds = std::async(std::launch::async, [&] { return generateSounds(o.out); });
#endif

    Catalog catalog = buildCatalog();
    std::vector<Job> jobs = catalog.jobs();
    // One slot per job, sized before the threads start. Each worker writes only the slot of the
    // index it drew, so no lock is needed and the sheet keeps job order whichever picture finishes
    // first.
    std::vector<CanvasPtr> canvases(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    // `hardware_concurrency` may return 0 when the count is unknown; the lower bound of 2 covers
    // that.
    unsigned threads = o.jobs ? o.jobs : std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The atomic `next++` hands each index to exactly one worker. With 3 jobs and 2
            // workers, 0 and 1 go out first, 2 goes to whoever is free, and 3 or more ends a
            // worker's loop.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                const Job& j = jobs[i];
                CanvasPtr c = j.asset->draw(j.variant);
                fs::path path = fs::path(o.out) / j.relPath;
                // The order matters: a null canvas must be caught before `*c`, and the folder must
                // exist before the picture is saved.
                if (!c || !ensureDir(path.parent_path()) || !savePicture(*c, path)) {
                    std::lock_guard<std::mutex> lock(logMutex);
                    std::fprintf(stderr, "assetgen: failed to write %s\n", path.c_str());
                    failed = true;
                }
                // Must come after saving, since the move empties `c`. A picture that was drawn but
                // could not be saved still reaches the sheet.
                if (sheet) canvases[i] = std::move(c);
            }
        });
    }
    // All workers must be done before `failed` and `canvases` are read; destroying a thread that
    // was not joined would also end the program.
    for (auto& t : pool) t.join();

    bool ok = !failed;
    ok = copyHandWritten(o) && ok;
    ok = copyFonts(o) && ok;

    if (sheet) {
        std::vector<RenderedAsset> items;
        for (size_t i = 0; i < jobs.size(); ++i) {
            const Asset* a = jobs[i].asset;
            // Filters the sheet alone, by case-sensitive substring; the pictures left out here
            // have already been written.
            if (!o.only.empty() && a->name.find(o.only) == std::string::npos && a->group.find(o.only) == std::string::npos)
                continue;
            // Neighbouring jobs of one asset share an item: A0, A1, B0 give A with two copies and
            // B with one. This relies on an asset's variants being adjacent in `jobs`.
            if (items.empty() || items.back().asset != a) items.push_back({a, {}});
            // The item holds a raw pointer, so `canvases` must outlive the `writeContactSheet`
            // call.
            if (canvases[i]) items.back().copies.push_back({jobs[i].variant, canvases[i].get()});
        }
        ok = writeContactSheet(items, o.contactSheet) && ok;
    }

#ifdef ASSETGEN_HAVE_SOUNDS
    // The future is valid only if the sounds were started; `get()` waits for them to finish.
    if (sounds.valid()) {
        int rc = sounds.get();
        if (rc != 0) {
            std::fprintf(stderr, "assetgen: sound generation failed (%d)\n", rc);
            ok = false;
        }
    }
#endif

    // Returning before the stamp is written leaves an older stamp untouched after a failure.
    if (!ok) return 1;
    if (!o.stamp.empty()) {
        std::ofstream s(o.stamp);
        s << jobs.size() << " pictures\n";
    }
    std::printf("assetgen: %zu pictures written under %s/res\n", jobs.size(), o.out.c_str());
    return 0;
}
