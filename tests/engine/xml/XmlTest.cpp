// The engine's XML reader: what it keeps of a document, and that malformed
// or absurdly deep input is refused with a reason instead of a tree.
#include <gtest/gtest.h>

#include <string>

#include "engine/xml/Xml.h"

using eng::XmlElement;

namespace {

// nested(2) gives <n><n></n></n>, so levels counts the root as well.
std::string nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "<n>";
    for (int i = 0; i < levels; ++i) s += "</n>";
    return s;
}

TEST(XmlTest, KeepsNamesAttributesLeadingTextAndOrder) {
    XmlElement root;
    std::string error;
    ASSERT_TRUE(eng::parseXml("<?xml version=\"1.0\"?>\n<table>\n"
                              "  <row cn=\"一\" en=\"one &amp; only\"/>\n"
                              "  <!-- a comment -->\n"
                              "  <row cn=\"二\"/>\n"
                              "  <note>hi<b/>after</note>\n"
                              "</table>\n",
                              root, &error))
        << error;
    EXPECT_EQ(root.name, "table");
    // Neither the comment nor the white space between elements becomes a child.
    ASSERT_EQ(root.children.size(), 3u);
    const XmlElement& first = root.children[0];
    EXPECT_EQ(first.name, "row");
    ASSERT_NE(first.attribute("en"), nullptr);
    EXPECT_EQ(*first.attribute("en"), "one & only");
    EXPECT_EQ(*first.attribute("cn"), "一");
    // A missing attribute is a null pointer, not an empty string, so callers must check before
    // reading it.
    EXPECT_EQ(root.children[1].attribute("en"), nullptr);
    const XmlElement& note = root.children[2];
    // Text is kept up to the first child; "after" shows up neither here nor in the child.
    EXPECT_EQ(note.text, "hi");
    ASSERT_EQ(note.children.size(), 1u);
    EXPECT_EQ(note.children[0].name, "b");
    EXPECT_EQ(note.children[0].text, "");
}

TEST(XmlTest, MalformedTextGivesAReasonAndAnEmptyTree) {
    // In order: no element at all, text outside one, a tag left open, a wrong closing tag, an
    // attribute given twice, and tags that cross.
    const char* const cases[] = {"", "just text", "<a>", "<a></b>", "<a x=\"1\" x=\"2\"/>", "<a><b></a></b>"};
    for (const char* text : cases) {
        XmlElement root;
        // A leftover name shows that a failed parse clears the tree it was given.
        root.name = "stale";
        std::string error;
        EXPECT_FALSE(eng::parseXml(text, root, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(root.name.empty() && root.children.empty()) << text;
    }
}

TEST(XmlTest, NestingIsLimited) {
    XmlElement root;
    std::string error;
    // The root sits at depth 0, so kMaxXmlDepth + 1 levels put the innermost element exactly at
    // the limit; one level more is refused.
    EXPECT_TRUE(eng::parseXml(nested(eng::kMaxXmlDepth + 1), root, &error)) << error;
    EXPECT_FALSE(eng::parseXml(nested(eng::kMaxXmlDepth + 2), root, &error));
    EXPECT_FALSE(error.empty());
    // The successful parse above filled root, so this also checks that a refusal empties it.
    EXPECT_TRUE(root.children.empty());
}

}  // namespace
