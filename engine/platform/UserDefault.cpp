/*
 * Keeps settings as rows of key and text in one SQLite file in the writable folder, with typed
 * getters and setters converting to and from text. Construction opens and checks the file: a
 * damaged one is renamed aside and replaced, while one unusable for another reason stays put and
 * its readable settings are copied into memory for the run. Getters go through readRaw() and
 * setters through writeRaw(), which also replace the store when SQLite reports damage later.
 * beginBatch() and commitBatch() nest by a depth counter, and the outermost pair turns the writes
 * between them into one transaction if it could be started.
 */
#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

UserDefault* s_instance = nullptr;

#ifdef __EMSCRIPTEN__
// The browser keeps the data folder in IndexedDB, copied over after each
// commit (web/library_veyrant.js, debounced, and when the page is hidden).
// WAL's shared-memory index has no place there; a rollback journal copies
// like any file, and each commit is whole in the database file itself.
constexpr const char* kJournalMode = "delete";
extern "C" void veyrant_persist_data();
void committed() { veyrant_persist_data(); }
#else
// WAL with FULL sync: every commit is in the journal on disk before the
// write returns, so neither a kill nor a power cut loses it.
constexpr const char* kJournalMode = "wal";
// Nothing more to do here: the commit itself has already reached the disk.
void committed() {}
#endif

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Runs a statement that returns at most one text cell.
bool queryText(sqlite3* db, const char* sql, std::string* out) {
    // Returns false only for an SQL error. A statement without a row succeeds and leaves *out
    // unchanged, and a NULL cell becomes "".
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW && out) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        *out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    return ok;
}

bool isCorruption(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Local time to the second, so two calls can return the same text; moveAsideAndRecreate() adds a
// number when the name is taken.
std::string datedSuffix() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_instance) s_instance = new UserDefault();
    return s_instance;
}

// The pointer is cleared so that the next getInstance() opens the store afresh. Pointers obtained
// earlier are no longer valid.
void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
}

UserDefault::UserDefault() {
    std::string path = getFilePath();
    // open() also sets _openDamaged, which decides between the two fallbacks below.
    if (open(path)) return;
    // Only damage is worth moving the player's file aside for; a full disk, a
    // permission or a lock may be gone by the next launch, and the file with them.
    if (!_openDamaged) {
        keepInMemory(path);
        return;
    }
    moveAsideAndRecreate(path, "it is damaged");
}

UserDefault::~UserDefault() {
    // SQLite rolls back a transaction that is still open when the connection closes, so an
    // uncommitted batch is lost here.
    if (_db) sqlite3_close_v2(_db);
}

// Opens a store and accepts it only after checking write access, journal mode, integrity and table
// shape. On failure _db is null and _openDamaged tells whether the file itself is at fault. Any
// earlier connection is closed first, so the method also serves to switch to ":memory:".
bool UserDefault::open(const std::string& path) {
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    _persistent = false;
    int rc = sqlite3_open_v2(path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI,
                             nullptr);
    _openDamaged = false;
    // `damaged`: the file itself is wrong, whatever SQLite's code says.
    auto fail = [&](const char* what, bool damaged = false) {
        // The code and the message are read before the connection is closed, since both come from
        // it. SQLite can hand back a connection even when opening fails, and that one must be
        // closed too.
        int code = (_db ? sqlite3_errcode(_db) : rc) & 0xff;
        _openDamaged = damaged || isCorruption(code);
        if (code != SQLITE_OK)
            log("UserDefault: %s on %s: %s", what, path.c_str(),
                _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        else
            log("UserDefault: %s on %s", what, path.c_str());
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
        return false;
    };
    if (rc != SQLITE_OK) return fail("open failed");
    // SQLite falls back to reading a file it may not write; every write would fail.
    if (sqlite3_db_readonly(_db, "main") == 1) return fail("the store can only be read");
    // Another connection's lock is waited for up to two seconds before a statement fails as busy.
    sqlite3_busy_timeout(_db, 2000);
    std::string mode;
    const std::string setMode = std::string("PRAGMA journal_mode=") + kJournalMode;
    if (!queryText(_db, setMode.c_str(), &mode)) return fail("cannot set the journal");
    if (mode != kJournalMode && path != ":memory:") return fail("journal mode refused");
    if (sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot set synchronous");
    std::string check;
    if (!queryText(_db, "PRAGMA quick_check", &check)) return fail("quick check failed");
    // A healthy file gives the single row "ok". Otherwise the first row describes a problem, and
    // since the query itself succeeded, damage has to be passed explicitly.
    if (check != "ok") {
        log("UserDefault: quick check of %s: %s", path.c_str(), check.c_str());
        return fail("quick check reports damage", true);
    }
    std::string tables, hasData;
    if (!queryText(_db, "SELECT count(*) FROM sqlite_master", &tables) ||
        !queryText(_db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='data'",
                   &hasData))
        return fail("cannot read the schema");
    // Another program's database: not ours to write into.
    if (hasData == "0" && tables != "0") return fail("the settings table is missing", true);
    if (sqlite3_exec(_db,
                     "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot create the settings table");
    // The table must have the shape we read and write.
    sqlite3_stmt* st = nullptr;
    // LIMIT 0 reads no rows; preparing the statement is enough to prove that both columns exist.
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM data LIMIT 0", -1, &st, nullptr) !=
        SQLITE_OK)
        return fail("the settings table has a foreign shape", true);
    sqlite3_finalize(st);
    // Set last, so it is true only for a file that passed every check.
    _persistent = path != ":memory:";
    return true;
}

void UserDefault::keepInMemory(const std::string& path) {
    log("UserDefault: settings store %s cannot be used; it stays where it is and settings are kept in "
        "memory for this run: progress is not saved",
        path.c_str());
    if (!open(":memory:")) {
        log("UserDefault: no settings store at all");
        return;
    }
    // Start from what can still be read, so the player's ranks and bests show.
    // immutable: no lock, nothing written next to the file (and commits still
    // in its journal are not seen: a little older, never wrong).
    std::string uri = "file:";
    for (char c : path) {
        // These characters have a meaning in a URI: '%' starts an escape, '?' the parameters and
        // '#' a fragment. "/a#b" becomes "file:/a%23b?immutable=1".
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3_stmt* st = nullptr;
    bool attached = false;
    if (sqlite3_prepare_v2(_db, "ATTACH DATABASE ?1 AS disk", -1, &st, nullptr) == SQLITE_OK) {
        // Binding the name means that quotes in the path need no escaping. It is read as a URI
        // because open() passes SQLITE_OPEN_URI.
        sqlite3_bind_text(st, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
        attached = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    std::string count;
    if (attached && sqlite3_exec(_db, "INSERT OR REPLACE INTO main.data(key, value) SELECT key, value FROM disk.data",
                                 nullptr, nullptr, nullptr) == SQLITE_OK &&
        queryText(_db, "SELECT count(*) FROM main.data", &count))
        log("UserDefault: %s settings read from %s", count.c_str(), path.c_str());
    else
        log("UserDefault: nothing could be read from %s; starting from the defaults", path.c_str());
    // The copy is complete or has failed by now, so the file need not stay attached; from here on
    // the settings live in memory alone.
    if (attached) sqlite3_exec(_db, "DETACH DATABASE disk", nullptr, nullptr, nullptr);
}

// Renames the store and its journals, then opens a new file at the same path, or a database in
// memory if that fails. It closes _db, so callers finalize their statements first and must not use
// the old connection afterwards.
void UserDefault::moveAsideAndRecreate(const std::string& path, const char* why) {
    if (_batchOpen) {
        // The open transaction goes with the damaged file.
        _batchOpen = false;
        // Makes later writes of this batch be skipped and commitBatch() return false.
        _batchFailed = true;
    }
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    std::string aside = path + ".corrupt-" + datedSuffix();
    // Never overwrites an earlier rescue: a second one within the same second gets "-1", the next
    // "-2".
    for (int n = 1; fileExists(aside); ++n) aside = path + ".corrupt-" + datedSuffix() + "-" + std::to_string(n);
    if (fileExists(path) && std::rename(path.c_str(), aside.c_str()) != 0) {
        log("UserDefault: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
    } else if (fileExists(aside)) {
        log("UserDefault: settings store %s: %s; moved to %s, starting with a fresh store",
            path.c_str(), why, aside.c_str());
    }
    // The journal belongs to the damaged file; it goes with it.
    for (const char* ext : {"-wal", "-shm", "-journal"}) {
        std::string side = path + ext;
        // The journal keeps its ending after the new name, where SQLite looks for it if the moved
        // file is opened. One that cannot be moved is deleted, or SQLite could take it for the
        // fresh file's own.
        if (fileExists(side) && std::rename(side.c_str(), (aside + ext).c_str()) != 0)
            std::remove(side.c_str());
    }
    if (open(path)) return;
    log("UserDefault: cannot create %s; settings are kept in memory for this run", path.c_str());
    if (!open(":memory:")) log("UserDefault: no settings store at all");
}

// Returns true only if the key has a row; *out is left alone otherwise, and the getters then use
// their default. A stored NULL reads as "". Damage found on the way replaces the store, and this
// read still reports the key as missing.
bool UserDefault::readRaw(const char* key, std::string* out) {
    if (!key || !_db) return false;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT value FROM data WHERE key=?1", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        log("UserDefault: read of '%s' failed: %s", key, sqlite3_errmsg(_db));
        if (isCorruption(rc)) moveAsideAndRecreate(getFilePath(), "damage found while reading");
        return false;
    }
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    bool found = false;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        *out = t ? reinterpret_cast<const char*>(t) : "";
        found = true;
    } else if (rc != SQLITE_DONE) {
        log("UserDefault: read of '%s' failed: %s", key, sqlite3_errmsg(_db));
    }
    // Finalized before any move, because the statement belongs to the connection that
    // moveAsideAndRecreate() closes.
    sqlite3_finalize(st);
    if (isCorruption(rc)) moveAsideAndRecreate(getFilePath(), "damage found while reading");
    return found;
}

// Rows come sorted by key. If reading breaks off midway, the rows collected so far are returned
// and the error is logged.
std::vector<std::pair<std::string, std::string>> UserDefault::getAllEntries() {
    std::vector<std::pair<std::string, std::string>> entries;
    if (!_db) return entries;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM data ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
        log("UserDefault: listing the settings failed: %s", sqlite3_errmsg(_db));
        return entries;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        const unsigned char* v = sqlite3_column_text(st, 1);
        entries.emplace_back(k ? reinterpret_cast<const char*>(k) : "", v ? reinterpret_cast<const char*>(v) : "");
    }
    if (rc != SQLITE_DONE) log("UserDefault: listing the settings failed: %s", sqlite3_errmsg(_db));
    sqlite3_finalize(st);
    return entries;
}

void UserDefault::writeRaw(const char* key, const std::string& value) {
    if (!key) {
        log("UserDefault: write without a key ignored");
        return;
    }
    // The batch is lost already; this write would stand without the rest of it.
    if (_batchDepth > 0 && _batchFailed) return;
    // The second attempt is for one case: a write outside a batch that met damage is repeated in
    // the fresh store. Other errors return after the first attempt, and the loop also ends if no
    // store could be opened.
    for (int attempt = 0; attempt < 2 && _db; ++attempt) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)",
                                    -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);  // autocommit: one transaction, synced on return
            sqlite3_finalize(st);
            if (rc == SQLITE_DONE) {
                committed();
                return;
            }
        }
        log("UserDefault: write of '%s' failed: %s", key, sqlite3_errmsg(_db));
        // Noted before the store is replaced, to decide below whether the write may be repeated.
        const bool inBatch = _batchDepth > 0;
        writeFailed();
        if (!isCorruption(rc)) return;
        moveAsideAndRecreate(getFilePath(), "damage found while writing");
        // Written alone into the fresh store, it would stand without the rest of its batch.
        if (inBatch) return;
    }
}

void UserDefault::writeFailed() {
    if (_batchDepth > 0) _batchFailed = true;
}

// Only the outermost call starts a transaction; inner ones just raise the depth. Each call needs
// its own commitBatch().
void UserDefault::beginBatch() {
    if (_batchDepth++ > 0) return;
    _batchFailed = false;
    // IMMEDIATE takes the write lock now, so a lock held elsewhere shows up here and not halfway
    // through the writes.
    _batchOpen = _db && sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!_batchOpen && _db)
        log("UserDefault: cannot start a batch of writes: %s; they are made one by one", sqlite3_errmsg(_db));
}

bool UserDefault::commitBatch() {
    if (_batchDepth == 0) {
        log("UserDefault: commit without a batch ignored");
        return false;
    }
    // An inner commit stores nothing and only reports whether a write has failed so far. With two
    // nested batches the depth goes from 2 to 1 here, and the second call commits.
    if (--_batchDepth > 0) return !_batchFailed;
    // There is no transaction to end: it never started, or it went with a damaged file. In the
    // first case the writes were stored one by one, and those made before a failure remain.
    if (!_batchOpen) return !_batchFailed;
    // Cleared before flush(), which does nothing while a batch is open.
    _batchOpen = false;
    if (!_batchFailed && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        committed();
        flush();
        return true;
    }
    if (!_batchFailed) log("UserDefault: commit of a batch of writes failed: %s", sqlite3_errmsg(_db));
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    log("UserDefault: a batch of writes was not stored; none of its writes is kept");
    _batchFailed = false;
    return false;
}

// Understands the words that setBoolForKey() writes, and numbers as well: "1" is true, while "0",
// "" and other text without a leading number are false.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string v;
    if (!readRaw(key, &v)) return defaultValue;
    if (v == "true") return true;
    if (v == "false") return false;
    return std::atoi(v.c_str()) != 0;
}

// The default applies only to a missing or unreadable key. Stored text that does not start with a
// number gives 0.
int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string v;
    return readRaw(key, &v) ? std::atoi(v.c_str()) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string v;
    return readRaw(key, &v) ? static_cast<float>(std::atof(v.c_str())) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string v;
    return readRaw(key, &v) ? std::atof(v.c_str()) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string v;
    return readRaw(key, &v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    writeRaw(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    writeRaw(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    char buf[64];
    // Nine significant digits identify any float: 0.1f is stored as "0.100000001" and reads back
    // as the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));  // exact round trip
    writeRaw(key, buf);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char buf[64];
    // A double needs seventeen digits for the same guarantee.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    writeRaw(key, buf);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    writeRaw(key, value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key || !_db) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, "DELETE FROM data WHERE key=?1", -1, &st, nullptr) != SQLITE_OK) {
        log("UserDefault: delete of '%s' failed: %s", key, sqlite3_errmsg(_db));
        return;
    }
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    // Deleting a key that does not exist also ends in SQLITE_DONE and counts as success.
    if (rc != SQLITE_DONE) {
        log("UserDefault: delete of '%s' failed: %s", key, sqlite3_errmsg(_db));
        // Inside a batch this makes the outermost commit roll back the other writes too.
        writeFailed();
    } else {
        committed();
    }
    sqlite3_finalize(st);
}

// True for a key stored with an empty value as well, which getStringForKey() with a default of ""
// cannot tell from a missing one.
bool UserDefault::hasKey(const char* key) {
    std::string v;
    return readRaw(key, &v);
}

void UserDefault::flush() {
    // A batch is checkpointed when it commits.
    if (!_db || _batchOpen) return;
    // Moves committed pages from the WAL into the database file. PASSIVE does as much as it can
    // without waiting for other connections, and without a WAL the call has no effect. Commits do
    // not depend on it, so a failure is only logged.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) log("UserDefault: checkpoint failed: %s", sqlite3_errmsg(_db));
}

}  // namespace eng
