// The game as a user gets it: `cmake --install` into a prefix and the Debian
// package, each run from where it landed with no build folder to fall back on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::figureLines;

using Shell = testsupport::CommandResult;

// Runs a shell command; its standard output and exit status.
Shell sh(const std::string& cmd) { return testsupport::runCommand(cmd); }

std::string q(const std::string& s) { return "'" + s + "'"; }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kBuild = fs::path(VEYRANT_BINARY).parent_path().string();

// A seeded run and the figures line the seeded table holds for it.
const char* const kRun[] = {"JiChu", "1", "1"};

std::string tableFigures() {
    std::ifstream in(std::string(VEYRANT_SOURCE_DIR) + "/tests/app/seeded_figures.txt");
    const std::string head = std::string(kRun[0]) + " " + kRun[1] + " " + kRun[2] + "|";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0) return line.substr(head.size());
    return "";
}

// Runs an installed binary from `cwd` with no resource folder named, so it
// has only its own place to go by. Standard error goes to cwd/stderr.txt.
Shell playFrom(const std::string& binary, const std::string& cwd, const std::string& extra = "") {
    return sh("cd " + q(cwd) + " && env -u VEYRANT_RES_ROOT " + q(binary) + " --autoplay --mode " + kRun[0] +
              " --rank " + kRun[1] + " --seed " + kRun[2] + " --seconds 200 --data-dir " + q(cwd + "/data") + " " +
              extra + " 2>stderr.txt");
}

// Width and height from a PNG's header; false when it is not one.
bool pngSize(const fs::path& path, int* w, int* h) {
    const std::string d = readFile(path);
    if (d.size() < 24 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || d.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(d[at]) << 24) | (static_cast<unsigned char>(d[at + 1]) << 16) |
               (static_cast<unsigned char>(d[at + 2]) << 8) | static_cast<unsigned char>(d[at + 3]);
    };
    *w = static_cast<int>(be32(16));
    *h = static_cast<int>(be32(20));
    return true;
}

// The menu entry, naming the installed binary and icon, and the icon in the
// sizes desktops look for.
void expectMenuEntryAndIcon(const fs::path& share) {
    const fs::path desktop = share / "applications" / (std::string(VEYRANT_APP_ID) + ".desktop");
    const std::string entry = readFile(desktop);
    EXPECT_NE(entry.find("\nExec=veyrant\n"), std::string::npos) << desktop << ":\n" << entry;
    EXPECT_NE(entry.find("\nIcon=veyrant\n"), std::string::npos) << entry;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = share / "icons/hicolor" / dim / "apps/veyrant.png";
        int w = 0, h = 0;
        EXPECT_TRUE(pngSize(icon, &w, &h)) << icon;
        EXPECT_EQ(w, size) << icon;
        EXPECT_EQ(h, size) << icon;
    }
}

TEST(InstallTest, VersionIsPrintedAndTheBinaryQuits) {
    const Shell r = sh(q(VEYRANT_BINARY) + " --version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "veyrant " VEYRANT_VERSION "\n");
    // The metadata's release is the same version.
    const std::string meta = readFile(fs::path(kBuild) / (std::string(VEYRANT_APP_ID) + ".metainfo.xml"));
    EXPECT_NE(meta.find("<release version=\"" VEYRANT_VERSION "\""), std::string::npos) << meta;
}

TEST(InstallTest, AnInstalledGameRunsFromItsPrefixWhereverThatIsMoved) {
    const TempDir dir("veyrant-install");
    ASSERT_FALSE(dir.path().empty());
    const fs::path tmp = dir.path();
    const Shell install = sh(q(VEYRANT_CMAKE) + " --install " + q(kBuild) + " --prefix " + q(tmp / "staged") + " 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
    // Moved after installing: nothing may point back at the install prefix.
    fs::rename(tmp / "staged", tmp / "moved");
    const fs::path prefix = tmp / "moved";
    const fs::path share = prefix / "share";
    EXPECT_TRUE(fs::is_directory(share / "veyrant/res"));
    EXPECT_TRUE(fs::is_directory(share / "veyrant/fonts"));
    expectMenuEntryAndIcon(share);

    const Shell desktop = sh("desktop-file-validate " +
                             q((share / "applications" / (std::string(VEYRANT_APP_ID) + ".desktop")).string()) + " 2>&1");
    EXPECT_EQ(desktop.status, 0) << desktop.out;
    EXPECT_EQ(desktop.out, "") << "hints or warnings";
    const Shell meta = sh("appstreamcli validate --no-net " +
                          q((share / "metainfo" / (std::string(VEYRANT_APP_ID) + ".metainfo.xml")).string()) + " 2>&1");
    EXPECT_EQ(meta.status, 0) << meta.out;

    const std::string expected = tableFigures();
    ASSERT_FALSE(expected.empty()) << "the seeded table has no " << kRun[0] << " row";
    fs::create_directories(tmp / "play");
    const Shell run = playFrom((prefix / "bin/veyrant").string(), tmp / "play",
                               "--headless --screenshot-dir " + q(tmp / "play/shots"));
    EXPECT_EQ(run.status, 0) << readFile(tmp / "play/stderr.txt");
    EXPECT_EQ(figureLines(run.out), std::vector<std::string>{expected}) << run.out;
    EXPECT_TRUE(fs::exists(tmp / "play/shots/run_end.png"));

    // The binary alone, away from its prefix, has no resources to find: a
    // fallback to the build folder would have let it play.
    fs::create_directories(tmp / "lone/bin");
    fs::copy_file(prefix / "bin/veyrant", tmp / "lone/bin/veyrant");
    const Shell lone = playFrom((tmp / "lone/bin/veyrant").string(), tmp / "lone", "--no-render");
    EXPECT_EQ(lone.status, 1);
    EXPECT_TRUE(figureLines(lone.out).empty()) << lone.out;
    EXPECT_NE(readFile(tmp / "lone/stderr.txt").find((tmp / "lone/bin/res").string() + " is missing"), std::string::npos)
        << readFile(tmp / "lone/stderr.txt");
}

TEST(InstallTest, TheDebianPackagePutsTheGameInTheMenuAndNamesItsLibraries) {
    const TempDir dir("veyrant-deb");
    ASSERT_FALSE(dir.path().empty());
    const fs::path tmp = dir.path();
    const Shell pack = sh(q(VEYRANT_CPACK) + " --config " + q(kBuild + "/CPackConfig.cmake") + " -G DEB -B " +
                          q(tmp / "out") + " 2>&1");
    ASSERT_EQ(pack.status, 0) << pack.out;
    std::vector<fs::path> debs;
    for (const auto& e : fs::directory_iterator(tmp / "out"))
        if (e.path().extension() == ".deb") debs.push_back(e.path());
    ASSERT_EQ(debs.size(), 1u) << pack.out;
    const std::string deb = debs[0].string();

    EXPECT_EQ(sh("dpkg-deb -f " + q(deb) + " Package").out, "veyrant\n");
    EXPECT_EQ(sh("dpkg-deb -f " + q(deb) + " Version").out, VEYRANT_VERSION "\n");
    const std::string depends = sh("dpkg-deb -f " + q(deb) + " Depends").out;
    // Found from the binary's links, and the GL libraries it opens at run time.
    for (const char* package : {"libsdl2-2.0-0", "libsqlite3-0", "libcurl4", "libavcodec", "libegl1", "libgles2"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

    const Shell unpack = sh("dpkg -x " + q(deb) + " " + q(tmp / "root") + " 2>&1");
    ASSERT_EQ(unpack.status, 0) << unpack.out;
    expectMenuEntryAndIcon(tmp / "root/usr/share");
    EXPECT_TRUE(fs::exists(tmp / "root/usr/share/metainfo" / (std::string(VEYRANT_APP_ID) + ".metainfo.xml")));

    fs::create_directories(tmp / "play");
    const Shell run = playFrom((tmp / "root/usr/bin/veyrant").string(), tmp / "play", "--no-render");
    EXPECT_EQ(run.status, 0) << readFile(tmp / "play/stderr.txt");
    EXPECT_EQ(figureLines(run.out), std::vector<std::string>{tableFigures()}) << run.out;
}

}  // namespace
