// Needs: stb_truetype (with stb_rect_pack for a tight packing), the font
// file, GlIconPainter (the registered icons). Packs the three bakes and the icons into the smallest
// of a few power-of-two sizes that holds them (power of two for mipmaps on
// GL ES 2.0 and WebGL 1).
#include "engine/render/gl_ui_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/log.h"
#include "engine/render/gl_icon_painter.h"

namespace engine {
namespace {

// The constructor lists the code points, loads the font if it can, tries Pack at growing sizes
// until everything fits, then derives the mipmaps from the finished coverage. Pack sends glyphs
// and icons through one stb packing context and stores glyphs in the order of codepoints_, which
// IndexOf relies on to compute positions. Shared sits on top and reuses a living atlas for a path
// as long as its icon generation is current.
constexpr int kPadding = 4;
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// Symbols the game's labels use beyond Latin-1.
constexpr uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                         0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x2605,
                                         0x2606, 0x266A, 0x266B, 0x2713};

bool Exists(const std::string& path) {
    // With an error code passed in, a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

struct GlUiAtlas::Font {
    // info keeps a pointer into these bytes, so they must stay unchanged for as long as kerning is
    // looked up.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1.f;
};

std::shared_ptr<const GlUiAtlas> GlUiAtlas::Shared(const std::string& fontPath) {
    static std::mutex mutex;
    // Weak pointers let an atlas die with its last user; the map itself keeps none alive.
    static std::map<std::string, std::weak_ptr<const GlUiAtlas>> atlases;
    const std::string path = fontPath.empty() ? FindFont() : fontPath;
    // Held through the bake as well, so a second caller asking meanwhile waits and then gets the
    // same atlas instead of baking its own.
    std::lock_guard lock(mutex);
    std::weak_ptr<const GlUiAtlas>& slot = atlases[path];
    if (auto atlas = slot.lock())
        if (atlas->iconGeneration() == IconRegistry::Generation()) return atlas;
    auto atlas = std::make_shared<const GlUiAtlas>(path);
    // Holders of an outdated atlas keep it; only later callers receive the new one.
    slot = atlas;
    return atlas;
}

std::string GlUiAtlas::FindFont() {
    std::vector<std::string> candidates;
    // The environment variable comes first and so overrides the other places, but a value that
    // names no regular file is passed over.
    if (const char* env = std::getenv("CHROMA_FONT")) candidates.emplace_back(env);
#ifdef CHROMA_FONT_DIR
    candidates.push_back(std::string(CHROMA_FONT_DIR) + "/" + kFontFile);
#endif
#ifdef CHROMA_DATA_DIR
    candidates.push_back(std::string(CHROMA_DATA_DIR) + "/fonts/" + kFontFile);
#endif
    candidates.push_back(std::string("data/fonts/") + kFontFile);
    candidates.push_back(std::string(kSystemFontDir) + kFontFile);
    for (const std::string& c : candidates)
        if (Exists(c)) return c;
    return {};
}

GlUiAtlas::GlUiAtlas(std::string fontPath)
    : fontPath_(fontPath.empty() ? FindFont() : std::move(fontPath)) {
    // The order is a contract with IndexOf: 95 ASCII characters, then 96 from Latin-1, then the
    // extras. Changing a range here means changing its arithmetic too.
    for (uint32_t c = 32; c < 127; ++c) codepoints_.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) codepoints_.push_back(c);
    codepoints_.insert(codepoints_.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));

    if (fontPath_.empty()) {
        Log::Error(std::string("UI font ") + kFontFile +
                   " not found (looked in the build's data/fonts and " + kSystemFontDir +
                   "); labels draw nothing. Install fonts-dejavu-core or set CHROMA_FONT "
                   "to the font file");
    } else {
        auto font = std::make_unique<Font>();
        std::ifstream in(fontPath_, std::ios::binary);
        font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (font->data.empty() ||
            !stbtt_InitFont(&font->info, font->data.data(),
                            stbtt_GetFontOffsetForIndex(font->data.data(), 0))) {
            Log::Error("UI font '" + fontPath_ +
                       "' is not a readable TrueType file; labels draw nothing. "
                       "Point CHROMA_FONT at " +
                       kFontFile);
        } else {
            // Scaling the em to one pixel turns font units into em fractions: at 2048 units per
            // em, a value of 1024 becomes 0.5.
            font->emScale = stbtt_ScaleForMappingEmToPixels(&font->info, 1.f);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
            ascent_ = float(ascent) * font->emScale;
            descent_ = float(descent) * font->emScale;
            lineGap_ = float(gap) * font->emScale;
            // Set only after the font has loaded, since hasFont, Glyph and Kerning take a non-null
            // font_ as usable. Moving the pointer leaves the data buffer where info expects it.
            font_ = std::move(font);
        }
    }
    bool packed = false;
    for (auto [w, h] : {std::pair{1024, 1024}, {2048, 1024}, {2048, 2048}, {4096, 2048}})
        if ((packed = Pack(w, h))) break;
    if (!packed)
        Log::Error(
            "UI atlas: the glyphs and icons do not fit in 4096 x 2048; some labels will miss "
            "characters");
    // Averaged here rather than by the driver: a software driver's mipmap
    // generation took a good part of the start-up.
    for (int w = width_, h = height_; w > 1 || h > 1;
         w = std::max(w / 2, 1), h = std::max(h / 2, 1))
        mipmaps_.push_back(HalfSize(mipmaps_.empty() ? coverage_ : mipmaps_.back(), w, h));
}

std::vector<uint8_t> GlUiAtlas::HalfSize(const std::vector<uint8_t>& level, int w, int h) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    std::vector<uint8_t> next(size_t(nw) * size_t(nh));
    for (int y = 0; y < nh; ++y) {
        // The clamps matter once a side is down to 1: a 4 x 1 level reads its single row twice.
        const uint8_t* row0 = &level[size_t(std::min(2 * y, h - 1)) * size_t(w)];
        const uint8_t* row1 = &level[size_t(std::min(2 * y + 1, h - 1)) * size_t(w)];
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 1. Four values of 255 give 1022 / 4 =
            // 255, which still fits a byte.
            next[size_t(y) * size_t(nw) + size_t(x)] =
                uint8_t((row0[x0] + row0[x1] + row1[x0] + row1[x1] + 2) / 4);
        }
    }
    return next;
}

GlUiAtlas::~GlUiAtlas() = default;

// Makes one attempt at the given size, replacing the dimensions and coverage of the attempt
// before. The glyph and icon tables are filled only once everything has found a place, so a false
// return leaves them as they were.
bool GlUiAtlas::Pack(int width, int height) {
    width_ = width;
    height_ = height;
    coverage_.assign(size_t(width) * size_t(height), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage_.data(), width, height, 0, kPadding, nullptr))
        return false;
    bool ok = true;

    std::vector<stbtt_packedchar> packed[kSizeCount];
    if (font_) {
        // stb takes int code points, and the ranges hold raw pointers into points and packed, so
        // neither may be resized before the packing call is done.
        std::vector<int> points(codepoints_.begin(), codepoints_.end());
        stbtt_pack_range ranges[kSizeCount];
        for (int s = 0; s < kSizeCount; ++s) {
            packed[s].assign(points.size(), stbtt_packedchar{});
            ranges[s] = {};
            // STBTT_POINT_SIZE makes stb read the number as the em size rather than the
            // ascent-to-descent height, which is what the layout's scale and emScale assume.
            ranges[s].font_size = STBTT_POINT_SIZE(float(kBakeSizes[s]));
            ranges[s].array_of_unicode_codepoints = points.data();
            ranges[s].num_chars = int(points.size());
            ranges[s].chardata_for_range = packed[s].data();
        }
        ok = stbtt_PackFontRanges(&pack, font_->data.data(), 0, ranges, kSizeCount) != 0;
    }

    // The generation first: an icon registered while this bakes makes the
    // atlas read as out of date, never the other way round.
    iconGeneration_ = IconRegistry::Generation();
    const std::vector<IconRegistry::Entry> icons = GlIconPainter::Icons();
    std::vector<stbrp_rect> rects(icons.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        rects[i] = {};
        rects[i].id = int(i);
        // Padding on every side: glyphs end flush with their rects, and mip
        // levels would blend a neighbour's edge into the icon's.
        rects[i].w = rects[i].h = kIconSize + 2 * kPadding;
    }
    // Icons go in after the glyphs and take the space left in the same context.
    if (ok) stbtt_PackFontRangesPackRects(&pack, rects.data(), int(rects.size()));
    // Ended before the failure return, so the context's memory is released either way; the rects
    // keep their results.
    stbtt_PackEnd(&pack);
    for (const stbrp_rect& r : rects) ok = ok && r.was_packed;
    if (!ok) return false;

    icons_.clear();
    iconNames_.clear();
    for (size_t i = 0; i < rects.size(); ++i) {
        // Steps inside the padding: a rect placed at (100, 200) is painted from (104, 204).
        const int x = rects[i].x + kPadding, y = rects[i].y + kPadding;
        // Names and squares are pushed in step, because Icon uses one index for both.
        iconNames_.push_back(icons[i].name);
        GlIconPainter::Paint(icons[i].distance, kIconSize,
                             coverage_.data() + size_t(y) * size_t(width) + size_t(x), width);
        icons_.push_back({float(x) / float(width), float(y) / float(height),
                          float(x + kIconSize) / float(width),
                          float(y + kIconSize) / float(height)});
    }
    // stb's y offsets point down from the baseline, so they are negated and swapped: yoff -35 and
    // yoff2 0 become y0 = 0 and y1 = 35. Without a font the packed lists are empty, and so are
    // these tables.
    for (int s = 0; s < kSizeCount; ++s) {
        glyphs_[s].clear();
        for (const stbtt_packedchar& c : packed[s])
            glyphs_[s].push_back({c.xoff, -c.yoff2, c.xoff2, -c.yoff, float(c.x0) / float(width),
                                  float(c.y0) / float(height), float(c.x1) / float(width),
                                  float(c.y1) / float(height), c.xadvance});
    }
    return true;
}

int GlUiAtlas::PickSize(float pixelSize) const {
    // A 50 pixel label needs 45 and takes the 48 bake, slightly enlarged; 54 needs 48.6 and moves
    // on to 96. Larger labels than the test allows fall through to the last bake and are scaled
    // up.
    for (int s = 0; s < kSizeCount; ++s)
        if (float(kBakeSizes[s]) >= pixelSize * 0.9f) return s;
    return kSizeCount - 1;
}

int GlUiAtlas::IndexOf(uint32_t codepoint) const {
    if (codepoint >= 32 && codepoint < 127) return int(codepoint - 32);
    // 95 is the number of ASCII entries before this range: U+00E9 is 233 - 160 + 95 = 168. The
    // extras start at 191 and are searched one by one.
    if (codepoint >= 160 && codepoint < 256) return int(codepoint - 160 + 95);
    for (size_t i = 95 + 96; i < codepoints_.size(); ++i)
        if (codepoints_[i] == codepoint) return int(i);
    return -1;
}

const GlGlyph* GlUiAtlas::Glyph(int sizeIndex, uint32_t codepoint) const {
    if (!font_ || sizeIndex < 0 || sizeIndex >= kSizeCount) return nullptr;
    const int i = IndexOf(codepoint);
    // The size check covers tables left empty when packing failed. The returned pointer is into
    // the atlas and lasts no longer than it does.
    if (i < 0 || size_t(i) >= glyphs_[sizeIndex].size()) return nullptr;
    return &glyphs_[sizeIndex][size_t(i)];
}

float GlUiAtlas::Kerning(uint32_t left, uint32_t right) const {
    if (!font_) return 0.f;
    // The result is independent of the bake, so the caller multiplies by the on-screen size.
    return float(stbtt_GetCodepointKernAdvance(&font_->info, int(left), int(right))) *
           font_->emScale;
}

GlAtlasRect GlUiAtlas::Icon(std::string_view name) const {
    if (icons_.empty()) return {};
    for (size_t i = 0; i < iconNames_.size(); ++i)
        if (name == iconNames_[i]) return icons_[i];
    // The fallback is whichever icon came last in the painter's list, so that order matters.
    return icons_.back();
}

}  // namespace engine
