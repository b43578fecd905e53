#pragma once
// The full-window promotion: the downloaded picture over a dimmed game, a
// close and an open button; it takes every touch while it is shown.
#include <string>

#include "engine/base/Types.h"
#include "engine/core/Layer.h"

namespace eng {
class Sprite;
class MenuItemImage;
class Texture2D;
}  // namespace eng

class ADLayer : public eng::Layer {
public:
    static ADLayer* create();
    bool init() override;

    void showADImage();
    // The store page of the promoted app, then the layer goes.
    void open();
    void close();

    const eng::Size& getImageSize() const { return imageSize; }
    eng::Sprite* getPicture() const { return picture; }
    eng::MenuItemImage* getCloseButton() const { return closeButton; }
    eng::MenuItemImage* getOpenButton() const { return openButton; }

    void onEnter() override;
    void onExit() override;

private:
    eng::Size imageSize;
    // The request's values when the layer was made; the picture as the
    // downloader decoded it, so it is never decoded again here.
    eng::RefPtr<eng::Texture2D> texture;
    std::string promotedApp;
    bool tapToOpen = false;
    eng::Sprite* picture = nullptr;
    eng::MenuItemImage* closeButton = nullptr;
    eng::MenuItemImage* openButton = nullptr;
};
