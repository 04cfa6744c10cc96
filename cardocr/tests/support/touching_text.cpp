/*
 * Renders each character on its own, trims it to its ink and sets the pieces side by side on white
 * paper, each drawn back over its neighbour by the overlap. Ink is 0 and paper 255 throughout. A
 * font that does not open, or a character that does not render, gives an empty drawing.
 */
#include "support/touching_text.h"

#include <algorithm>
#include <vector>

#include "render.h"

namespace {

// A glyph cut to its ink, rows counted from its lowest ink row.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<u8> pixels;
};

Ink CutToInk(const cardtrain::CharImage& g) {
  // The bounds start inside out, so the first ink pixel sets all four; x1 still at -1 afterwards
  // means there was no ink.
  int x0 = g.width, x1 = -1, y0 = g.height, y1 = -1;
  for (int y = 0; y < g.height; y++) {
    for (int x = 0; x < g.width; x++) {
      if (g.pixels[y * g.width + x] != 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  Ink ink;
  if (x1 < 0) return ink;
  ink.width = x1 - x0 + 1;
  ink.height = y1 - y0 + 1;
  ink.pixels.resize(static_cast<size_t>(ink.width * ink.height));
  for (int y = 0; y < ink.height; y++)
    for (int x = 0; x < ink.width; x++) ink.pixels[y * ink.width + x] = g.pixels[(y + y0) * g.width + x + x0];
  return ink;
}

}  // namespace

Drawing TouchingText(const std::string& text, int pixelSize, int overlap, const std::string& font) {
  cardtrain::GlyphRenderer renderer;
  if (!renderer.Open(font)) return {};
  std::vector<Ink> glyphs;
  for (char c : text) {
    cardtrain::CharImage image;
    cardtrain::GlyphStyle style;
    style.pixelSize = pixelSize;
    if (!renderer.Render(static_cast<u8>(c), style, &image)) return {};
    glyphs.push_back(CutToInk(image));
  }
  const int margin = 1;
  int width = margin, height = 0;
  std::vector<int> at;
  for (const Ink& g : glyphs) {
    // Widths 10 and 8 with overlap 2 start at columns 1 and 9, and the picture becomes 18 wide
    // with both margins.
    if (!at.empty()) width -= overlap;
    at.push_back(width);
    width += g.width;
    height = std::max(height, g.height);
  }
  width += margin;
  height += 2 * margin;
  Drawing d;
  d.width = width;
  d.height = height;
  d.pixels.assign(static_cast<size_t>(width * height), 255);
  for (size_t i = 0; i < glyphs.size(); i++) {
    const Ink& g = glyphs[i];
    // Only ink is copied, because the paper of a later glyph would otherwise wipe out ink of the
    // one before it.
    for (int y = 0; y < g.height; y++)
      for (int x = 0; x < g.width; x++)
        if (g.pixels[y * g.width + x] == 0) d.pixels[(y + margin) * width + at[i] + x] = 0;
  }
  return d;
}
