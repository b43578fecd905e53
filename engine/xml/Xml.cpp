/*
 * Parses text with tinyxml2 and copies the result recursively into plain elements that own their
 * strings, so the tree outlives the parser's document.
 */
#include "engine/xml/Xml.h"

#include <tinyxml2.h>

namespace eng {

// Names match exactly and the first match wins. The pointer refers into this element and is good
// only while its attributes stay unchanged.
const std::string* XmlElement::attribute(const std::string& attrName) const {
    for (const auto& a : attributes)
        if (a.first == attrName) return &a.second;
    return nullptr;
}

static bool copyElement(const tinyxml2::XMLElement* from, XmlElement& to, int depth) {
    // The root is depth 0, so depth 64 is accepted and 65 fails.
    if (depth > kMaxXmlDepth) return false;
    to.name = from->Name();
    const char* t = from->GetText();
    to.text = t ? t : "";
    for (const tinyxml2::XMLAttribute* a = from->FirstAttribute(); a; a = a->Next())
        to.attributes.emplace_back(a->Name(), a->Value());
    for (const tinyxml2::XMLElement* c = from->FirstChildElement(); c; c = c->NextSiblingElement()) {
        to.children.emplace_back();
        if (!copyElement(c, to.children.back(), depth + 1)) return false;
    }
    return true;
}

bool parseXml(const std::string& text, XmlElement& root, std::string* error) {
    // Cleared first, so a failed parse leaves an empty root.
    root = XmlElement();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = doc.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* top = doc.RootElement();
    // Text holding just a comment, for example, parses but has no element.
    if (!top) {
        if (error) *error = "no root element";
        return false;
    }
    if (!copyElement(top, root, 0)) {
        // Drops the part copied before the limit was hit.
        root = XmlElement();
        if (error) *error = "elements nest too deep";
        return false;
    }
    return true;
}

}  // namespace eng
