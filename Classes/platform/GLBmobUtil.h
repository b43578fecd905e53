#pragma once
// Fetches the advert configuration row and hands it to the game controller.
#include "platform/BmobKit.h"
#include "util/Singleton.h"

extern int gStartTime;

// Kept for the whole process: it holds nothing of its own, and a request in
// flight keeps it as its delegate.
class GLBmobUtil : public BmobGetDelegate, public Singleton<GLBmobUtil, SingletonLife::Process> {
public:
    // Where the backend is; read from the environment unless set before first use.
    static void setConfig(const BmobConfig& config);

    void getServerData();
    void onGetSucess(const void* data) override;
    void onGetError(int code, const void* data) override;

private:
    GLBmobUtil();
    friend class Singleton<GLBmobUtil, SingletonLife::Process>;
};
