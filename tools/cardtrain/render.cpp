// FreeType rendering of training and test characters.
#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <ft2build.h>
#include <jpeglib.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace cardtrain {
namespace {

// Passes of a 3 x 3 box blur; the border keeps its values.
void Blur(std::vector<int>* gray, int w, int h, int passes) {
  // Each pass reads the old picture and writes a copy, so no averaged pixel feeds its neighbour.
  // Division truncates: a lone 255 spreads as nine pixels of 28.
  for (int pass = 0; pass < passes; pass++) {
    std::vector<int> blurred = *gray;
    for (int r = 1; r < h - 1; r++) {
      for (int x = 1; x < w - 1; x++) {
        int s = 0;
        for (int dr = -1; dr <= 1; dr++)
          for (int dx = -1; dx <= 1; dx++) s += (*gray)[(r + dr) * w + x + dx];
        blurred[r * w + x] = s / 9;
      }
    }
    gray->swap(blurred);
  }
}

// The level that splits a picture's gray values into two classes with the
// largest between-class variance.
int OtsuLevel(const std::vector<uint8_t>& pixels) {
  // One walk over the histogram keeps the count and sum of values up to t; the upper class follows
  // by subtraction. The returned level itself belongs to the darker class.
  std::vector<long> histogram(256, 0);
  long sum = 0;
  for (uint8_t v : pixels) histogram[v]++, sum += v;
  const long n = static_cast<long>(pixels.size());
  long below = 0, belowSum = 0;
  double best = -1;
  int level = 128;
  for (int t = 0; t < 255; t++) {
    below += histogram[t], belowSum += histogram[t] * t;
    // An empty class has no mean. A picture of a single value skips every t and returns the
    // initial 128.
    if (below == 0 || below == n) continue;
    const double m0 = static_cast<double>(belowSum) / below, m1 = static_cast<double>(sum - belowSum) / (n - below);
    const double between = static_cast<double>(below) * (n - below) * (m0 - m1) * (m0 - m1);
    // The first of several equal levels is kept: a picture of only 50s and 200s scores the same
    // from 50 to 199 and returns 50.
    if (between > best) best = between, level = t;
  }
  return level;
}

// The ink coverage (0 paper, 255 ink) as a phone photographs it: turned
// and seen at a slight slant, lit unevenly, out of focus, noisy and
// JPEG-coded. Returns the coverage level from which a pixel is ink: the
// picture's own ink/paper split, moved a little as binarizers differ.
int Photograph(std::vector<int>* gray, int w, int h, uint32_t seed) {
  // Every amount comes from this one generator in statement order, so moving or adding a draw
  // changes the pictures of all seeds. The seed must not be zero, which Finish ensures.
  XorShift rng{seed};
  auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * rng.Below(1001) / 1000.0; };
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  const double angle = uniform(-0.03, 0.03), cosA = std::cos(angle), sinA = std::sin(angle);
  const double keystoneX = uniform(-0.08, 0.08), keystoneY = uniform(-0.08, 0.08);
  const double paper = uniform(150, 235), ink = uniform(15, 90), shade = uniform(0, 0.35);
  const double light = uniform(0, 6.2832), lx = std::cos(light), ly = std::sin(light);
  const double sigma = uniform(1, 10);
  const int quality = 30 + static_cast<int>(rng.Below(61));
  const int passes = static_cast<int>(rng.Below(3));
  const int bias = static_cast<int>(rng.Below(41)) - 20;
  const std::vector<int> cover = *gray;
  // Positions outside the canvas count as blank paper, so a turned picture gets no dark corners.
  auto at = [&](int x, int r) { return x < 0 || r < 0 || x >= w || r >= h ? 0 : cover[r * w + x]; };
  std::vector<int> seen(cover.size());
  for (int r = 0; r < h; r++) {
    for (int x = 0; x < w; x++) {
      // Where this pixel of the photograph comes from on the card.
      const double dx = x - cx, dy = r - cy;
      // Mapping backwards from each output pixel leaves no holes. The stretch changes linearly
      // across the picture: a keystone of 0.08 samples about 4% wider at one edge and 4% narrower
      // at the opposite one.
      const double u = (cosA * dx - sinA * dy) * (1 + keystoneX * dy / h) + cx;
      const double v = (sinA * dx + cosA * dy) * (1 + keystoneY * dx / w) + cy;
      // Floor, not truncation, keeps the bilinear weights within 0 to 1 left of the canvas: u =
      // -0.3 gives u0 = -1 and fu = 0.7.
      const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
      const double fu = u - u0, fv = v - v0;
      const double c = (1 - fv) * ((1 - fu) * at(u0, v0) + fu * at(u0 + 1, v0)) +
                       fv * ((1 - fu) * at(u0, v0 + 1) + fu * at(u0 + 1, v0 + 1));
      // The direction term cannot exceed the root of 2, so dividing by 1.4143 keeps the bracket
      // within 0 to 1 and the light between 1 - shade and 1.
      const double lit = 1 - shade * (0.5 + 0.5 * (lx * dx / (cx + 1) + ly * dy / (cy + 1)) / 1.4143);
      // From here bright means paper: coverage 0 gives the paper brightness and 255 the ink
      // brightness, both dimmed by lit.
      seen[r * w + x] = static_cast<int>(std::lround((paper - (paper - ink) * c / 255) * lit));
    }
  }
  Blur(&seen, w, h, passes);
  std::vector<uint8_t> pixels(seen.size());
  for (size_t i = 0; i < seen.size(); i++) {
    // Four uniform draws of +-1000 add up to a bell-like sum with a standard deviation of about
    // 1155, so the division below leaves sigma as the noise's deviation in gray levels.
    int noise = 0;
    for (int k = 0; k < 4; k++) noise += static_cast<int>(rng.Below(2001)) - 1000;
    const long value = std::lround(seen[i] + sigma * noise / 1155.0);
    pixels[i] = static_cast<uint8_t>(std::clamp<long>(value, 0, 255));
  }
  JpegRoundTrip(&pixels, w, h, quality);
  // Turns brightness back into coverage, as Finish expects high values for ink.
  for (size_t i = 0; i < pixels.size(); i++) (*gray)[i] = 255 - pixels[i];
  // The level is inverted along with the pixels: an Otsu level of 120 and a bias of 5 give 140.
  // The lower limit of 1 keeps pure white from counting as ink.
  return std::clamp(255 - OtsuLevel(pixels) + bias, 1, 255);
}

// The gray canvas (printed top row first, 0 paper) blurred, thresholded and
// roughened into the engine's character image.
bool Finish(std::vector<int> gray, int w, int h, const GlyphStyle& style, CharImage* out) {
  // A camera seed overrides both the style's threshold and its blur, since Photograph draws its
  // own.
  int threshold = style.threshold;
  if (style.cameraSeed != 0)
    threshold = Photograph(&gray, w, h, style.cameraSeed);
  else
    Blur(&gray, w, h, style.blur);
  out->width = w;
  out->height = h;
  out->pixels.assign(static_cast<size_t>(w * h), 255);
  bool ink = false;
  for (int r = 0; r < h; r++) {
    for (int x = 0; x < w; x++) {
      if (gray[r * w + x] < threshold) continue;
      // The engine holds pictures bottom row first.
      out->pixels[(h - 1 - r) * w + x] = 0;
      ink = true;
    }
  }
  if (!ink) return false;
  if (style.noiseSeed != 0) {
    // Ragged edges as a cheap camera and binarizer leave them.
    XorShift rng{style.noiseSeed};
    // Edges are judged on an unchanged copy, so one flip cannot create another edge. About 12% of
    // the pixels on either side of the contour change; the outermost rows and columns do not.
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
int MarginOf(const GlyphStyle& style) { return style.cameraSeed != 0 ? 4 : 2 + std::max(0, style.blur - 1); }

}  // namespace

// Works in place on w * h bytes. The standard libjpeg error handler ends the process on a fatal
// error, so there is no failure result to check.
void JpegRoundTrip(std::vector<uint8_t>* pixels, int w, int h, int quality) {
  jpeg_error_mgr err{};
  jpeg_compress_struct c{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  // Must follow jpeg_set_defaults, which resets the transform; on the decoding side
  // jpeg_read_header does the same, so the choice is repeated after it.
  c.dct_method = JDCT_ISLOW;
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &(*pixels)[c.next_scanline * static_cast<size_t>(w)];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  jpeg_decompress_struct d{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, buffer, size);
  jpeg_read_header(&d, TRUE);
  d.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &(*pixels)[d.output_scanline * static_cast<size_t>(w)];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  // jpeg_mem_dest allocated this buffer and destroying the compressor does not release it; it had
  // to live until decoding was done.
  std::free(buffer);
}

GlyphRenderer::GlyphRenderer() { FT_Init_FreeType(&library_); }

GlyphRenderer::~GlyphRenderer() {
  // The face goes before the library that owns it.
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool GlyphRenderer::Open(const std::string& fontPath) {
  // The pointer is cleared so that a failed reopening leaves no released face for Load or the
  // destructor.
  if (face_ != nullptr) FT_Done_Face(face_), face_ = nullptr;
  return library_ != nullptr && FT_New_Face(library_, fontPath.c_str(), 0, &face_) == 0;
}

bool GlyphRenderer::Load(uint32_t code, const GlyphStyle& style) {
  // Index 0 is the font's missing-glyph shape, which would otherwise be rendered as if it were the
  // character.
  if (face_ == nullptr || FT_Get_Char_Index(face_, code) == 0) return false;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) return false;
  // FreeType takes 16.16 fixed point, so a width of 0.8 becomes 52428. It is set on each load
  // because the face keeps the last transform.
  FT_Matrix transform{static_cast<FT_Fixed>(style.width * 0x10000), static_cast<FT_Fixed>(style.slant * 0x10000), 0,
                      0x10000};
  FT_Set_Transform(face_, &transform, nullptr);
  // Unhinted outlines: the same shapes on every FreeType build.
  if (FT_Load_Char(face_, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  // Growing the outline after the transform makes the added weight independent of the width scale.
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
    // Rows are stepped by pitch, which may be larger than the width.
    for (unsigned x = 0; x < bm.width; x++) gray[(r + m) * w + x + m] = bm.buffer[r * bm.pitch + x];
  }
  return Finish(std::move(gray), w, h, style, out);
}

// Places all glyphs first, then sizes one canvas around their joint box. The text must not be
// empty, and one character that fails to load abandons the whole string with out untouched.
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
    // The pixels are copied because the next Load reuses the face's single glyph slot.
    Placed p{pen + slot->bitmap_left, slot->bitmap_top, static_cast<int>(bm.width), static_cast<int>(bm.rows), {}};
    for (unsigned r = 0; r < bm.rows; r++)
      p.pixels.insert(p.pixels.end(), bm.buffer + r * bm.pitch, bm.buffer + r * bm.pitch + bm.width);
    glyphs.push_back(std::move(p));
    // Advances come in 1/64 pixel: 1184 is 18.5, cut to 18, and a squeeze of 2 moves the pen by
    // 16.
    pen += static_cast<int>(slot->advance.x / 64) - squeeze;
  }
  // Heights count upwards from the baseline here, so top takes the maximum and bottom the minimum.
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
        // The row flips to counting down from the highest glyph: with top 24, p.top 17 and a
        // margin of 2, the glyph starts in row 9.
        int& g = gray[(top - p.top + r + m) * w + p.left - left + x + m];
        // Where squeezed glyphs overlap the darker value wins, so coverage stays within 255 and a
        // blank box corner does not erase its neighbour.
        g = std::max<int>(g, p.pixels[r * p.width + x]);
      }
    }
  }
  return Finish(std::move(gray), w, h, style, out);
}

}  // namespace cardtrain
