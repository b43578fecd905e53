#pragma once
// The house promotion: takes the host's request, downloads the picture into
// a folder of its own under the writable folder ("downloads/", so no name
// the host sends can reach a file the game keeps) and, if the player is still
// on the screen where the request arrived, shows it in an ADLayer above
// everything.
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "util/Singleton.h"

namespace eng {
class Scene;
class Texture2D;
}  // namespace eng

class ADHelper : public eng::Ref, public Singleton<ADHelper> {
public:

    void startRequestImage(const std::string& imageUrl, const std::string& imageName, const std::string& app,
                           bool tapToOpen);
    void readyShowADLayer();
    void showADLayer();

    // A name we accept for a file in the downloads folder: letters, digits,
    // '.', '_' and '-', not starting with '.', at most 128 characters.
    static bool isSafeFileName(const std::string& name);
    // Where promotion pictures go: the writable folder + "downloads/".
    static std::string downloadsFolder();

    const std::string& getImageUrl() const { return imageUrl; }
    const std::string& getImagePath() const { return imagePath; }
    const std::string& getPromotedApp() const { return promotedApp; }
    bool getTapToOpen() const { return tapToOpen; }
    bool getInappPrepare() const { return inappPrepare; }
    // The latest request's picture from its arrival, decoded, until a layer
    // takes it (or it is dropped); else null.
    eng::Texture2D* getPicture() const { return picture; }

private:
    ADHelper();
    ~ADHelper() override = default;
    // A completion that belongs to the latest request.
    void onImageReady(uint64_t request, eng::Texture2D* picture);

    std::string imageUrl;
    std::string imagePath;
    std::string promotedApp;
    bool tapToOpen = false;
    eng::RefPtr<eng::Scene> requestingScene;
    bool inappPrepare = false;
    eng::RefPtr<eng::Texture2D> picture;
    uint64_t currentRequest = 0;

    friend class Singleton<ADHelper>;
};
