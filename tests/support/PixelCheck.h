#pragma once
// Loose pixel checks: mean colour and coverage of a region of a picture.
#include <algorithm>
#include <functional>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace pixels {

struct Region {
    double r = 0, g = 0, b = 0, a = 0;
    double coverage = 0;  // share of pixels the predicate accepts
};

// Mean colour over a rectangle in design points (y up); the view maps one
// design point to one pixel in these tests.
inline Region measure(eng::Image* img, const eng::Rect& area,
                      const std::function<bool(const eng::Color4B&)>& pred = nullptr) {
    Region out;
    if (!img) return out;
    const int h = img->getHeight();
    const int x0 = std::max(0, static_cast<int>(area.getMinX()));
    const int x1 = std::min(img->getWidth(), static_cast<int>(area.getMaxX()));
    const int y0 = std::max(0, static_cast<int>(area.getMinY()));
    const int y1 = std::min(h, static_cast<int>(area.getMaxY()));
    long n = 0, hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const eng::Color4B c = img->getPixel(x, h - 1 - y);
            out.r += c.r;
            out.g += c.g;
            out.b += c.b;
            out.a += c.a;
            if (pred && pred(c)) ++hits;
            ++n;
        }
    if (n) {
        out.r /= n;
        out.g /= n;
        out.b /= n;
        out.a /= n;
        out.coverage = static_cast<double>(hits) / n;
    }
    return out;
}

}  // namespace pixels
