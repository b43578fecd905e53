/*
 * Turns a Recording into line-based text and back, and moves such texts to and from disk. write()
 * puts out the header lines, settings, frame times and events in a fixed order, and read() demands
 * that same order, using Fields to split a line into tokens and keep its first error. read()
 * builds a local Recording and hands it over only when the whole text has passed. The layout is
 * known to both functions separately, so a change to one needs the matching change in the other.
 */
#include "run/Replay.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace replay {

namespace {

constexpr const char* kMagic = "veyrant-replay";
// read() accepts this number alone, so it has to change whenever the line layout does.
constexpr int kFormat = 1;

// These words belong to the file format. A new kind needs a name here, a case in write() and a
// branch in read() that compares with the same word.
const char* kindName(InputRecord::Kind k) {
    switch (k) {
        case InputRecord::Kind::Touch: return "touch";
        case InputRecord::Kind::Key: return "key";
        case InputRecord::Kind::Mouse: return "mouse";
        case InputRecord::Kind::Tilt: return "tilt";
        case InputRecord::Kind::Custom: return "custom";
        case InputRecord::Kind::Pad: return "pad";
        case InputRecord::Kind::Gyro: return "gyro";
    }
    return "?";
}

// Texts go as one token: '%' and anything not printable or a space as %XX;
// "-" is the empty text.
std::string escape(const std::string& s) {
    if (s.empty()) return "-";
    std::string out;
    for (unsigned char c : s) {
        // "50% off" becomes "50%25%20off", which survives the split at blanks in Fields. A lone
        // "-" becomes "%2D" because the bare dash stands for the empty text, while "a-b" keeps its
        // dash. The char is unsigned so that UTF-8 bytes compare as 0x80 and above and are
        // escaped.
        if (c <= ' ' || c == '%' || c >= 0x7f || (c == '-' && s.size() == 1)) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescape(const std::string& token, std::string* out) {
    out->clear();
    if (token == "-") return true;
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            *out += token[i];
            continue;
        }
        // Two digits must follow the '%'. In "a%4" i is 1 and i + 2 equals the size 3, so the
        // token is refused and not read past its end.
        if (i + 2 >= token.size()) return false;
        char hex[3] = {token[i + 1], token[i + 2], 0};
        char* end = nullptr;
        const long v = std::strtol(hex, &end, 16);
        // strtol stops at the first character that is no hex digit: "%4G" leaves end one short and
        // fails.
        if (end != hex + 2) return false;
        *out += static_cast<char>(v);
        // Together with the loop's own step this passes over the whole %XX.
        i += 2;
    }
    // The limit is for the decoded text; the token itself can be three times as long.
    return out->size() <= kMaxText;
}

std::string floatText(float v) {
    char buf[32];
    // Nine significant digits bring a float back to exactly the same value, so a replay runs on
    // the numbers that were recorded: 0.1f is written as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string doubleText(double v) {
    char buf[40];
    // A double needs seventeen significant digits for the same exact round trip.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// One line's tokens, read in order; the first bad field makes the line fail
// with a message saying what was wanted.
class Fields {
public:
    // Splits at whitespace, so the amount of blank space between fields does not matter. The
    // number is kept only for error messages.
    Fields(const std::string& line, long number) : _number(number) {
        std::istringstream in(line);
        for (std::string t; in >> t;) _tokens.push_back(t);
    }
    bool empty() const { return _tokens.empty(); }
    const std::string& error() const { return _error; }

    // Consumes the token even when it is the wrong one; the line has failed by then and is not
    // read further.
    bool word(const char* expected) {
        std::string w;
        if (!next(expected, &w)) return false;
        if (w != expected) return fail(std::string("expected '") + expected + "', found '" + w + "'");
        return true;
    }
    bool text(const char* what, std::string* out) {
        std::string t;
        if (!next(what, &t)) return false;
        if (!unescape(t, out)) return fail(std::string("bad text for ") + what);
        return true;
    }
    bool integer(const char* what, long lo, long hi, long* out) {
        std::string t;
        if (!next(what, &t)) return false;
        char* end = nullptr;
        // strtoll reports overflow through errno but does not clear it on success, so an ERANGE
        // left by an earlier call would condemn a good number.
        errno = 0;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        // Refuses a token without digits, one with something left over such as "12x", and one too
        // large for long long.
        if (end == t.c_str() || *end || errno == ERANGE) return fail(std::string(what) + " is not a whole number: '" + t + "'");
        if (v < lo || v > hi)
            return fail(std::string(what) + " " + t + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        *out = static_cast<long>(v);
        return true;
    }
    bool number(const char* what, double limit, double* out) {
        std::string t;
        if (!next(what, &t)) return false;
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        // strtod also accepts "nan" and "inf". They must be stopped here because a NaN compares
        // false with the limit below and would pass.
        if (end == t.c_str() || *end || !std::isfinite(v)) return fail(std::string(what) + " is not a number: '" + t + "'");
        // The limit applies to both signs and is itself allowed, so a limit of 1000 admits -1000
        // to 1000.
        if (std::fabs(v) > limit) return fail(std::string(what) + " " + t + " is out of bounds");
        *out = v;
        return true;
    }
    // Parses straight to float instead of narrowing a double, so the value is rounded once and
    // matches what floatText() wrote. The token is first peeked at, then counted as read on the
    // good and the bad path alike.
    bool single(const char* what, double limit, float* out) {
        std::string t;
        if (!peek(&t)) return fail(std::string("missing ") + what);
        char* end = nullptr;
        const float v = std::strtof(t.c_str(), &end);
        if (end == t.c_str() || *end || !std::isfinite(v)) {
            ++_at;
            return fail(std::string(what) + " is not a number: '" + t + "'");
        }
        ++_at;
        if (std::fabs(v) > limit) return fail(std::string(what) + " " + t + " is out of bounds");
        *out = v;
        return true;
    }
    bool hex(const char* what, uint64_t* out) {
        std::string t;
        if (!next(what, &t)) return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(t.c_str(), &end, 16);
        // The state has 48 bits, the twelve hex digits write() prints. A thirteenth significant
        // digit, as in 1000000000000, leaves a bit after the shift and is refused.
        if (end == t.c_str() || *end || errno == ERANGE || v >> 48) return fail(std::string("bad ") + what + ": '" + t + "'");
        *out = v;
        return true;
    }
    // Called after a line's last field, so surplus tokens fail the line instead of being dropped
    // unnoticed.
    bool done() {
        if (_at < _tokens.size()) return fail("unexpected '" + _tokens[_at] + "' at the end of the line");
        return true;
    }
    bool fail(const std::string& message) {
        // Only the first message is kept, as later ones could merely follow from it. The result is
        // false in every case, so callers can return it directly and a chain of || stops at the
        // first bad field.
        if (_error.empty()) _error = "line " + std::to_string(_number) + ": " + message;
        return false;
    }

private:
    bool peek(std::string* out) const {
        if (_at >= _tokens.size()) return false;
        *out = _tokens[_at];
        return true;
    }
    bool next(const char* what, std::string* out) {
        // Running out of tokens is an error that names the missing field; _at moves only when a
        // token was there.
        if (_at >= _tokens.size()) return fail(std::string("missing ") + what);
        *out = _tokens[_at++];
        return true;
    }
    std::vector<std::string> _tokens;
    size_t _at = 0;
    long _number;
    std::string _error;
};

// Bounds touch and mouse positions and scroll amounts alike.
constexpr double kMaxCoordinate = 1e7;

}  // namespace

float Recording::frameTime(long f) const {
    // The binary search needs frameTimes in ascending frame order, which read() enforces. With
    // entries for frames 3 and 7, frame 7 finds its own time, while frame 5 also lands on entry 7,
    // does not match and gets the usual step.
    auto it = std::lower_bound(frameTimes.begin(), frameTimes.end(), f,
                               [](const std::pair<long, float>& t, long frame) { return t.first < frame; });
    return it != frameTimes.end() && it->first == f ? it->second : step;
}

// Checks none of the limits read() applies, so a Recording beyond them, or with events out of
// order, gives a text that read() will refuse.
std::string write(const Recording& r) {
    std::string out;
    auto line = [&out](const std::string& s) { out += s + "\n"; };
    line(std::string(kMagic) + " " + std::to_string(kFormat));
    line("version " + escape(r.version));
    char state[24];
    // Padded to twelve hex digits, the 48 bits that Fields::hex() accepts.
    std::snprintf(state, sizeof state, "%012llx", static_cast<unsigned long long>(r.randomState));
    line("seed " + std::to_string(r.seed) + " " + state);
    line("mode " + escape(r.mode) + " " + std::to_string(r.rank) + " " + (r.autoplay ? "1" : "0"));
    line("look " + escape(r.language) + " " + escape(r.style));
    line("window " + std::to_string(r.windowWidth) + " " + std::to_string(r.windowHeight));
    line("step " + floatText(r.step));
    // Each list is preceded by its length, so read() knows how many lines to expect and can tell a
    // cut-off file from a short list.
    line("settings " + std::to_string(r.settings.size()));
    for (const auto& kv : r.settings) line("s " + escape(kv.first) + " " + escape(kv.second));
    line("frames " + std::to_string(r.frames));
    line("times " + std::to_string(r.frameTimes.size()));
    // Only frames listed here differ from the step; frameTime() fills in the others.
    for (const auto& t : r.frameTimes) line("t " + std::to_string(t.first) + " " + floatText(t.second));
    line("events " + std::to_string(r.events.size()));
    for (const InputRecord& e : r.events) {
        // Frame, point and kind come first for each event and the rest depends on the kind: key
        // code 32 pressed in frame 12 at point 0 gives "e 12 0 key 32 1".
        std::string s = "e " + std::to_string(e.frame) + " " + std::to_string(e.point) + " " + kindName(e.kind);
        switch (e.kind) {
            case InputRecord::Kind::Touch:
                // The number of touches precedes them because each one adds three tokens: one
                // touch with id 0 at 100, 200 in phase 0 ends in "touch 0 1 0 100 200".
                s += " " + std::to_string(e.code) + " " + std::to_string(e.touches.size());
                for (const TouchPoint& t : e.touches)
                    s += " " + std::to_string(t.id) + " " + floatText(t.x) + " " + floatText(t.y);
                break;
            case InputRecord::Kind::Key: s += " " + std::to_string(e.code) + (e.pressed ? " 1" : " 0"); break;
            case InputRecord::Kind::Mouse:
                s += " " + std::to_string(e.code) + " " + floatText(e.x) + " " + floatText(e.y) + " " +
                     floatText(e.scrollX) + " " + floatText(e.scrollY);
                break;
            case InputRecord::Kind::Tilt:
                s += " " + doubleText(e.ax) + " " + doubleText(e.ay) + " " + doubleText(e.az) + " " +
                     doubleText(e.timestamp);
                break;
            case InputRecord::Kind::Custom: s += " " + escape(e.name); break;
            case InputRecord::Kind::Pad:
                s += " " + std::to_string(e.code) + " " + std::to_string(e.device) + " " + std::to_string(e.control) +
                     " " + floatText(e.x);
                break;
            case InputRecord::Kind::Gyro:
                s += " " + std::to_string(e.device) + " " + doubleText(e.ax) + " " + doubleText(e.ay) + " " +
                     doubleText(e.az) + " " + doubleText(e.timestamp);
                break;
        }
        line(s);
    }
    // Proves that the text was written to its end, even when the list of events is empty.
    line("end");
    return out;
}

// On failure *out stays untouched and the message goes to *error, which may be null. The checks
// follow the file line by line, so the first problem in the text is the one reported.
bool read(const std::string& text, const std::string& version, Recording* out, std::string* error) {
    std::istringstream in(text);
    long number = 0;
    // The next line's fields; a missing line is a truncated file.
    auto nextLine = [&](Fields* f) {
        std::string l;
        if (!std::getline(in, l)) return false;
        *f = Fields(l, ++number);
        return true;
    };
    auto failWith = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    auto truncated = [&](const char* wanted) { return failWith(std::string("the file is truncated: ") + wanted + " is missing"); };

    Recording r;
    Fields f("", 0);
    long format = 0;
    if (!nextLine(&f)) return failWith("the file is empty");
    {
        std::string magic;
        if (!f.text("the file kind", &magic) || magic != kMagic) return failWith("not a veyrant replay file");
        if (!f.integer("the format", 1, 1000000, &format) || !f.done()) return failWith(f.error());
        // Checked before the next line is read, since another format may lay out the remaining
        // lines differently.
        if (format != kFormat)
            return failWith("replay format " + std::to_string(format) + " is not the one this build reads (" +
                            std::to_string(kFormat) + ")");
    }
    if (!nextLine(&f)) return truncated("the version");
    if (!f.word("version") || !f.text("the version", &r.version) || !f.done()) return failWith(f.error());
    // The versions are compared as plain texts and must be equal; neither an older nor a newer
    // recording is accepted.
    if (r.version != version)
        return failWith("the replay was recorded by veyrant " + r.version + "; this is veyrant " + version);

    long v = 0;
    if (!nextLine(&f)) return truncated("the seed");
    if (!f.word("seed") || !f.integer("the seed", -999999999999999L, 999999999999999L, &r.seed) ||
        !f.hex("random state", &r.randomState) || !f.done())
        return failWith(f.error());
    if (!nextLine(&f)) return truncated("the mode");
    // integer() fills a long, so smaller members go through v and are narrowed only after the
    // range check has made that harmless.
    if (!f.word("mode") || !f.text("the mode", &r.mode) || !f.integer("the rank", 0, 6, &v)) return failWith(f.error());
    r.rank = static_cast<int>(v);
    if (!f.integer("the auto-player switch", 0, 1, &v) || !f.done()) return failWith(f.error());
    r.autoplay = v == 1;
    if (!nextLine(&f)) return truncated("the look");
    if (!f.word("look") || !f.text("the language", &r.language) || !f.text("the style", &r.style) || !f.done())
        return failWith(f.error());
    if (!nextLine(&f)) return truncated("the window");
    long w = 0, h = 0;
    if (!f.word("window") || !f.integer("the width", 0, kMaxWindowSide, &w) ||
        !f.integer("the height", 0, kMaxWindowSide, &h) || !f.done())
        return failWith(f.error());
    r.windowWidth = static_cast<int>(w);
    r.windowHeight = static_cast<int>(h);
    if (!nextLine(&f)) return truncated("the step");
    if (!f.word("step") || !f.single("the step", 1.0, &r.step) || !f.done()) return failWith(f.error());
    // single() bounds the size but lets zero and negative values through, so the accepted step
    // lies above 0 and goes up to 1.
    if (!(r.step > 0)) return failWith("line " + std::to_string(number) + ": the step must be above 0");

    long count = 0;
    if (!nextLine(&f)) return truncated("the settings");
    if (!f.word("settings") || !f.integer("the number of settings", 0, kMaxSettings, &count) || !f.done())
        return failWith(f.error());
    for (long i = 0; i < count; ++i) {
        if (!nextLine(&f)) return truncated("a setting");
        std::pair<std::string, std::string> kv;
        if (!f.word("s") || !f.text("the key", &kv.first) || !f.text("the value", &kv.second) || !f.done())
            return failWith(f.error());
        // Tested after decoding, because an empty key appears in the file as "-" and is a valid
        // token.
        if (kv.first.empty()) return failWith("line " + std::to_string(number) + ": a setting without a key");
        r.settings.push_back(std::move(kv));
    }

    if (!nextLine(&f)) return truncated("the frame count");
    if (!f.word("frames") || !f.integer("the number of frames", 0, kMaxFrames, &r.frames) || !f.done())
        return failWith(f.error());
    if (!nextLine(&f)) return truncated("the frame times");
    // At most one time for each frame, so the frame count has to be read before this line.
    if (!f.word("times") || !f.integer("the number of frame times", 0, r.frames, &count) || !f.done())
        return failWith(f.error());
    for (long i = 0; i < count; ++i) {
        if (!nextLine(&f)) return truncated("a frame time");
        long frame = 0;
        float dt = 0;
        // With no frames the list is held to length 0 above, so the range 0..-1 is never reached
        // here.
        if (!f.word("t") || !f.integer("the frame", 0, r.frames - 1, &frame) || !f.single("the frame time", 1.0, &dt) ||
            !f.done())
            return failWith(f.error());
        // A length of exactly 0 is allowed; only the sign is checked, as single() has already
        // capped the value at 1.
        if (dt < 0) return failWith("line " + std::to_string(number) + ": a frame cannot last less than nothing");
        // Frames must strictly increase, which also rules out two times for one frame. The search
        // in frameTime() relies on this order.
        if (!r.frameTimes.empty() && frame <= r.frameTimes.back().first)
            return failWith("line " + std::to_string(number) + ": frame times out of order");
        r.frameTimes.emplace_back(frame, dt);
    }

    if (!nextLine(&f)) return truncated("the events");
    if (!f.word("events") || !f.integer("the number of events", 0, kMaxEvents, &count) || !f.done())
        return failWith(f.error());
    for (long i = 0; i < count; ++i) {
        if (!nextLine(&f)) return truncated("an event");
        InputRecord e;
        long point = 0;
        std::string kind;
        // In a recording without frames the range is 0..-1, so an event is refused even though its
        // count was accepted.
        if (!f.word("e") || !f.integer("the frame", 0, r.frames - 1, &e.frame) ||
            !f.integer("the point in the frame", 0, 2, &point) || !f.text("the event kind", &kind))
            return failWith(f.error());
        e.point = static_cast<int>(point);
        if (kind == "touch") {
            e.kind = InputRecord::Kind::Touch;
            long code = 0, n = 0;
            // A touch event carries at least one touch, and the upper limit is checked before the
            // loop trusts n to add points.
            if (!f.integer("the touch phase", 0, 3, &code) || !f.integer("the number of touches", 1, kMaxTouches, &n))
                return failWith(f.error());
            e.code = static_cast<int>(code);
            for (long k = 0; k < n; ++k) {
                TouchPoint t;
                long id = 0;
                if (!f.integer("the touch id", 0, 1000, &id) || !f.single("x", kMaxCoordinate, &t.x) ||
                    !f.single("y", kMaxCoordinate, &t.y))
                    return failWith(f.error());
                t.id = static_cast<int>(id);
                e.touches.push_back(t);
            }
        } else if (kind == "key") {
            e.kind = InputRecord::Kind::Key;
            long code = 0, pressed = 0;
            if (!f.integer("the key code", 0, 100000, &code) || !f.integer("the key state", 0, 1, &pressed))
                return failWith(f.error());
            e.code = static_cast<int>(code);
            e.pressed = pressed == 1;
        } else if (kind == "mouse") {
            e.kind = InputRecord::Kind::Mouse;
            long code = 0;
            if (!f.integer("the mouse event", 0, 2, &code) || !f.single("x", kMaxCoordinate, &e.x) ||
                !f.single("y", kMaxCoordinate, &e.y) || !f.single("the scroll x", kMaxCoordinate, &e.scrollX) ||
                !f.single("the scroll y", kMaxCoordinate, &e.scrollY))
                return failWith(f.error());
            e.code = static_cast<int>(code);
        } else if (kind == "tilt") {
            e.kind = InputRecord::Kind::Tilt;
            if (!f.number("x", 1000, &e.ax) || !f.number("y", 1000, &e.ay) || !f.number("z", 1000, &e.az) ||
                !f.number("the time stamp", 1e12, &e.timestamp))
                return failWith(f.error());
        } else if (kind == "custom") {
            e.kind = InputRecord::Kind::Custom;
            if (!f.text("the event name", &e.name)) return failWith(f.error());
            // An empty name is written as "-" and decodes without error, so it has to be caught
            // separately.
            if (e.name.empty()) return failWith("line " + std::to_string(number) + ": a custom event without a name");
        } else if (kind == "pad") {
            e.kind = InputRecord::Kind::Pad;
            long code = 0, device = 0, control = 0;
            // A controller number of -1 is accepted here, as it is for the gyroscope below. The
            // axis value is held to -1..1.
            if (!f.integer("the pad event", 0, kMaxPadEvent, &code) ||
                !f.integer("the controller", -1, 1000000, &device) ||
                !f.integer("the axis or button", 0, kMaxPadControl, &control) || !f.single("the axis value", 1.0, &e.x))
                return failWith(f.error());
            e.code = static_cast<int>(code);
            e.device = static_cast<int>(device);
            e.control = static_cast<int>(control);
        } else if (kind == "gyro") {
            e.kind = InputRecord::Kind::Gyro;
            long device = 0;
            if (!f.integer("the gyroscope", -1, 1000000, &device) || !f.number("x", 1000, &e.ax) ||
                !f.number("y", 1000, &e.ay) || !f.number("z", 1000, &e.az) || !f.number("the time stamp", 1e12, &e.timestamp))
                return failWith(f.error());
            e.device = static_cast<int>(device);
        } else {
            // Goes through fail() to get the line number in front of the message.
            f.fail("unknown event kind '" + kind + "'");
            return failWith(f.error());
        }
        // Shared by all kinds: whatever a branch has not consumed is an error.
        if (!f.done()) return failWith(f.error());
        if (!r.events.empty()) {
            const InputRecord& last = r.events.back();
            // Events are ordered by frame and then by point. After frame 5 point 2, frame 6 point
            // 0 is fine and frame 5 point 1 is refused; events with equal frame and point are
            // allowed and keep their file order.
            if (e.frame < last.frame || (e.frame == last.frame && e.point < last.point))
                return failWith("line " + std::to_string(number) + ": events out of order");
        }
        r.events.push_back(std::move(e));
    }
    if (!nextLine(&f)) return truncated("the end line");
    if (!f.word("end") || !f.done()) return failWith(f.error());
    std::string rest;
    while (std::getline(in, rest)) {
        ++number;
        // Blank lines after the end, including a stray carriage return, are tolerated; other text
        // is refused with its line number.
        if (rest.find_first_not_of(" \t\r") != std::string::npos)
            return failWith("line " + std::to_string(number) + ": text after the end line");
    }
    *out = std::move(r);
    return true;
}

bool readFile(const std::string& path, std::string* text, std::string* error) {
    // Binary mode hands the bytes over without newline translation. An empty file is no error
    // here: it gives an empty text, which read() then reports.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    *text = s.str();
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in one step: a reader finds the old content or the new, not half of it.
    // The process id keeps two processes from sharing a temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fflush passes the buffered bytes to the system and fsync asks for them to reach the disk.
    // Both must come before the rename, or a crash could leave the final name on incomplete
    // content.
    const bool flushed = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // Closed on its own line, whatever happened before, so a failed write does not leak the
    // handle. A failing fclose counts as a failed write too.
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        if (error) *error = "cannot write " + tmp + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot move " + tmp + " to " + path + ": " + std::strerror(errno);
        // The old file at path is still in place after a failed rename; only the temporary one is
        // cleared away.
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace replay
