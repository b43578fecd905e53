// The real binary in a window on a virtual X server, played from outside as
// a player would: clicks and keys through xdotool, pictures of the window
// through ImageMagick. The game runs on the real clock here, so every wait
// polls the game's log or output with a deadline instead of sleeping.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "support/Xvfb.h"
#include "support/PixelCheck.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The virtual screen; the window starts smaller, centred on it.
constexpr int kScreenW = 1600, kScreenH = 900;
constexpr int kWindowW = 960, kWindowH = 540;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((d + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// A child process with its own environment additions; killed when dropped.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
          const std::string& err) {
        _pid = fork();
        if (_pid != 0) return;
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0) _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        for (const std::string& kv : env) putenv(const_cast<char*>(kv.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return _pid; }
    // True once the process has ended; its exit status in `status`.
    bool ended(int* status) {
        if (_pid <= 0) return true;
        int st = 0;
        if (waitpid(_pid, &st, WNOHANG) != _pid) return false;
        _pid = -1;
        _status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        if (status) *status = _status;
        return true;
    }
    void stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 100 && !ended(nullptr); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

private:
    pid_t _pid = -1;
    int _status = -1;
};


struct Button {
    int x = 0, y = 0;
};

// One "buttons on <scene> (WxH): name@x,y ..." line of the game's log.
struct ButtonLine {
    std::string scene;
    int width = 0, height = 0;
    std::map<std::string, Button> buttons;
};

class WindowPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "evilwm", "xdotool", "import"})
            ASSERT_TRUE(onPath(tool)) << tool << " is not installed: the window test needs Xvfb, evilwm, xdotool "
                                      << "and ImageMagick (deps/packages.txt; `make deps` installs them)";
        ASSERT_FALSE(dir.path().empty());
        shots = std::getenv("VEYRANT_WINDOW_SHOTS") ? std::getenv("VEYRANT_WINDOW_SHOTS") : dir / "shots";
        std::filesystem::create_directories(shots);
        screen = std::make_unique<testsupport::Xvfb>(kScreenW, kScreenH);
        ASSERT_FALSE(screen->display().empty()) << "Xvfb did not start";
        displayEnv = "DISPLAY=" + screen->display();
        // A window manager, as on any desktop: fullscreen is its job.
        wm = std::make_unique<Child>(std::vector<std::string>{"evilwm"}, std::vector<std::string>{displayEnv},
                                     dir / "wm.out", dir / "wm.err");
    }

    void TearDown() override {
        game.reset();
        wm.reset();
        screen.reset();
    }

    // Runs an X tool on our display; its standard output. Bounded, so a
    // stuck tool fails the step instead of hanging the test.
    std::string x(const std::string& command, int* status = nullptr) {
        const std::string full = displayEnv + " timeout 20 " + command + " 2>&1";
        std::string out;
        if (FILE* p = popen(full.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            const int st = pclose(p);
            if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        return out;
    }

    void startGame(const std::vector<std::string>& extra, bool autoplay = true) {
        std::vector<std::string> argv = {VEYRANT_BINARY, "--window",   std::to_string(kWindowW) + "x" + std::to_string(kWindowH),
                                         "--autoplay",   "--verbose", "--seed", "12", "--data-dir", dir / "data"};
        if (!autoplay) argv.erase(argv.begin() + 3);
        argv.insert(argv.end(), extra.begin(), extra.end());
        game = std::make_unique<Child>(
            argv, std::vector<std::string>{displayEnv, "SDL_AUDIODRIVER=dummy", "VEYRANT_STYLE=day"},
            dir / "game.out", dir / "game.err");
    }

    std::string log() const { return readFile(dir / "data/veyrant.log"); }
    std::string out() const { return readFile(dir / "game.out"); }

    // Polls until `ready` holds, the game dies or `seconds` pass.
    // The game's window id in `window` (the first of any found), within ten seconds.
    bool waitForWindow() {
        return waitFor([&] {
            window = x("xdotool search --name '^Veyrant$'");
            window = window.substr(0, window.find('\n'));
            return !window.empty() && window.find_first_not_of("0123456789") == std::string::npos;
        }, 10, "the game's window");
    }
    bool waitFor(const std::function<bool()>& ready, double seconds, const std::string& what) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (ready()) return true;
            int status = 0;
            if (game && game->ended(&status)) {
                ADD_FAILURE() << "the game ended (status " << status << ") while waiting for " << what << "\n"
                              << tail(readFile(dir / "game.err"));
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no " << what << " within " << seconds << " s\n" << tail(log());
        return false;
    }

    static std::string tail(const std::string& text, size_t lines = 25) {
        size_t at = text.size();
        for (size_t n = 0; at > 0 && n <= lines; ++n) at = text.rfind('\n', at - 1);
        return at == std::string::npos ? text : text.substr(at + 1);
    }

    // The last button line for `scene` that starts past `from` in the log.
    bool lastButtons(const std::string& scene, size_t from, ButtonLine& line) const {
        const std::string text = log();
        if (from >= text.size()) return false;
        const std::string key = "buttons on " + scene + " (";
        const size_t at = text.rfind(key);
        if (at == std::string::npos || at < from) return false;
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;  // still being written
        std::istringstream in(text.substr(at + key.size(), end - at - key.size()));
        char xch = 0, close = 0, colon = 0;
        line = ButtonLine();
        line.scene = scene;
        in >> line.width >> xch >> line.height >> close >> colon;
        for (std::string word; in >> word;) {
            const size_t mark = word.rfind('@');
            Button b;
            if (mark == std::string::npos || std::sscanf(word.c_str() + mark + 1, "%d,%d", &b.x, &b.y) != 2) continue;
            line.buttons[word.substr(0, mark)] = b;
        }
        return !line.buttons.empty();
    }

    // Waits for the button line of `scene` at that window size; positions in `line`.
    bool waitForButtons(const std::string& scene, int width, int height, size_t from, ButtonLine& line,
                        double seconds) {
        return waitFor([&] { return lastButtons(scene, from, line) && line.width == width && line.height == height; },
                       seconds, "settled " + scene + " screen at " + std::to_string(width) + "x" + std::to_string(height));
    }

    bool waitForLog(const std::string& text, size_t from, double seconds) {
        return waitFor([&] { const std::string l = log(); return l.size() > from && l.find(text, from) != std::string::npos; },
                       seconds, "log line \"" + text + "\"");
    }

    void click(const Button& b) {
        int status = 0;
        const std::string said =
            x("xdotool mousemove --window " + window + " " + std::to_string(b.x) + " " + std::to_string(b.y) +
                  " click 1",
              &status);
        EXPECT_EQ(status, 0) << said;
    }

    void key(const std::string& name) {
        int status = 0;
        const std::string said = x("xdotool key --window " + window + " " + name, &status);
        EXPECT_EQ(status, 0) << said;
    }

    void resize(int w, int h) {
        int status = 0;
        const std::string said = x("xdotool windowsize " + window + " " + std::to_string(w) + " " + std::to_string(h), &status);
        EXPECT_EQ(status, 0) << said;
    }

    // The window's size as the X server has it.
    std::pair<int, int> windowSize() {
        const std::string g = x("xdotool getwindowgeometry " + window);
        int w = 0, h = 0;
        const size_t at = g.find("Geometry: ");
        if (at != std::string::npos) std::sscanf(g.c_str() + at + 10, "%dx%d", &w, &h);
        return {w, h};
    }

    // A picture of the game's window as the X server shows it.
    eng::RefPtr<eng::Image> picture(const std::string& name) {
        const std::string path = shots + "/" + name + ".png";
        int status = 0;
        const std::string said = x("import -window " + window + " " + path, &status);
        EXPECT_EQ(status, 0) << said;
        eng::RefPtr<eng::Image> img(eng::Image::create());
        if (!img->initWithImageFile(path)) {
            ADD_FAILURE() << "cannot read the screenshot " << path;
            return nullptr;
        }
        return img;
    }

    // Region of a y-down window picture, centred on (cx, cy).
    static pixels::Region around(eng::Image* img, int cx, int cy, int halfW, int halfH,
                                 const std::function<bool(const eng::Color4B&)>& pred) {
        const int h = img->getHeight();
        return pixels::measure(img, eng::Rect(cx - halfW, h - (cy + halfH), 2 * halfW, 2 * halfH), pred);
    }

    static bool isBlack(const eng::Color4B& c) { return c.r < 12 && c.g < 12 && c.b < 12; }
    static bool isOrange(const eng::Color4B& c) { return c.r > 200 && c.g > 70 && c.g < 190 && c.b < 90; }
    static bool isBlue(const eng::Color4B& c) { return c.b > 150 && c.r < 90 && c.g > 90; }
    // The day style's light background (squares are grey on it).
    static bool isLight(const eng::Color4B& c) { return c.r > 200 && c.g > 200 && c.b > 200; }

    // Home as a player sees it: drawn (not black), the light day background,
    // the orange play button where the game says it is.
    void checkHome(eng::Image* img, const ButtonLine& home) {
        ASSERT_NE(img, nullptr);
        const pixels::Region all = around(img, img->getWidth() / 2, img->getHeight() / 2, img->getWidth() / 2,
                                          img->getHeight() / 2, isBlack);
        EXPECT_LT(all.coverage, 0.05) << "home is black";
        EXPECT_GT(around(img, img->getWidth() / 2, img->getHeight() / 2, img->getWidth() / 2, img->getHeight() / 2,
                         isLight)
                      .coverage,
                  0.3)
            << "no light day background on home";
        ASSERT_TRUE(home.buttons.count("btn_playmode.png"));
        const Button play = home.buttons.at("btn_playmode.png");
        EXPECT_GT(around(img, play.x, play.y, 40, 15, isOrange).coverage, 0.5) << "no orange play button";
    }

    TempDir dir{"veyrant-window"};
    std::string shots;
    std::unique_ptr<testsupport::Xvfb> screen;
    std::string displayEnv;
    std::unique_ptr<Child> wm, game;
    std::string window;
};

// Home, a main run played by the auto-player, its result and back home,
// all by mouse clicks on the buttons the game reports; on the way the window
// is resized and toggled fullscreen: home is rebuilt in the new shape, the
// run and its result are kept. Escape at home quits.
TEST_F(WindowPlayTest, HomeMainRunResultAndBackByMouse) {
    startGame({});
    ButtonLine home;
    ASSERT_TRUE(waitForButtons("home", kWindowW, kWindowH, 0, home, 45));
    ASSERT_TRUE(waitForWindow());
    checkHome(picture("01_home").get(), home);

    // A wider window: home is built again for it, its buttons move out.
    size_t mark = log().size();
    resize(1200, kWindowH);
    ButtonLine wide;
    ASSERT_TRUE(waitForButtons("home", 1200, kWindowH, mark, wide, 20));
    EXPECT_NE(log().find("window resized: home built again", mark), std::string::npos);
    // 1200x540 shows a 2400x1080 design area at half scale: the play button
    // stays centred, the left column moves out to (2400 - 1920) / 4 + 260
    // (drawn whole in the old shape it would sit at 120 + 130).
    EXPECT_EQ(wide.buttons.at("btn_playmode.png").x, 600);
    EXPECT_NEAR(wide.buttons.at("btn_trainmode.png").x, 190, 1);
    checkHome(picture("02_home_wide").get(), wide);
    mark = log().size();
    resize(kWindowW, kWindowH);
    ASSERT_TRUE(waitForButtons("home", kWindowW, kWindowH, mark, home, 20));

    mark = log().size();
    click(home.buttons.at("btn_playmode.png"));
    ButtonLine run;
    ASSERT_TRUE(waitForButtons("game", kWindowW, kWindowH, mark, run, 30));
    const auto runStarted = Clock::now();

    // F11 mid-run: the whole screen, the same run; F11 again: the window as it was.
    mark = log().size();
    key("F11");
    ASSERT_TRUE(waitForLog("window: fullscreen on", mark, 10));
    ASSERT_TRUE(waitForButtons("game", kScreenW, kScreenH, mark, run, 15));
    EXPECT_EQ(windowSize(), std::make_pair(kScreenW, kScreenH));
    {
        eng::RefPtr<eng::Image> img = picture("03_run_fullscreen");
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->getWidth(), kScreenW);
        EXPECT_LT(around(img.get(), kScreenW / 2, kScreenH / 2, kScreenW / 2, kScreenH / 2, isBlack).coverage, 0.05)
            << "the run does not fill the screen";
    }
    mark = log().size();
    key("F11");
    ASSERT_TRUE(waitForLog("window: fullscreen off", mark, 10));
    ASSERT_TRUE(waitForButtons("game", kWindowW, kWindowH, mark, run, 15));
    EXPECT_EQ(windowSize(), std::make_pair(kWindowW, kWindowH));

    // Wider mid-run: the run keeps its layout, drawn whole between bars.
    mark = log().size();
    resize(1200, kWindowH);
    ASSERT_TRUE(waitForButtons("game", 1200, kWindowH, mark, run, 15));
    {
        eng::RefPtr<eng::Image> img = picture("04_run_wide");
        ASSERT_NE(img, nullptr);
        EXPECT_GT(around(img.get(), 60, kWindowH / 2, 50, kWindowH / 2 - 10, isBlack).coverage, 0.95) << "no bar on the left";
        EXPECT_GT(around(img.get(), 1140, kWindowH / 2, 50, kWindowH / 2 - 10, isBlack).coverage, 0.95) << "no bar on the right";
        EXPECT_LT(around(img.get(), 600, kWindowH / 2, 400, kWindowH / 2 - 10, isBlack).coverage, 0.05) << "the run is not drawn";
    }
    mark = log().size();
    resize(kWindowW, kWindowH);
    ASSERT_TRUE(waitForButtons("game", kWindowW, kWindowH, mark, run, 15));
    EXPECT_EQ(log().find("buttons on home", mark), std::string::npos) << "the run was left";

    // The run's figures once its 60 s are played.
    ASSERT_TRUE(waitFor([&] { return out().find("run: mode=Main") != std::string::npos; }, 110, "the run's figures"));
    const double played = std::chrono::duration<double>(Clock::now() - runStarted).count();
    const std::regex figures(
        R"(run: mode=Main rank=(\d+) score=(\d+) kills=(\d+) shots=(\d+) hits=(\d+) misses=(\d+) combos=(\d+) )"
        R"(play_time=(\d+) average_time=([0-9.]+))");
    std::smatch m;
    const std::string o = out();
    ASSERT_TRUE(std::regex_search(o, m, figures)) << o;
    EXPECT_GE(std::stoi(m[1]), 1);
    EXPECT_GT(std::stoi(m[2]), 0) << "the auto-player scored nothing";
    EXPECT_GT(std::stoi(m[3]), 0);
    EXPECT_LE(std::stoi(m[5]), std::stoi(m[4]));
    EXPECT_EQ(std::stoi(m[5]) + std::stoi(m[6]), std::stoi(m[4]));
    EXPECT_EQ(std::stoi(m[8]), 60);
    EXPECT_GT(std::stod(m[9]), 0.0);
    // A window runs on the wall clock: the minute took about a minute.
    EXPECT_GT(played, 55.0);
    EXPECT_EQ(o.find("run:", o.find("run:") + 1), std::string::npos) << "more than one figures line:\n" << o;

    ButtonLine result;
    ASSERT_TRUE(waitForButtons("gameover", kWindowW, kWindowH, 0, result, 30));
    // Every change of size in the run kept it; none built it again.
    {
        const std::string l = log();
        const size_t from = l.find("buttons on game ("), to = l.find("buttons on gameover");
        ASSERT_LT(from, to);
        const std::string during = l.substr(from, to - from);
        size_t kept = 0;
        for (size_t at = during.find("window resized: game kept whole"); at != std::string::npos;
             at = during.find("window resized: game kept whole", at + 1))
            ++kept;
        EXPECT_GE(kept, 4u) << "fullscreen on and off, wider and back";
        EXPECT_EQ(during.find("built again"), std::string::npos) << during;
    }
    for (const char* b : {"btn_back.png", "go_btn_share.png", "go_btn_replay.png"})
        ASSERT_TRUE(result.buttons.count(b)) << b;
    {
        eng::RefPtr<eng::Image> img = picture("05_result");
        ASSERT_NE(img, nullptr);
        EXPECT_LT(around(img.get(), kWindowW / 2, kWindowH / 2, kWindowW / 2, kWindowH / 2, isBlack).coverage, 0.05);
        const Button share = result.buttons.at("go_btn_share.png"), replay = result.buttons.at("go_btn_replay.png");
        EXPECT_GT(around(img.get(), share.x, share.y, 30, 10, isBlue).coverage, 0.4) << "no blue share button";
        EXPECT_GT(around(img.get(), replay.x, replay.y, 30, 10, isOrange).coverage, 0.4) << "no orange replay button";
        // The back button sits top left.
        const Button back = result.buttons.at("btn_back.png");
        EXPECT_LT(back.x, kWindowW / 4);
        EXPECT_LT(back.y, kWindowH / 4);
    }

    mark = log().size();
    click(result.buttons.at("btn_back.png"));
    ASSERT_TRUE(waitForButtons("home", kWindowW, kWindowH, mark, home, 20));
    checkHome(picture("06_home_again").get(), home);

    // Escape is the back key: at home it quits.
    key("Escape");
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return game->ended(&status); }, 20, "the game to quit on Escape"));
    EXPECT_EQ(status, 0) << tail(readFile(dir / "game.err"));
    EXPECT_EQ(out().find("run:", out().find("run:") + 1), std::string::npos) << "the quit reported a run again";
}

// Random clicks, drags, keys (back, fullscreen, space, enter) and resizes,
// down to the smallest window the server grants and to extreme shapes, sent
// to the real window with xdotool: the game stays up, keeps its window and
// leaves a whole store. VEYRANT_WINDOW_STORM_EVENTS sets how many (make soak
// sends more).
TEST_F(WindowPlayTest, AStormOfClicksKeysAndResizesLeavesTheGameUpAndItsStoreWhole) {
    const char* env = std::getenv("VEYRANT_WINDOW_STORM_EVENTS");
    const int events = env && *env ? std::atoi(env) : 120;
    startGame({});
    ASSERT_TRUE(waitFor([&] { return !(window = x("xdotool search --name '^Veyrant$'")).empty(); }, 45, "the window"));
    window = window.substr(0, window.find('\n'));
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    static const char* const kKeys[] = {"Escape", "F11", "space", "Return", "Escape"};
    static const int kSizes[][2] = {{1, 1}, {1600, 64}, {64, 900}, {320, 200}, {kWindowW, kWindowH}, {1600, 900}};
    int sent = 0, quits = 0;
    for (int batch = 0; sent < events; ++batch) {
        // A few events per xdotool call keeps the storm fast.
        std::string chain = "xdotool";
        for (int i = 0; i < 8 && sent < events; ++i, ++sent) {
            const int what = pick(10);
            const std::string at = " " + std::to_string(pick(kWindowW)) + " " + std::to_string(pick(kWindowH));
            if (what < 4) chain += " mousemove --window " + window + at + " click 1";
            else if (what < 6) chain += " mousemove --window " + window + at + " mousedown 1 mousemove --window " +
                                        window + " " + std::to_string(pick(kWindowW)) + " " +
                                        std::to_string(pick(kWindowH)) + " mouseup 1";
            else if (what < 8) chain += std::string(" key --window ") + window + " " + kKeys[pick(5)];
            else {
                const auto& size = kSizes[pick(6)];
                chain += " windowsize " + window + " " + std::to_string(size[0]) + " " + std::to_string(size[1]);
            }
        }
        x(chain);
        int status = 0;
        if (game->ended(&status)) {
            // The back key and a click on "yes" quit the game, as they should;
            // anything but a clean exit is a crash.
            ASSERT_EQ(status, 0) << "the game died after " << sent << " events\n" << tail(readFile(dir / "game.err"));
            ++quits;
            startGame({});
            ASSERT_TRUE(waitFor([&] { return !(window = x("xdotool search --name '^Veyrant$'")).empty(); }, 45,
                                "the window again"));
            window = window.substr(0, window.find('\n'));
        }
    }
    // Still there, still answering: its window takes a resize and the server can
    // measure it. The last batch's keys may have quit the game after the check
    // above; then its window goes away, it must end cleanly, and a new one
    // takes the check.
    bool up = false;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
        int resized = -1, measured = -1;
        x("xdotool windowsize " + window + " " + std::to_string(kWindowW) + " " + std::to_string(kWindowH), &resized);
        x("xdotool getwindowgeometry " + window, &measured);
        if (resized == 0 && measured == 0) {
            up = true;
            break;
        }
        int status = -1;
        bool over = false;
        for (int i = 0; i < 300 && !(over = game->ended(&status)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(over) << "the window went away but the game runs on";
        ASSERT_EQ(status, 0) << "the game died after the storm\n" << tail(readFile(dir / "game.err"));
        ++quits;
        startGame({});
        ASSERT_TRUE(waitFor([&] { return !(window = x("xdotool search --name '^Veyrant$'")).empty(); }, 45,
                            "the window again"));
        window = window.substr(0, window.find('\n'));
    }
    EXPECT_TRUE(up);
    std::printf("window storm: %d events, %d quits by the player's own keys\n", sent, quits);
    game->stop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "data/UserDefault.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// --- mouse-look played by hand -----------------------------------------

// One "look: ..." line of the game's log (devtools/LookReport).
struct Look {
    bool captured = false, paused = false;
    double fieldX = 0, fieldY = 0, sensitivity = 0;
    int shots = 0, hits = 0, kills = 0;
    std::vector<std::pair<double, double>> targets;  // from the crosshair, window pixels, y down
};

class MouseLookWindowTest : public WindowPlayTest {
protected:
    // Mouse-look on, the guide seen, a known sensitivity: as a player who
    // set them in the control settings before.
    void storeSettings(double sensitivity) {
        std::filesystem::create_directories(dir / "data");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "data/UserDefault.sqlite").c_str(), &db), SQLITE_OK);
        const std::string sql = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT);"
                                "INSERT OR REPLACE INTO data VALUES('UserDataKey325', '1');"   // MouseLook
                                "INSERT OR REPLACE INTO data VALUES('UserDataKey316', '1');"   // GuideDone
                                "INSERT OR REPLACE INTO data VALUES('UserDataKey314', '0');"   // OperationType
                                "INSERT OR REPLACE INTO data VALUES('UserDataKey317', '" +
                                std::to_string(sensitivity) + "');";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // The last look line past `from`.
    bool lastLook(size_t from, Look& look) const {
        const std::string text = log();
        if (from >= text.size()) return false;
        const size_t at = text.rfind("look: captured=");
        if (at == std::string::npos || at < from) return false;
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(at, end - at);
        look = Look();
        int captured = 0, paused = 0;
        if (std::sscanf(line.c_str(), "look: captured=%d paused=%d field=%lf,%lf sensitivity=%lf shots=%d hits=%d kills=%d",
                        &captured, &paused, &look.fieldX, &look.fieldY, &look.sensitivity, &look.shots, &look.hits,
                        &look.kills) != 8)
            return false;
        look.captured = captured != 0;
        look.paused = paused != 0;
        std::istringstream in(line.substr(line.find("targets=") + 8));
        for (std::string word; in >> word;) {
            double tx = 0, ty = 0;
            if (std::sscanf(word.c_str(), "%lf,%lf", &tx, &ty) == 2) look.targets.emplace_back(tx, ty);
        }
        return true;
    }

    bool waitForLook(size_t from, Look& look, const std::function<bool(const Look&)>& ready, double seconds,
                     const std::string& what) {
        return waitFor([&] { return lastLook(from, look) && ready(look); }, seconds, what);
    }

    // Relative motion as a mouse makes it: XTest moves the pointer by counts.
    void moveBy(int dx, int dy) {
        int status = 0;
        const std::string said =
            x("xdotool mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy), &status);
        EXPECT_EQ(status, 0) << said;
    }

    void clickHere() {
        int status = 0;
        const std::string said = x("xdotool click 1", &status);
        EXPECT_EQ(status, 0) << said;
    }

    // Moves by (dx, dy) counts and checks the field went the other way by
    // counts x sensitivity x drag factor: nothing lost, nothing doubled.
    // With `mayEnd` the run may end meanwhile (a free pointer, no board):
    // then nothing is checked.
    void lookBy(int dx, int dy, Look& now, bool mayEnd = false) {
        const Look before = now;
        const double k = before.sensitivity * 1.2;
        const size_t mark = log().size();
        moveBy(dx, dy);
        ASSERT_TRUE(waitForLook(mark, now, [&](const Look& l) {
            return std::abs(l.fieldX - before.fieldX) + std::abs(l.fieldY - before.fieldY) >= 0.5 ||
                   (mayEnd && !l.captured && !l.paused);
        }, 10, "the field to follow the mouse"));
        if (mayEnd && !now.captured && !now.paused) return;
        // One motion is one event, but let any stragglers in before comparing.
        quietly([&] { return false; }, 0.3);
        lastLook(mark, now);
        EXPECT_NEAR(now.fieldX - before.fieldX, -dx * k, 1.0) << "motion " << dx << "," << dy;
        EXPECT_NEAR(now.fieldY - before.fieldY, -dy * k, 1.0) << "motion " << dx << "," << dy;
        // Held while playing; the run may have ended in the wait above.
        EXPECT_TRUE(now.captured || (mayEnd && !now.paused));
    }

    // Polls `ready` for up to `seconds` (the game runs on the wall clock);
    // running out is no failure.
    static bool quietly(const std::function<bool()>& ready, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ready();
    }

    // Steers onto the nearest target and fires until `kills` targets are
    // down, `done` holds or `seconds` pass; returns the kills made.
    int hunt(int kills, double seconds, const std::function<bool()>& done = [] { return false; }) {
        Look now;
        EXPECT_TRUE(lastLook(0, now));
        const int start = now.kills;
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (now.kills - start < kills && Clock::now() < deadline && !done()) {
            if (lastLook(0, now) && !now.captured) break;  // the run is over
            if (!lastLook(0, now) || now.targets.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            auto nearest = now.targets.front();
            for (const auto& t : now.targets)
                if (std::hypot(t.first, t.second) < std::hypot(nearest.first, nearest.second)) nearest = t;
            const double k = now.sensitivity * 1.2;
            const int dx = static_cast<int>(std::lround(nearest.first / k));
            const int dy = static_cast<int>(std::lround(nearest.second / k));
            if (dx != 0 || dy != 0) {
                lookBy(dx, dy, now, true);
                if (!now.captured) break;
                if (::testing::Test::HasFatalFailure()) return now.kills - start;
            }
            const int before = now.kills;
            const size_t mark = log().size();
            const int shots = now.shots;
            clickHere();
            const bool fired = quietly([&] { return lastLook(mark, now) && (now.shots > shots || !now.captured); }, 5);
            if (!now.captured) break;
            EXPECT_TRUE(fired) << "a click did not fire";
            quietly([&] { return lastLook(0, now) && now.kills > before; }, 1.0);
        }
        return now.kills - start;
    }
};

// A drill and a main run played with mouse-look as a player would: relative
// motion from XTest turns the field by counts x sensitivity x 1.2 window
// pixels, a click fires at the crosshair, the pointer is held while playing;
// Escape frees it and opens the pause board, Resume holds it again, and the
// runs end with their figures and result screens.
TEST_F(MouseLookWindowTest, ADrillAndAMainRunPlayedByRelativeMotionAndClicks) {
    storeSettings(1.0);
    ASSERT_FALSE(HasFatalFailure());
    startGame({"--mode", "JiChu", "--rank", "1", "--language", "en"}, false);
    ASSERT_TRUE(waitForLog("input: pointer capture on, relative mode on", 0, 60));
    ASSERT_TRUE(waitForWindow());
    Look now;
    ASSERT_TRUE(waitForLook(0, now, [](const Look& l) { return l.captured && !l.targets.empty(); }, 20,
                            "a held pointer and targets"));
    EXPECT_DOUBLE_EQ(now.sensitivity, 1.0);

    // Plain motion first: each way, small and large.
    const int moves[][2] = {{40, 0}, {0, -25}, {-70, 30}, {120, 90}, {-110, -95}};
    for (const auto& m : moves) {
        lookBy(m[0], m[1], now);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GE(hunt(3, 40), 3) << tail(log());

    // Escape: the board, the pointer free, motion does not aim.
    size_t mark = log().size();
    key("Escape");
    ASSERT_TRUE(waitForLog("input: pointer capture off, relative mode off", mark, 10));
    ASSERT_TRUE(waitForLook(mark, now, [](const Look& l) { return l.paused && !l.captured; }, 10, "the pause board"));
    ButtonLine board;
    ASSERT_TRUE(waitForButtons("game", kWindowW, kWindowH, mark, board, 10));
    ASSERT_TRUE(board.buttons.count("Resume")) << "no Resume on the board";
    const Look paused = now;
    moveBy(60, 0);
    lastLook(mark, now);
    EXPECT_EQ(now.fieldX, paused.fieldX) << "a free pointer turned the field";
    mark = log().size();
    click(board.buttons.at("Resume"));
    ASSERT_TRUE(waitForLog("input: pointer capture on, relative mode on", mark, 10));
    ASSERT_TRUE(waitForLook(mark, now, [](const Look& l) { return l.captured && !l.paused; }, 10, "play again"));
    // The drill may run out meanwhile: its end is checked below.
    lookBy(-30, 20, now, true);

    // The drill ends by itself; its figures and result screen, the pointer free.
    ASSERT_TRUE(waitFor([&] { return out().find("run: mode=JiChu") != std::string::npos; }, 150, "the drill's figures"));
    ButtonLine result;
    ASSERT_TRUE(waitForButtons("training_gameover", kWindowW, kWindowH, 0, result, 30));
    const std::regex figures(R"(run: mode=JiChu rank=\d+ score=(\d+) kills=(\d+) shots=(\d+) hits=(\d+))");
    std::smatch m;
    const std::string o = out();
    ASSERT_TRUE(std::regex_search(o, m, figures)) << o;
    EXPECT_GE(std::stoi(m[2]), 3);
    EXPECT_GE(std::stoi(m[4]), 3);
    EXPECT_LE(std::stoi(m[4]), std::stoi(m[3]));
    {
        const std::string l = log();
        EXPECT_EQ(l.rfind("input: pointer capture off"), l.rfind("input: pointer capture ")) << "still held after the end";
    }
    game->stop();

    // The main run, from home by a click, with the same settings.
    startGame({"--language", "en"}, false);
    ButtonLine home;
    ASSERT_TRUE(waitForButtons("home", kWindowW, kWindowH, 0, home, 45));
    ASSERT_TRUE(waitForWindow());
    mark = log().size();
    click(home.buttons.at("btn_playmode.png"));
    ASSERT_TRUE(waitForLog("input: pointer capture on, relative mode on", mark, 30));
    ASSERT_TRUE(waitForLook(mark, now, [](const Look& l) { return l.captured; }, 20, "a held pointer in the main run"));
    lookBy(50, -40, now);
    // Played to its end: the minute, or the lives lost.
    const auto over = [&] { return out().find("run: mode=Main") != std::string::npos; };
    EXPECT_GE(hunt(1000, 90, over), 5) << tail(log());
    ASSERT_TRUE(waitFor(over, 90, "the main run's figures"));
    const std::regex mainFigures(R"(run: mode=Main rank=\d+ score=(\d+) kills=(\d+) shots=(\d+) hits=(\d+) )"
                                 R"(misses=(\d+) combos=\d+ play_time=(\d+))");
    const std::string mo = out();
    ASSERT_TRUE(std::regex_search(mo, m, mainFigures)) << mo;
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_GE(std::stoi(m[2]), 5);
    EXPECT_EQ(std::stoi(m[4]) + std::stoi(m[5]), std::stoi(m[3]));
    EXPECT_GT(std::stoi(m[6]), 0);
    EXPECT_LE(std::stoi(m[6]), 60);
    ButtonLine result2;
    ASSERT_TRUE(waitForButtons("gameover", kWindowW, kWindowH, 0, result2, 30));
    {
        const std::string l = log();
        EXPECT_EQ(l.rfind("input: pointer capture off"), l.rfind("input: pointer capture ")) << "still held after the end";
    }
}

}  // namespace
