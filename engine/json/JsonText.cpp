#include "engine/json/JsonText.h"

#include <json/json.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

namespace eng::json {

namespace {

// JsonCpp lists every error as "* Line l, Column c\n  message\n"; the
// first one says enough for a log line.
std::string oneLine(std::string s) {
    if (s.compare(0, 2, "* ") == 0) s.erase(0, 2);
    const size_t next = s.find("\n* ");
    if (next != std::string::npos) s.erase(next);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    std::string out;
    for (char c : s) {
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

ReadResult parse(std::string_view text, const ReadOptions& options) {
    ReadResult out;
    // JsonCpp stops at a NUL as if the text ended there, which would let
    // anything after it through unseen; JSON never has a raw NUL.
    if (text.find('\0') != std::string_view::npos) {
        out.error = "NUL byte in the text";
        return out;
    }
    Json::CharReaderBuilder builder;
    builder["allowComments"] = options.allowComments;
    builder["failIfExtra"] = true;
    // With a repeated key the last value wins: {"a":1,"a":2} reads as a = 2.
    builder["rejectDupKeys"] = false;
    builder["stackLimit"] = options.maxDepth;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value v;
        std::string errors;
        if (reader->parse(text.data(), text.data() + text.size(), &v, &errors)) {
            // v is handed over only on success, so what JsonCpp built before an error never
            // reaches the caller.
            out.value = std::move(v);
        } else {
            out.error = errors.empty() ? "not JSON" : oneLine(errors);
        }
    } catch (const Json::Exception& e) {
        // The nesting limit is reported by throwing.
        const std::string what = e.what();
        out.error = what.find("stackLimit") != std::string::npos
                        ? "nested deeper than " + std::to_string(options.maxDepth)
                        : oneLine(what);
    } catch (const std::bad_alloc&) {
        out.error = "out of memory";
    } catch (const std::exception& e) {
        out.error = oneLine(e.what());
    }
    return out;
}

ReadResult parseFile(const std::string& path, const ReadOptions& options) {
    ReadResult out;
    // A folder, a pipe or a device is no document: opening a pipe would wait
    // for a writer, and reading a folder fails inside the stream.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        out.error = "cannot open " + path + ": " + std::strerror(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = "cannot read " + path + ": not a regular file";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "cannot open " + path + ": " + std::strerror(errno);
        return out;
    }
    std::string text;
    // The stream buffer throws on a failed read (istreambuf_iterator does not
    // catch it), and a huge file may not fit in memory.
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        out.error = "cannot read " + path + ": " + oneLine(e.what());
        return out;
    }
    if (in.bad()) {
        out.error = "cannot read " + path;
        return out;
    }
    return parse(text, options);
}

std::optional<int> asInt(const Json::Value& v) {
    // Tests the stored type rather than isInt(), which would also accept a real such as 1.0.
    // 2147483648 is one past INT_MAX and gives nullopt.
    if (v.type() == Json::intValue) {
        const Json::Int64 n = v.asInt64();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    } else if (v.type() == Json::uintValue) {
        const Json::UInt64 n = v.asUInt64();
        if (n <= static_cast<Json::UInt64>(INT_MAX)) return static_cast<int>(n);
    }
    return std::nullopt;
}

namespace {

Json::StreamWriterBuilder compactWriter() {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    // A value read with comments keeps them; written on one line, a "//" one
    // would swallow the rest of the line.
    b["commentStyle"] = "None";
    return b;
}

}  // namespace

std::string writeCompact(const Json::Value& v) { return Json::writeString(compactWriter(), v); }

std::string writeCompact(const Json::Value& v, int decimals) {
    Json::StreamWriterBuilder b = compactWriter();
    b["precision"] = decimals < 1 ? 1 : decimals > 17 ? 17 : decimals;
    b["precisionType"] = "decimal";
    return Json::writeString(b, v);
}

}  // namespace eng::json
