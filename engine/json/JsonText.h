#pragma once
// The one place JSON text becomes values. Every parse of outside bytes (a
// server's reply, a file on disk) goes through parse(): it never throws, takes
// exactly one top-level value with nothing but white space (or, when allowed,
// comments) after it, and refuses nesting deeper than maxDepth, so a hostile
// document cannot exhaust the stack.
#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

namespace eng::json {

struct ReadOptions {
    bool allowComments = false;
    // How deep values may nest: the top-level value is at depth 1, the
    // values inside it at 2, and so on. Deeper documents are refused.
    int maxDepth = 64;
};

struct ReadResult {
    std::optional<Json::Value> value;
    // Why there is no value, on one line; empty when value is set.
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

ReadResult parse(std::string_view text, const ReadOptions& options = {});
// The whole file at path; a missing or unreadable file is an error too.
ReadResult parseFile(const std::string& path, const ReadOptions& options = {});

// An integer literal of the text that fits an int (not 1.0, not true, not "1").
std::optional<int> asInt(const Json::Value& v);

// One line, UTF-8 kept as is.
std::string writeCompact(const Json::Value& v);
// The same, with floating-point numbers rounded to at most `decimals` (1 to
// 17) digits after the point, trailing zeros dropped: 0.71f as 0.71, not
// 0.70999997854232788. Integers are written as they are.
std::string writeCompact(const Json::Value& v, int decimals);

}  // namespace eng::json
