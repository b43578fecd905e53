#pragma once
// Fetches the advert configuration row and hands it to the game controller.
#include "platform/BmobKit.h"

extern int gStartTime;

class GLBmobUtil : public BmobGetDelegate {
public:
    static GLBmobUtil* getInstance();
    // Where the backend is; read from the environment unless set before first use.
    static void setConfig(const BmobConfig& config);

    void getServerData();
    void onGetSucess(const void* data) override;
    void onGetError(int code, const void* data) override;

private:
    GLBmobUtil();
};
