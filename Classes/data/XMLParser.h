#pragma once
// Reads table-like XML files: the "row" children of the root element.
#include <map>
#include <string>
#include <vector>

class XMLParser {
public:
    using Row = std::map<std::string, std::string>;
    // One map per "row" element, holding the named attributes (missing ones
    // read as empty text). A missing or unparsable file gives no rows.
    static std::vector<Row> praseXml01(const std::string& fileName, const std::vector<std::string>& columnNames);
};
