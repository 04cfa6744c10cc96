/*
 * Turns, shrinks and greys whole pictures stored as packed rows of bytes. GetRotateImageSize gives
 * the size of the turned picture, RotateImage or RotateColorImage fills a buffer of the given
 * size, and getPointInSrcImg carries box corners from the turned picture back to the source.
 * RotateBytes and getPointInSrcImg share one mapping about the two integer centres, so a change of
 * sign or halving must be made in both. The quarter and half turns work in place.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frontend/rotation.h"

namespace {

constexpr double kPi = 3.1415926535;

// Takes half-degrees, hence the 360: a = 180 gives pi / 2, a quarter turn.
double Radians(i32 a) { return a * kPi / 360.0; }

// Walks the destination and copies `bytes` per pixel from the nearest source
// pixel; the last source row and column are never read.
void RotateBytes(const u8* src, i32 width, i32 height, i32 a, u8* dst, i32 w, i32 h, i32 bytes) {
  const double c = std::cos(Radians(a));
  const double s = std::sin(Radians(a));
  const double halfW = static_cast<float>(width / 2);
  const double halfH = static_cast<float>(height / 2);
  const double halfw = w / 2;
  const double halfh = h / 2;
  // Source position of destination pixel (0, 0). A step right then adds (c, -s) and a step down
  // (s, c), which spares the products for each pixel.
  double rowX = halfW - halfw * c - halfh * s;
  double rowY = halfH + halfw * s - halfh * c;
  for (i32 y = 0; y < h; ++y) {
    double sx = rowX;
    double sy = rowY;
    u8* out = dst + static_cast<i64>(y) * w * bytes;
    for (i32 x = 0; x < w; ++x) {
      const i32 px = static_cast<i32>(sx);
      const i32 py = static_cast<i32>(sy);
      // A pixel that maps outside the source is not written, so the caller's buffer must already
      // hold the background. The casts cut towards zero, so -0.4 still reads pixel 0.
      if (px >= 0 && py >= 0 && px < width - 1 && py < height - 1) {
        const u8* in = src + (static_cast<i64>(py) * width + px) * bytes;
        for (i32 k = 0; k < bytes; ++k) out[x * bytes + k] = in[k];
      }
      sx += c;
      sy -= s;
    }
    rowX += s;
    rowY += c;
  }
}

}  // namespace

i32 GetRotateImageSize(i32 a, i32 width, i32 height, i32* outWidth, i32* outHeight) {
  const double c = std::cos(Radians(a));
  const double s = std::sin(Radians(a));
  const double w = 2.0 * static_cast<float>(width / 2.0);
  const double h = 2.0 * static_cast<float>(height / 2.0);
  // The two diagonals of the turned rectangle give its extents and the longer one counts: 100 by
  // 50 at a = 180 becomes 50 by 100.
  const double w1 = std::fabs(w * c - h * s);
  const double w2 = std::fabs(w * c + h * s);
  const double h1 = std::fabs(w * s + h * c);
  const double h2 = std::fabs(w * s - h * c);
  *outWidth = static_cast<i32>((w1 > w2 ? w1 : w2) + 0.5);
  *outHeight = static_cast<i32>((h1 > h2 ? h1 : h2) + 0.5);
  return 1;
}

i32 RotateImage(const u8* src, i32 width, i32 height, i32 a, u8* dst, i32 w, i32 h) {
  RotateBytes(src, width, height, a, dst, w, h, 1);
  return 1;
}

i32 RotateColorImage(const u8* src, i32 width, i32 height, i32 a, u8* dst, i32 w, i32 h) {
  RotateBytes(src, width, height, a, dst, w, h, 3);
  return 1;
}

// Each packed word holds two signed 16-bit sides, left or top in the low half. The corners go out
// as left-top, right-top, right-bottom, left-bottom, and all four are written even when the result
// is 0 because one fell outside.
i32 getPointInSrcImg(u32 leftRight, u32 topBottom, i32 width, i32 height, i32 a, i32 w, i32 h, i32* xs, i32* ys) {
  const i32 left = static_cast<i16>(leftRight & 0xFFFF);
  const i32 right = static_cast<i16>(leftRight >> 16);
  const i32 top = static_cast<i16>(topBottom & 0xFFFF);
  const i32 bottom = static_cast<i16>(topBottom >> 16);
  const double c = std::cos(Radians(a));
  const double s = std::sin(Radians(a));
  const double ox = static_cast<float>(width / 2) - static_cast<double>(w / 2) * c - static_cast<double>(h / 2) * s;
  const double oy = static_cast<float>(height / 2) + static_cast<double>(w / 2) * s - static_cast<double>(h / 2) * c;
  const i32 px[4] = {left, right, right, left};
  const i32 py[4] = {top, top, bottom, bottom};
  i32 inside = 1;
  for (i32 i = 0; i < 4; ++i) {
    xs[i] = static_cast<i32>(px[i] * c + py[i] * s + ox);
    ys[i] = static_cast<i32>(-px[i] * s + py[i] * c + oy);
    if (xs[i] < 0 || xs[i] >= width || ys[i] < 0 || ys[i] >= height) inside = 0;
  }
  return inside;
}

i32 ScaleImageTo320x240(const u8* src, i32 w, i32 h, u8* dst) {
  const double sx = w / 320.0;
  const double sy = h / 240.0;
  double fy = 0.0;
  for (i32 r = 0; r < 240; ++r) {
    const u8* row = src + static_cast<i64>(static_cast<i32>(fy)) * w;
    double fx = 0.0;
    for (i32 c = 0; c < 320; ++c) {
      // The cut-off position picks the pixel: at w = 640 the step is 2.0 and columns 0, 2 up to
      // 638 are read; a smaller picture repeats pixels.
      dst[r * 320 + c] = row[static_cast<i32>(fx)];
      fx += sx;
    }
    fy += sy;
  }
  return 1;
}

void ColorToGreen(const u8* color, u8* gray, i32 width, i32 height) {
  for (i64 i = 0; i < static_cast<i64>(width) * height; ++i) {
    const u8* p = color + i * 3;
    // The bytes run blue, green, red, so the red weight belongs to p[2]. The fraction is cut, not
    // rounded.
    gray[i] = static_cast<u8>(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]);
  }
}

namespace {

// A quarter turn through a temporary copy; clockwise takes each new row from
// a source column read bottom up, else top down from the right.
i32 TurnQuarter(u8* image, i32* w, i32* h, bool clockwise) {
  const i32 width = *w;
  const i32 height = *h;
  u8* copy = static_cast<u8*>(std::malloc(static_cast<size_t>(width) * height));
  // Nothing has been changed yet, so after -1 the picture and its sizes still match.
  if (copy == nullptr) return -1;
  std::memcpy(copy, image, static_cast<size_t>(width) * height);
  // Rows abc and def become da, eb, fc clockwise, and cf, be, ad the other way.
  for (i32 i = 0; i < width; ++i)
    for (i32 j = 0; j < height; ++j)
      image[static_cast<i64>(i) * height + j] = clockwise ? copy[static_cast<i64>(height - 1 - j) * width + i]
                                                          : copy[static_cast<i64>(j) * width + width - 1 - i];
  std::free(copy);
  *w = height;
  *h = width;
  return 0;
}

}  // namespace

i32 rotateImg90(u8* image, i32* w, i32* h) { return TurnQuarter(image, w, h, true); }

i32 rotateImg270(u8* image, i32* w, i32* h) { return TurnQuarter(image, w, h, false); }

i32 rotateImg180(u8* image, i32 w, i32 h) {
  for (i64 i = 0, j = static_cast<i64>(w) * h - 1; i < j; ++i, --j) {
    const u8 t = image[i];
    image[i] = image[j];
    image[j] = t;
  }
  return 0;
}
