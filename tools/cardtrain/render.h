// Renders one character of a font into the card engine's character image:
// 0 ink, 255 paper, row 0 the printed lower edge.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace cardtrain {

struct GlyphStyle {
  int pixelSize = 32;      // em size in pixels
  double slant = 0;        // horizontal shear, x += slant * y
  double width = 1;        // horizontal scale: below 1 condensed, above 1 widened
  int embolden = 0;        // outline growth in 1/64 pixel (a heavier weight)
  int threshold = 128;     // gray level from which a pixel is ink
  int blur = 0;            // passes of a 3 x 3 box blur before the threshold
  uint32_t noiseSeed = 0;  // nonzero: flip some contour pixels
  // Nonzero: photographed as a phone camera does (slight perspective,
  // uneven light, lens blur, sensor noise, JPEG), then cut at the picture's
  // own ink/paper level instead of `threshold`; the seed picks each amount.
  uint32_t cameraSeed = 0;
};

// A gray picture of w x h through a JPEG encoder and decoder at the given
// quality, with the integer transform both ways so that every build decodes
// the same pixels.
void JpegRoundTrip(std::vector<uint8_t>* pixels, int w, int h, int quality);

struct CharImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class GlyphRenderer {
 public:
  GlyphRenderer();
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  bool Open(const std::string& fontPath);
  // False when the font lacks the character or it renders without ink.
  bool Render(uint32_t code, const GlyphStyle& style, CharImage* out);
  // Characters on one baseline, each moved closer to the one before by
  // `squeeze` pixels, so that neighbours touch as in a tight photograph.
  bool RenderText(const std::string& text, int squeeze, const GlyphStyle& style, CharImage* out);

 private:
  bool Load(uint32_t code, const GlyphStyle& style);
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

// A small deterministic generator, the same on every machine.
struct XorShift {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // 0 <= value < n
  uint32_t Below(uint32_t n) { return Next() % n; }
};

}  // namespace cardtrain
