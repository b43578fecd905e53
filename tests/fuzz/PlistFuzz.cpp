// Property lists as the particle descriptions and atlases are read: the
// document, every value asked for as each type, every text as a point,
// size and rect, and embedded data decoded.
#include <string>

#include "engine/render/Plist.h"
#include "fuzz/FuzzTarget.h"

namespace {

void walk(const eng::PlistValue& v, int depth) {
    (void)v.asFloat(1);
    (void)v.asInt(1);
    (void)v.asBool(true);
    const std::string text = v.asString();
    (void)eng::parseVec2(text);
    (void)eng::parseSize(text);
    (void)eng::parseRect(text);
    if (v.type == eng::PlistValue::Type::DATA) (void)eng::decodeBase64(v.text);
    if (depth > 200) fuzz::fail("a property list nested past the XML reader's limit");
    for (const auto& kv : v.dict) walk(kv.second, depth + 1);
    for (const eng::PlistValue& item : v.array) walk(item, depth + 1);
}

}  // namespace

VEYRANT_FUZZ_TARGET(plist) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const eng::PlistValue root = eng::parsePlist(text, "fuzz input");
    walk(root, 0);
    for (const char* key : {"maxParticles", "textureImageData", "frames", "metadata"}) walk(root[key], 0);
}
