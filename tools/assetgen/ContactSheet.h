#pragma once
#include <map>
#include <string>
#include <vector>

#include "Catalog.h"

namespace assetgen {

// Rendered copies of one asset, in job order (day/night or en/cn or one).
struct RenderedAsset {
    const Asset* asset = nullptr;
    std::vector<std::pair<Variant, const Canvas*>> copies;
};

// Lays every picture out with its name: each copy is shown on the day
// background and on the night background. Returns false when writing fails.
bool writeContactSheet(const std::vector<RenderedAsset>& items, const std::string& path);

}  // namespace assetgen
