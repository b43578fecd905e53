#pragma once
// The engine's one XML reader (tinyxml2 stays behind it): a document read
// into plain elements, so callers walk a tree of values and never see the
// parser's types.
#include <string>
#include <vector>

namespace eng {

struct XmlElement {
    std::string name;
    // The text directly inside the element when it comes before any child
    // element ("" otherwise), as in <key>name</key>.
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;  // elements only, in document order

    // Null when the attribute is absent.
    const std::string* attribute(const std::string& attrName) const;
};

// Parses `text` into `root` (the document's root element). False when the
// text is not well-formed XML, has no root or nests deeper than kMaxXmlDepth
// levels below the root (kept under the parser's own limit, so the reason is ours);
// `error` then holds the reason. Callers log it with what they were reading.
constexpr int kMaxXmlDepth = 64;
bool parseXml(const std::string& text, XmlElement& root, std::string* error);

}  // namespace eng
