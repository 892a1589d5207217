// Needs: stb_image_write for PNGs, a current context for read-backs. A PNG
// is written beside its target and moved over it, so a failed write never
// leaves half a file where a screenshot was.
#include "engine/render/gl_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace engine {
namespace {

bool Fail(const std::string& text, std::string* error) {
    Log::Error(text);
    if (error) *error = text;
    return false;
}

}  // namespace

Color32 GlImage::At(int x, int y) const {
    if (pixels.empty()) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

GlImage GlImage::ReadFramebuffer(int width, int height) {
    GlImage image;
    if (width < 1 || height < 1) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads bottom row first, which is the order we keep.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

bool GlImage::WritePng(const std::string& path, std::string* error) const {
    if (empty())
        return Fail(
            "Screenshot '" + path + "' not written: there is no picture (draw a frame first)",
            error);
    const std::filesystem::path target(path);
    std::error_code ec;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec))
        return Fail("Screenshot '" + path + "' not written: folder '" + folder.string() +
                        "' does not exist (make it first)",
                    error);
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const Color32* row =
            &pixels[size_t(height - 1 - y) * size_t(width)];  // PNG rows run top down
        unsigned char* out = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {
            out[x * 3] = row[x].r;
            out[x * 3 + 1] = row[x].g;
            out[x * 3 + 2] = row[x].b;
        }
    }
    // Written beside the target, then moved over it: a failed write never
    // leaves half a PNG where a good one was.
    const std::string partial = path + ".partial";
    if (!stbi_write_png(partial.c_str(), width, height, 3, rgb.data(), width * 3)) {
        const int code = errno;
        std::filesystem::remove(partial, ec);
        return Fail("Screenshot '" + path + "' not written: " + std::strerror(code), error);
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return Fail("Screenshot '" + path + "' not written: " + ec.message(), error);
    }
    return true;
}

}  // namespace engine
