// GlImage: pixels read back from a framebuffer, and PNG files of them
// (screenshots).
//
// Rows run bottom to top, like the screen coordinates of the UI and input, so
// At(x, y) takes the same (x, y) a WorldToScreenPoint or a UiRect gives.
#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct GlImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width x height, bottom row first

    bool empty() const { return pixels.empty(); }
    // Clamped to the image, so a probe at the edge never reads past it.
    Color32 At(int x, int y) const;

    // The framebuffer bound now (a window's or a GlRenderTarget's).
    static GlImage ReadFramebuffer(int width, int height);

    // Writes an RGB PNG (alpha dropped: the screen has none). On failure
    // (empty image, a folder that does not exist, no room) returns false,
    // sets `error` when given, and logs the fault; nothing is left behind.
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace engine
