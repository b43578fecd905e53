/*
 * Turns XML property-list text into a tree of PlistValue nodes and reads typed values back out of
 * it. loadPlistFile finds and reads a file, then hands its text to parsePlist, which runs the XML
 * parser and lets parseElement build the tree recursively. Failures are logged and come back as a
 * NONE value, on which the as... readers return their defaults, so callers can look things up
 * without checking each step. The brace and base64 helpers at the end work on the plain strings
 * taken from such a tree.
 */
#include "engine/render/Plist.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/xml/Xml.h"
#include "engine/platform/FileUtils.h"

namespace eng {

// A missing key yields a shared static NONE value, and a node that is not a dict has an empty map,
// so chained lookups such as v["a"]["b"] work even when "a" is absent.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    static const PlistValue none;
    auto it = dict.find(key);
    return it == dict.end() ? none : it->second;
}

float PlistValue::asFloat(float def) const {
    switch (type) {
        case Type::REAL:
        case Type::INTEGER: return static_cast<float>(number);
        case Type::BOOLEAN: return boolean ? 1.f : 0.f;
        case Type::STRING: {
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // Only a leading number is needed: "12px" gives 12, while empty or non-numeric text
            // gives def.
            return end == text.c_str() ? def : v;
        }
        default: return def;
    }
}

// Out-of-range numbers stop at the ends of int; a cast of them is undefined.
static int clampToInt(double v) {
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int PlistValue::asInt(int def) const {
    switch (type) {
        case Type::REAL:
        // strtod accepts "nan", and NaN fails both comparisons in clampToInt, so it has to be
        // caught before the cast there.
        case Type::INTEGER: return std::isnan(number) ? def : clampToInt(number);
        case Type::BOOLEAN: return boolean ? 1 : 0;
        case Type::STRING: {
            char* end = nullptr;
            // Base 10 parsing stops at the first non-digit, so a string "3.9" gives 3 and "1e3"
            // gives 1, whereas a real element holding 1e3 gives 1000.
            long v = std::strtol(text.c_str(), &end, 10);
            return end == text.c_str() ? def : clampToInt(static_cast<double>(v));
        }
        default: return def;
    }
}

bool PlistValue::asBool(bool def) const {
    switch (type) {
        case Type::BOOLEAN: return boolean;
        case Type::REAL:
        case Type::INTEGER: return number != 0;
        // The match is exact and case-sensitive; other strings, "yes" included, give false rather
        // than def.
        case Type::STRING: return text == "true" || text == "YES" || text == "1";
        default: return def;
    }
}

std::string PlistValue::asString() const {
    switch (type) {
        case Type::STRING:
        case Type::REAL:
        case Type::INTEGER:
        case Type::DATA: return text;
        case Type::BOOLEAN: return boolean ? "true" : "false";
        default: return "";
    }
}

static bool parseElement(const XmlElement& e, PlistValue& out, int depth) {
    // Bounds the recursion, so deeply nested input fails instead of exhausting the stack.
    if (depth > 64) return false;
    const std::string& name = e.name;
    const std::string& text = e.text;
    if (name == "dict") {
        out.type = PlistValue::Type::DICT;
        for (size_t i = 0; i < e.children.size(); ++i) {
            const XmlElement& k = e.children[i];
            if (k.name != "key") return false;
            if (i + 1 >= e.children.size()) return false;
            // Children alternate key, value; this extra step consumes the value so that the loop
            // lands on the next key. A repeated key keeps its last value.
            const XmlElement& v = e.children[++i];
            PlistValue pv;
            if (!parseElement(v, pv, depth + 1)) return false;
            out.dict[k.text] = std::move(pv);
        }
    } else if (name == "array") {
        out.type = PlistValue::Type::ARRAY;
        for (const XmlElement& v : e.children) {
            PlistValue pv;
            if (!parseElement(v, pv, depth + 1)) return false;
            out.array.push_back(std::move(pv));
        }
    } else if (name == "string") {
        out.type = PlistValue::Type::STRING;
        out.text = text;
    } else if (name == "real" || name == "integer") {
        out.type = name[0] == 'r' ? PlistValue::Type::REAL : PlistValue::Type::INTEGER;
        // The text is kept beside the number so that asString returns it as written, "1.50" rather
        // than "1.5".
        out.text = text;
        char* end = nullptr;
        out.number = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) out.number = 0;
    } else if (name == "true" || name == "false") {
        out.type = PlistValue::Type::BOOLEAN;
        out.boolean = name[0] == 't';
    } else if (name == "data") {
        out.type = PlistValue::Type::DATA;
        out.text = text;
    } else if (name == "date") {
        out.type = PlistValue::Type::STRING;
        out.text = text;
    } else {
        return false;
    }
    return true;
}

PlistValue parsePlist(const std::string& xml, const std::string& what) {
    PlistValue v;
    XmlElement doc;
    std::string error;
    if (!parseXml(xml, doc, &error)) {
        log("Plist: '%s' is not well-formed XML: %s", what.c_str(), error.c_str());
        return v;
    }
    const XmlElement* root = &doc;
    // The plist wrapper is optional, and only its first child is read; an empty wrapper counts as
    // a failure.
    if (root->name == "plist") root = root->children.empty() ? nullptr : &root->children.front();
    if (!root || !parseElement(*root, v, 0)) {
        log("Plist: '%s' is not a property list", what.c_str());
        // A fresh value is returned because v may already be partly filled when parseElement
        // fails.
        return PlistValue();
    }
    return v;
}

PlistValue loadPlistFile(const std::string& name, std::string* fullPath) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(name);
    // Set before the check below, so on a failed lookup the caller receives the empty path.
    if (fullPath) *fullPath = full;
    if (full.empty()) {
        log("Plist: '%s' not found", name.c_str());
        return PlistValue();
    }
    return parsePlist(fu->getStringFromFile(full), full);
}

// Reads numbers out of a brace expression in order.
static int readNumbers(const std::string& s, float* out, int max) {
    int n = 0;
    const char* p = s.c_str();
    while (*p && n < max) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts no number; stepping over it keeps the loop moving.
            if (end == p) {
                ++p;
                continue;
            }
            out[n++] = v;
            p = end;
        } else {
            ++p;
        }
    }
    return n;
}

Vec2 parseVec2(const std::string& s) {
    float v[2] = {0, 0};
    if (readNumbers(s, v, 2) != 2) return Vec2::ZERO;
    return Vec2(v[0], v[1]);
}

Size parseSize(const std::string& s) {
    Vec2 v = parseVec2(s);
    return Size(v.x, v.y);
}

Rect parseRect(const std::string& s) {
    float v[4] = {0, 0, 0, 0};
    // Braces and commas merely separate: "{{2,3},{40,50}}" reads as 2, 3, 40, 50. With fewer than
    // four numbers the whole rectangle is zero, not partly filled.
    if (readNumbers(s, v, 4) != 4) return Rect::ZERO;
    return Rect(v[0], v[1], v[2], v[3]);
}

std::vector<unsigned char> decodeBase64(const std::string& s) {
    std::vector<unsigned char> out;
    unsigned buf = 0;
    int bits = 0;
    for (unsigned char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;
        buf = (buf << 6) | static_cast<unsigned>(v);
        bits += 6;
        // Each character adds 6 bits, and a byte leaves once 8 are waiting: "TW" is 19 and 22,
        // making 1238, and 1238 >> 4 is 77, with 4 bits left over. Used bits stay in buf but are
        // masked off, and leftovers at the end are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buf >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace eng
