#pragma once
// A small client for the hosted backend's REST interface: one object of a
// table fetched by id, answered on the main thread.
#include <string>

#include "engine/base/Ref.h"

class BmobGetDelegate {
public:
    virtual ~BmobGetDelegate() = default;
    virtual void onGetSucess(const void* data) = 0;
    virtual void onGetError(int code, const void* data) = 0;
};

// Where the backend is and who we are to it. Never logged.
struct BmobConfig {
    std::string baseUrl = "https://api2.bmob.cn";
    std::string appId;
    std::string restKey;
    std::string objectId;  // of the configuration row

    // VEYRANT_BMOB_APP_ID, VEYRANT_BMOB_REST_KEY, VEYRANT_BMOB_OBJECT_ID and
    // optionally VEYRANT_BMOB_URL.
    static BmobConfig fromEnvironment();
    // Empty when usable, else what is wrong (without the values).
    std::string problem() const;
};

class BmobSDKInit {
public:
    static void initialize(const std::string& appId, const std::string& restKey);
    static void setBaseUrl(const std::string& url);
    static bool isInitialized();
};

class BmobQuery : public eng::Ref {
public:
    static BmobQuery* create(const std::string& table);
    // The answer reaches the delegate on the main thread; the request holds
    // the query until then (or until it is cancelled). The delegate must
    // outlive the request.
    void getObject(const std::string& objectId, BmobGetDelegate* delegate);

private:
    BmobQuery() = default;
    template <class T, class Init>
    friend T* eng::createAutoreleased(Init&& init);
    std::string table;
};
