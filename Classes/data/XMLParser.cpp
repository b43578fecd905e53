/*
 * Turns the row elements of an XML file into maps from column name to text. Problems with the file
 * are logged and end in an empty list, so to the caller an unreadable table looks like one without
 * rows.
 */
#include "data/XMLParser.h"

#include "engine/base/Log.h"
#include "engine/xml/Xml.h"
#include "engine/platform/FileUtils.h"

std::vector<XMLParser::Row> XMLParser::praseXml01(const std::string& fileName,
                                                  const std::vector<std::string>& columnNames) {
    std::vector<Row> rows;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(fileName)) {
        // A table that is not there (or a folder in its place) leaves every text untranslated.
        eng::log("XMLParser: %s is missing or not a file; its table stays empty", fileName.c_str());
        return rows;
    }
    std::string text = files->getStringFromFile(fileName);
    eng::XmlElement root;
    std::string error;
    if (!eng::parseXml(text, root, &error)) {
        eng::log("@XMLParser: %s is not readable XML (%s)", fileName.c_str(), error.c_str());
        return rows;
    }
    for (const eng::XmlElement& row : root.children) {
        // Only direct children of the root are looked at; other elements are skipped.
        if (row.name != "row") continue;
        Row values;
        for (const std::string& column : columnNames) {
            const std::string* v = row.attribute(column);
            // Storing empty text keeps the column in the map, so the rows of a table share the
            // same keys.
            values[column] = v ? *v : "";
        }
        rows.push_back(std::move(values));
    }
    return rows;
}
