// GlUiAtlas: the one coverage bitmap the UI draws its glyphs and icons from,
// built on the CPU (no GL needed, so layout can be tested without a context).
//
// Font. DejaVu Sans Bold, baked with stb_truetype at three em sizes
// (kBakeSizes) for ASCII, Latin-1 and a few symbols of the game's labels
// (bullets, dashes, quotes, stars, notes). A label uses the smallest bake at
// least 90 % of its on-screen size and scales it; the texture's mipmaps keep
// the scaled-down glyphs clean. A font that cannot be read logs one error
// naming the file and the fix; labels then draw nothing, icons still work.
//
// Icons: every registered icon (GlIconPainter::Icons) at kIconSize pixels,
// as the registry stood when the atlas was baked; iconGeneration() says
// which state that was, so that a renderer can tell when an icon registered
// since needs a new atlas.
//
// Rows are stored top first (row 0 is texture coordinate v = 0).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One baked glyph at one size, in that bake's pixels relative to the pen on
// the baseline (x right, y up), and where it sits in the atlas.
struct GlGlyph {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;  // v0 at the glyph's top
    float advance = 0.f;
};

struct GlAtlasRect {
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;  // v0 at the top
};

class GlUiAtlas {
  public:
    static constexpr int kSizeCount = 3;
    static constexpr int kBakeSizes[kSizeCount] = {24, 48, 96};
    static constexpr int kIconSize = 128;
    static constexpr const char* kFontFile = "DejaVuSans-Bold.ttf";

    // `fontPath` empty: FindFont().
    explicit GlUiAtlas(std::string fontPath = {});
    ~GlUiAtlas();
    GlUiAtlas(const GlUiAtlas&) = delete;
    GlUiAtlas& operator=(const GlUiAtlas&) = delete;

    // One atlas per font file for the whole process, shared by every renderer
    // alive (baking takes a while); made again once none holds it, or when an
    // icon was registered after it was baked.
    static std::shared_ptr<const GlUiAtlas> Shared(const std::string& fontPath = {});

    // Where the font is looked for: the build's data folder (fonts/), then the
    // system's DejaVu folder. Empty when neither has it.
    static std::string FindFont();

    bool hasFont() const { return font_ != nullptr; }
    const std::string& fontPath() const { return fontPath_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& coverage() const { return coverage_; }
    // The coverage halved again and again down to 1 x 1 (level 1 first), made
    // with the atlas so that a renderer only uploads them.
    const std::vector<std::vector<uint8_t>>& mipmaps() const { return mipmaps_; }

    // A w x h bitmap halved (each side rounded down, at least 1): every pixel
    // is the rounded mean of the 2 x 2 block under it (an odd last row or
    // column repeats itself).
    static std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& level, int w, int h);

    // Vertical metrics as fractions of the em size: ascent > 0, descent < 0.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    // The bake to draw a label of `pixelSize` (em, screen pixels) with.
    int PickSize(float pixelSize) const;
    // Null for a character that was not baked (the caller shows '?').
    const GlGlyph* Glyph(int sizeIndex, uint32_t codepoint) const;
    // Extra advance between two characters, as a fraction of the em size.
    float Kerning(uint32_t left, uint32_t right) const;

    // The icon's square; the fallback square for an unknown name.
    GlAtlasRect Icon(std::string_view name) const;
    // IconRegistry::Generation() when the icons were painted.
    uint64_t iconGeneration() const { return iconGeneration_; }

  private:
    struct Font;
    int IndexOf(uint32_t codepoint) const;
    bool Pack(int width, int height);

    std::string fontPath_;
    std::unique_ptr<Font> font_;
    std::vector<uint32_t> codepoints_;
    std::vector<GlGlyph> glyphs_[kSizeCount];
    std::vector<std::string> iconNames_;
    std::vector<GlAtlasRect> icons_;
    uint64_t iconGeneration_ = 0;
    std::vector<uint8_t> coverage_;
    std::vector<std::vector<uint8_t>> mipmaps_;
    int width_ = 0;
    int height_ = 0;
    float ascent_ = 0.9f;
    float descent_ = -0.25f;
    float lineGap_ = 0.f;
};

}  // namespace engine
