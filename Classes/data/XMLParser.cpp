#include "data/XMLParser.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

std::vector<XMLParser::Row> XMLParser::praseXml01(const std::string& fileName,
                                                  const std::vector<std::string>& columnNames) {
    std::vector<Row> rows;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(fileName)) return rows;
    std::string text = files->getStringFromFile(fileName);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        eng::log("@XMLParser: %s is not readable XML (%s)", fileName.c_str(), doc.ErrorStr());
        return rows;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return rows;
    for (const tinyxml2::XMLElement* row = root->FirstChildElement("row"); row;
         row = row->NextSiblingElement("row")) {
        Row values;
        for (const std::string& column : columnNames) {
            const char* v = row->Attribute(column.c_str());
            values[column] = v ? v : "";
        }
        rows.push_back(std::move(values));
    }
    return rows;
}
