/*
 * Finds resource files by name through an ordered list of folders, reads and writes whole files,
 * and settles the per-user folder for saved data. A lookup normalizes the name, tries the search
 * folders in order and then the resource root, and remembers the path it found. Reads go through
 * that lookup, while writes, deletes and folder creation use the caller's path without searching.
 * Lookups and setters share one mutex, and since std::mutex is not recursive, the helpers they
 * call while holding it must not lock it again. Changing the root or the search paths empties the
 * lookup cache.
 */
#include "engine/platform/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {

namespace {

// stat() follows symbolic links, so a link to a file counts as a file. An empty path is false,
// which lets callers pass on the "" of a failed lookup unchecked.
bool statIs(const std::string& path, mode_t type) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// An empty string stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Falls back to "/" when getcwd() fails, for instance because the folder was deleted or its path
// does not fit the buffer.
std::string currentDir() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return buf;
    return "/";
}

// Absolute, normalized, ending with '/'.
std::string absoluteFolder(const std::string& dir) {
    std::string p = dir;
    // With the current folder /opt/app, "../x" becomes "/opt/app/../x" and then "/opt/x/". The
    // slash is added last because normalizePath() drops a trailing one.
    if (p.empty() || p[0] != '/') p = currentDir() + "/" + p;
    return withSlash(FileUtils::normalizePath(p));
}

bool readWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A failed read throws out of the stream buffer; errno still says why.
    try {
        out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // The callers print errno after a false return, so it is carried past the clear().
        const int why = errno;
        out->clear();
        errno = why;
        return false;
    }
    return !in.bad();
}

// Writes beside the target and renames, so a reader never sees half a file.
bool writeAtomically(const char* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty()) return false;
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems. The process id keeps two processes from sharing one temporary file.
    std::string tmp = fullPath + ".tmp-" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // Each call stands before "&& ok", so it runs even after an earlier failure and the file is
    // closed on every path. Zero bytes succeed too: fwrite() returns 0, which equals size, and the
    // target becomes an empty file.
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on a file without its contents.
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), fullPath.c_str()) == 0) return true;
    log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
    // On failure the old target is still untouched, and just the temporary file has to go.
    std::remove(tmp.c_str());
    return false;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : _root(defaultResourceRoot()) {}

// Tries the environment variable (empty counts as unset), then the executable's folder, then the
// current folder. It must not lock _mutex, because setResourceRoot() calls it with the lock held.
std::string FileUtils::defaultResourceRoot() {
    const char* env = std::getenv("VEYRANT_RES_ROOT");
    if (env && *env) return absoluteFolder(env);
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        // readlink() does not terminate the buffer, so the string is built from the returned
        // length.
        std::string exe(buf, static_cast<size_t>(n));
        size_t slash = exe.rfind('/');
        if (slash != std::string::npos) {
            const std::string folder = absoluteFolder(exe.substr(0, slash));
            // A build folder holds res/ beside the binary; an installed binary
            // finds its resources under the prefix (VEYRANT_INSTALLED_RES_DIR is
            // relative to its folder), wherever that was moved.
            const std::string installed = absoluteFolder(folder + VEYRANT_INSTALLED_RES_DIR);
            // The installed folder wins only when it has res/ and the binary's own folder does
            // not. When neither has it, the binary's folder is still the answer.
            if (!statIs(folder + "res", S_IFDIR) && statIs(installed + "res", S_IFDIR)) return installed;
            return folder;
        }
    }
    log("FileUtils: cannot find the executable's folder, using the current folder");
    return absoluteFolder(currentDir());
}

// Splits on '/' and keeps a stack of parts that ".." pops. "a//b/../c/" stacks a and b, pops b,
// stacks c and gives "a/c". Since this works on text alone, a symbolic link before ".." is not
// followed. An empty path gives ".".
std::string FileUtils::normalizePath(const std::string& path) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    // The bound includes path.size() so that the last part is handled; after a trailing slash that
    // part is empty and is skipped.
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." that was kept cannot be popped by the next one: "../a/../.." gives "../..".
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);  // "/.." is "/"
            continue;
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '/';
        out += parts[k];
    }
    if (out.empty()) out = ".";
    return out;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    _root = dir.empty() ? defaultResourceRoot() : absoluteFolder(dir);
    _cache.clear();
}

// The paths are stored as given and joined to the root at lookup time, so a later
// setResourceRoot() moves the relative ones with it.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    _cache.clear();
}

// A path put in front wins over the others. The cache is dropped because a name may now match in a
// different folder first.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (front) _searchPaths.insert(_searchPaths.begin(), path);
    else _searchPaths.push_back(path);
    _cache.clear();
}

// Cached paths are returned without looking at the disk again, so this is needed after files were
// moved, deleted, or added to a folder that is searched earlier.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _cache.clear();
}

// Reads _root, so the caller must hold _mutex. The root already ends with '/': "/opt/app/" and
// "res" give "/opt/app/res/".
std::string FileUtils::searchFolder(const std::string& path) const {
    if (isAbsolutePath(path)) return withSlash(normalizePath(path));
    std::string joined = normalizePath(_root + path);
    return withSlash(joined);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) {
        std::string p = normalizePath(name);
        return statIs(p, S_IFREG) || statIs(p, S_IFDIR) ? p : "";
    }
    std::string rel = normalizePath(name);
    // Tested after normalizing, so "a/../b" passes as "b" while "a/../../b" becomes "../b" and is
    // refused. Comparing three characters lets a name such as "..b" through.
    if (rel == ".." || rel.compare(0, 3, "../") == 0) {
        log("FileUtils: refusing '%s': it climbs out of the search folders", name.c_str());
        return "";
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // The key is the name as the caller spelled it, so "a" and "./a" get separate entries for the
    // same path.
    auto hit = _cache.find(name);
    if (hit != _cache.end()) return hit->second;
    std::vector<std::string> folders;
    for (const auto& sp : _searchPaths) folders.push_back(searchFolder(sp));
    folders.push_back(_root);  // the root itself is always the last place looked in
    for (const auto& folder : folders) {
        std::string candidate = folder + rel;
        if (statIs(candidate, S_IFREG) || statIs(candidate, S_IFDIR)) {
            _cache[name] = candidate;
            return candidate;
        }
    }
    // Misses are not cached; a file created later is found without a purge.
    return "";
}

// The lookup also matches folders, so the type is tested again here.
bool FileUtils::isFileExist(const std::string& name) const {
    return statIs(fullPathForFilename(name), S_IFREG);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return statIs(fullPathForFilename(path), S_IFDIR);
}

// An empty file and a failed read both give an empty result; only the log tells them apart. A
// folder of that name is reported as not found.
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s;
    std::string full = fullPathForFilename(name);
    if (full.empty() || !statIs(full, S_IFREG)) {
        log("FileUtils: file not found: %s", name.c_str());
        return {};
    }
    if (!readWhole(full, &s)) {
        log("FileUtils: cannot read %s: %s", full.c_str(), std::strerror(errno));
        return {};
    }
    return std::vector<unsigned char>(s.begin(), s.end());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string s;
    std::string full = fullPathForFilename(name);
    if (full.empty() || !statIs(full, S_IFREG)) {
        log("FileUtils: file not found: %s", name.c_str());
        return "";
    }
    if (!readWhole(full, &s)) {
        log("FileUtils: cannot read %s: %s", full.c_str(), std::strerror(errno));
        return "";
    }
    return s;
}

// The path is not looked up in the search folders, and its folder must already exist.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data,
                                const std::string& fullPath) const {
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// A file that is already gone returns false without a log line. On POSIX, remove() deletes an
// empty folder as well.
bool FileUtils::removeFile(const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    if (std::remove(fullPath.c_str()) == 0) return true;
    if (errno != ENOENT) log("FileUtils: cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string p = normalizePath(path);
    if (statIs(p, S_IFDIR)) return true;
    // Every prefix in turn, like mkdir -p.
    for (size_t i = 1; i <= p.size(); ++i) {
        // Stops at each '/' and at the end: "/a/b" tries "/a" and then "/a/b".
        if (i != p.size() && p[i] != '/') continue;
        std::string prefix = p.substr(0, i);
        // EEXIST is expected for the upper folders, and also when another process creates one
        // first. The name could belong to a plain file, which is why the last line tests for a
        // folder.
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            log("FileUtils: cannot create folder %s: %s", prefix.c_str(), std::strerror(errno));
            return false;
        }
    }
    return statIs(p, S_IFDIR);
}

// Works the folder out once and keeps it in _writable until setWritablePath() clears it. The lock
// is held throughout, so createDirectory() must not take it.
std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_writable.empty()) return _writable;
    std::string dir;
    if (!_writableOverride.empty()) {
        dir = _writableOverride;
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && xdg[0] == '/') {  // relative values are invalid and ignored
            dir = std::string(xdg) + "/veyrant";
        } else {
            const char* home = std::getenv("HOME");
            std::string h = home && *home ? home : "";
            if (h.empty()) {
                struct passwd* pw = ::getpwuid(::getuid());
                if (pw && pw->pw_dir) h = pw->pw_dir;
            }
            if (h.empty()) h = "/tmp";
            dir = h + "/.local/share/veyrant";
        }
    }
    dir = absoluteFolder(dir);
    // A folder that cannot be created is logged but still kept and returned, so callers learn of
    // the trouble when their writes fail.
    if (!createDirectory(dir)) log("FileUtils: writable folder %s is not usable", dir.c_str());
    _writable = dir;
    return _writable;
}

// Nothing is created here; clearing _writable makes the next getWritablePath() call decide again.
void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writableOverride = dir;
    _writable.clear();
}

}  // namespace eng
