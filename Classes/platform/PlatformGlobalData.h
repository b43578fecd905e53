#pragma once
// The house promotion the host asked for last, for the promotion picture to read.
#include <memory>
#include <string>
#include "util/Singleton.h"

class PlatformGlobalData : public Singleton<PlatformGlobalData> {
public:
    struct Promotion {
        std::string imageUrl;
        std::string imageName;
        std::string app;
        bool tapToOpen = false;
    };
    const Promotion& getPromotion() const { return promotion; }
    void setPromotion(const Promotion& p) { promotion = p; }
    bool hasPromotion() const { return !promotion.imageUrl.empty(); }

private:
    PlatformGlobalData() = default;
    Promotion promotion;
    friend class Singleton<PlatformGlobalData>;
};
