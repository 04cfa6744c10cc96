// FreeType rendering of training and test characters.
#include "render.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace cardtrain {
namespace {

// The gray canvas (printed top row first, 0 paper) blurred, thresholded and
// roughened into the engine's character image.
bool Finish(std::vector<int> gray, int w, int h, const GlyphStyle& style, CharImage* out) {
  for (int pass = 0; pass < style.blur; pass++) {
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
        const bool edge = src[(r - 1) * w + x] != v || src[(r + 1) * w + x] != v || src[r * w + x - 1] != v ||
                          src[r * w + x + 1] != v;
        if (edge && rng.Below(100) < 12) out->pixels[r * w + x] = static_cast<uint8_t>(255 - v);
      }
    }
  }
  return true;
}

// Blank border around the ink: room for the blur to spread.
int MarginOf(const GlyphStyle& style) { return 2 + std::max(0, style.blur - 1); }

}  // namespace

GlyphRenderer::GlyphRenderer() { FT_Init_FreeType(&library_); }

GlyphRenderer::~GlyphRenderer() {
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool GlyphRenderer::Open(const std::string& fontPath) {
  if (face_ != nullptr) FT_Done_Face(face_), face_ = nullptr;
  return library_ != nullptr && FT_New_Face(library_, fontPath.c_str(), 0, &face_) == 0;
}

bool GlyphRenderer::Load(uint32_t code, const GlyphStyle& style) {
  if (face_ == nullptr || FT_Get_Char_Index(face_, code) == 0) return false;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) return false;
  FT_Matrix shear{0x10000, static_cast<FT_Fixed>(style.slant * 0x10000), 0, 0x10000};
  FT_Set_Transform(face_, &shear, nullptr);
  // Unhinted outlines: the same shapes on every FreeType build.
  if (FT_Load_Char(face_, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (style.embolden != 0) FT_Outline_Embolden(&slot->outline, style.embolden);
  return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width != 0 && slot->bitmap.rows != 0;
}

bool GlyphRenderer::Render(uint32_t code, const GlyphStyle& style, CharImage* out) {
  if (!Load(code, style)) return false;
  const FT_Bitmap& bm = face_->glyph->bitmap;
  const int m = MarginOf(style);
  const int w = static_cast<int>(bm.width) + 2 * m, h = static_cast<int>(bm.rows) + 2 * m;
  std::vector<int> gray(static_cast<size_t>(w * h), 0);
  for (unsigned r = 0; r < bm.rows; r++) {
    for (unsigned x = 0; x < bm.width; x++) gray[(r + m) * w + x + m] = bm.buffer[r * bm.pitch + x];
  }
  return Finish(std::move(gray), w, h, style, out);
}

bool GlyphRenderer::RenderText(const std::string& text, int squeeze, const GlyphStyle& style, CharImage* out) {
  struct Placed {
    int left, top;  // bitmap origin: column from the pen start, row above the baseline
    int width, rows;
    std::vector<uint8_t> pixels;
  };
  std::vector<Placed> glyphs;
  int pen = 0;
  for (char ch : text) {
    if (!Load(static_cast<uint8_t>(ch), style)) return false;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Placed p{pen + slot->bitmap_left, slot->bitmap_top, static_cast<int>(bm.width), static_cast<int>(bm.rows), {}};
    for (unsigned r = 0; r < bm.rows; r++)
      p.pixels.insert(p.pixels.end(), bm.buffer + r * bm.pitch, bm.buffer + r * bm.pitch + bm.width);
    glyphs.push_back(std::move(p));
    pen += static_cast<int>(slot->advance.x / 64) - squeeze;
  }
  int left = glyphs[0].left, right = left, top = glyphs[0].top, bottom = top;
  for (const Placed& p : glyphs) {
    left = std::min(left, p.left);
    right = std::max(right, p.left + p.width);
    top = std::max(top, p.top);
    bottom = std::min(bottom, p.top - p.rows);
  }
  const int m = MarginOf(style);
  const int w = right - left + 2 * m, h = top - bottom + 2 * m;
  std::vector<int> gray(static_cast<size_t>(w * h), 0);
  for (const Placed& p : glyphs) {
    for (int r = 0; r < p.rows; r++) {
      for (int x = 0; x < p.width; x++) {
        int& g = gray[(top - p.top + r + m) * w + p.left - left + x + m];
        g = std::max<int>(g, p.pixels[r * p.width + x]);
      }
    }
  }
  return Finish(std::move(gray), w, h, style, out);
}

}  // namespace cardtrain
