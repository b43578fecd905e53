#pragma once
// Stored settings: typed values under text keys in an SQLite file in the
// writable folder. Each write is one committed transaction. A store that
// cannot be opened or is corrupt is moved aside and a fresh one is used.
#include <string>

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
    // Writes are durable when they return; flush checkpoints the journal.
    void flush();

    // Path of the store file ("UserDefault.sqlite" in the writable folder).
    static std::string getFilePath();

private:
    UserDefault();
    ~UserDefault();
    bool open(const std::string& path);
    void moveAsideAndRecreate(const std::string& path, const char* why);
    bool readRaw(const char* key, std::string* out);
    void writeRaw(const char* key, const std::string& value);
    sqlite3* _db = nullptr;
    bool _openBusy = false;  // the last open failed on a lock, not on damage
};

}  // namespace eng
