// FreeType rendering of training and test characters.
#include "render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace cardtrain {

GlyphRenderer::GlyphRenderer() { FT_Init_FreeType(&library_); }

GlyphRenderer::~GlyphRenderer()
{
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool GlyphRenderer::Open(const std::string& fontPath)
{
    if (face_ != nullptr) FT_Done_Face(face_), face_ = nullptr;
    return library_ != nullptr && FT_New_Face(library_, fontPath.c_str(), 0, &face_) == 0;
}

bool GlyphRenderer::Render(uint32_t code, const GlyphStyle& style, CharImage* out)
{
    if (face_ == nullptr || FT_Get_Char_Index(face_, code) == 0) return false;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) return false;
    FT_Matrix shear{0x10000, static_cast<FT_Fixed>(style.slant * 0x10000), 0, 0x10000};
    FT_Set_Transform(face_, &shear, nullptr);
    // Unhinted outlines: the same shapes on every FreeType build.
    if (FT_Load_Char(face_, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (style.embolden != 0) FT_Outline_Embolden(&slot->outline, style.embolden);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width) + 4, h = static_cast<int>(bm.rows) + 4;
    if (bm.width == 0 || bm.rows == 0) return false;

    // Gray with a 2-pixel margin, printed top row first.
    std::vector<int> gray(static_cast<size_t>(w * h), 0);
    for (unsigned r = 0; r < bm.rows; r++) {
        for (unsigned x = 0; x < bm.width; x++) gray[(r + 2) * w + x + 2] = bm.buffer[r * bm.pitch + x];
    }
    if (style.blur) {
        std::vector<int> blurred(gray.size(), 0);
        for (int r = 1; r < h - 1; r++) {
            for (int x = 1; x < w - 1; x++) {
                int s = 0;
                for (int dr = -1; dr <= 1; dr++)
                    for (int dx = -1; dx <= 1; dx++) s += gray[(r + dr) * w + x + dx];
                blurred[r * w + x] = s / 9;
            }
        }
        gray.swap(blurred);
    }
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<size_t>(w * h), 255);
    bool ink = false;
    for (int r = 0; r < h; r++) {
        for (int x = 0; x < w; x++) {
            if (gray[r * w + x] < style.threshold) continue;
            // The engine holds pictures bottom row first.
            out->pixels[(h - 1 - r) * w + x] = 0;
            ink = true;
        }
    }
    if (!ink) return false;
    if (style.noiseSeed != 0) {
        // Ragged edges as a cheap camera and binarizer leave them.
        XorShift rng{style.noiseSeed};
        std::vector<uint8_t> src = out->pixels;
        for (int r = 1; r < h - 1; r++) {
            for (int x = 1; x < w - 1; x++) {
                const uint8_t v = src[r * w + x];
                const bool edge = src[(r - 1) * w + x] != v || src[(r + 1) * w + x] != v ||
                                  src[r * w + x - 1] != v || src[r * w + x + 1] != v;
                if (edge && rng.Below(100) < 12) out->pixels[r * w + x] = static_cast<uint8_t>(255 - v);
            }
        }
    }
    return true;
}

}  // namespace cardtrain
