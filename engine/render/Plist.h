#pragma once
// Property lists in the XML format (texture atlases, particle descriptions).
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

struct PlistValue {
    enum class Type { NONE, STRING, REAL, INTEGER, BOOLEAN, DICT, ARRAY, DATA };
    Type type = Type::NONE;
    std::string text;  // strings, numbers as written, base64 data
    double number = 0;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    bool isDict() const { return type == Type::DICT; }
    bool has(const std::string& key) const { return dict.count(key) != 0; }
    // Missing keys give a NONE value.
    const PlistValue& operator[](const std::string& key) const;
    float asFloat(float def = 0) const;
    int asInt(int def = 0) const;
    bool asBool(bool def = false) const;
    std::string asString() const;
};

// Parses XML property-list text; a NONE value (logged with `what`) when malformed.
PlistValue parsePlist(const std::string& xml, const std::string& what);
// Reads the file through the search paths.
PlistValue loadPlistFile(const std::string& name, std::string* fullPath = nullptr);

// "{x,y}" and "{{x,y},{w,h}}" as written in texture atlases; zero when malformed.
Vec2 parseVec2(const std::string& s);
Size parseSize(const std::string& s);
Rect parseRect(const std::string& s);

std::vector<unsigned char> decodeBase64(const std::string& s);

}  // namespace eng
