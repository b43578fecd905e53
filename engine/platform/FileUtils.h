#pragma once
// Resource lookup through an ordered list of search paths (relative to the
// resource root unless absolute), and the writable folder.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Folder the relative search paths hang off (default: $VEYRANT_RES_ROOT,
    // else the folder of the executable, where the build puts res/ and fonts/,
    // unless only ../share/veyrant beside it has res/, as once installed).
    // An empty dir restores that default.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return _root; }

    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void addSearchPath(const std::string& path, bool front = false);

    // Absolute path of the first match through the search paths (then the
    // resource root itself), or "" when nothing matches. Absolute names are
    // returned as they are if they exist. A relative name whose ".." parts
    // would climb out of the folder it is joined to is refused ("").
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Contents of a file found through the search paths; empty when missing.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;

    // $XDG_DATA_HOME/veyrant, else ~/.local/share/veyrant, unless set with
    // setWritablePath (--data-dir; "" goes back to the default). Created on
    // first use; ends with '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    void purgeCachedEntries();

    // Lexical clean-up of a path: drops "." and empty parts, folds "x/..".
    // Leading ".." parts of a relative path are kept.
    static std::string normalizePath(const std::string& path);

private:
    FileUtils();
    static std::string defaultResourceRoot();
    std::string searchFolder(const std::string& path) const;
    mutable std::mutex _mutex;
    std::string _root;
    std::vector<std::string> _searchPaths;
    mutable std::unordered_map<std::string, std::string> _cache;
    mutable std::string _writable;
    std::string _writableOverride;
};

}  // namespace eng
