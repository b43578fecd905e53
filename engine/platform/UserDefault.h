#pragma once
// Stored settings: typed values under text keys in an SQLite file in the
// writable folder. Each write is one committed transaction, unless it is part
// of a batch. A corrupt store is moved aside and a fresh one is used; a store
// that cannot be opened for any other reason (no space, no permission, a
// folder in its place, another process holding it) stays where it is, and the
// settings live in memory for this run, starting from what could be read.
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Closes the store; the next getInstance() opens it again (tests, --data-dir).
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);
    bool hasKey(const char* key);
    // Every stored key with its value as stored, in key order (a copy of the
    // settings a run starts from; setStringForKey puts each one back).
    std::vector<std::pair<std::string, std::string>> getAllEntries();
    // Writes are durable when they return (in a batch, when it commits);
    // flush checkpoints the journal.
    void flush();

    // Path of the store file ("UserDefault.sqlite" in the writable folder).
    static std::string getFilePath();

    // False when the settings live in memory only: nothing written this run
    // reaches the disk.
    bool isPersistent() const { return _persistent; }

    // Writes between beginBatch() and the matching commitBatch() are one
    // transaction: all of them are stored or none. Batches nest; the
    // outermost commit writes. commitBatch() is false when a write in the
    // batch or the commit failed (then none is stored).
    void beginBatch();
    bool commitBatch();
    // A batch for the lifetime of a scope, committed at its end at the latest.
    class Batch {
    public:
        Batch() { UserDefault::getInstance()->beginBatch(); }
        ~Batch() { commit(); }
        bool commit() {
            if (!_open) return _ok;
            _open = false;
            _ok = UserDefault::getInstance()->commitBatch();
            return _ok;
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool _open = true;
        bool _ok = false;
    };

private:
    UserDefault();
    ~UserDefault();
    bool open(const std::string& path);
    void moveAsideAndRecreate(const std::string& path, const char* why);
    void keepInMemory(const std::string& path);
    bool readRaw(const char* key, std::string* out);
    void writeRaw(const char* key, const std::string& value);
    // A write failed: a batch in progress can no longer be committed.
    void writeFailed();
    sqlite3* _db = nullptr;
    bool _openDamaged = false;  // the last open failed on damage, not on access or space
    bool _persistent = false;
    int _batchDepth = 0;
    bool _batchOpen = false;    // a transaction is open for the batch
    bool _batchFailed = false;
};

}  // namespace eng
