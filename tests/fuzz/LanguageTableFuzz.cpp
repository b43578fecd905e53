// The XML reader on its own, then the language table read from such a file
// and looked up as the screens do.
#include <algorithm>
#include <string>

#include "data/LanguageService.h"
#include "data/XMLParser.h"
#include "engine/xml/Xml.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"

namespace {

int depth(const eng::XmlElement& e) {
    int deepest = 0;
    for (const eng::XmlElement& child : e.children) deepest = std::max(deepest, depth(child));
    return deepest + 1;
}

}  // namespace

VEYRANT_FUZZ_TARGET(language_table) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::XmlElement root;
    std::string error;
    if (eng::parseXml(text, root, &error)) {
        // The root is depth 1; kMaxXmlDepth levels may sit below it.
        if (depth(root) > eng::kMaxXmlDepth + 1) fuzz::fail("a document nested past the limit was accepted");
    } else if (error.empty()) {
        fuzz::fail("a refused document came without a reason");
    }

    const std::string& folder = fuzz::freshGame();
    fuzz::writeFile(folder + "language.xml", data, size);
    (void)XMLParser::praseXml01("language.xml", {"cn", "en", "jp", "cn_tr"});
    LanguageService* texts = LanguageService::getInstance();
    texts->load();
    for (const char* key : {"基础", "开始", "", "%d秒内击杀%d个靶子"}) (void)texts->getText(key);
}
