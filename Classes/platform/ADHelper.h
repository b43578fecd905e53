#pragma once
// The house promotion: takes the host's request, downloads the picture into
// the writable folder and, if the player is still on the screen where the
// request arrived, shows it in an ADLayer above everything.
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Scene;
}

class ADHelper : public eng::Ref {
public:
    static ADHelper* getInstance();
    // Drops the singleton so a test starts afresh.
    static void destroyInstance();

    void startRequestImage(const std::string& imageUrl, const std::string& imageName, const std::string& app,
                           bool tapToOpen);
    void readyShowADLayer();
    void showADLayer();

    // A name we accept for a file in the writable folder: letters, digits,
    // '.', '_' and '-', not starting with '.', at most 128 characters.
    static bool isSafeFileName(const std::string& name);

    const std::string& getImageUrl() const { return imageUrl; }
    const std::string& getImagePath() const { return imagePath; }
    const std::string& getPromotedApp() const { return promotedApp; }
    bool getTapToOpen() const { return tapToOpen; }
    bool getInappPrepare() const { return inappPrepare; }

private:
    ADHelper() = default;
    ~ADHelper() override;
    // A completion that belongs to the latest request.
    void onImageReady(uint64_t request);

    std::string imageUrl;
    std::string imagePath;
    std::string promotedApp;
    bool tapToOpen = false;
    eng::Scene* requestingScene = nullptr;  // retained
    bool inappPrepare = false;
    uint64_t currentRequest = 0;

    static ADHelper* instance;
};
