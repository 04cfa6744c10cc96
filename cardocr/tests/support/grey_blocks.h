// Hand-drawn grey blocks placed in a work buffer the way the stage driver
// lays them out, for the binarization tests.
#pragma once
#include <memory>
#include <vector>

#include "layout/binarize.h"

inline constexpr u8 kTestPaper = 200;
inline constexpr u8 kTestInk = 40;

struct GreyBlocks {
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  std::vector<u8> work;

  // A work buffer with `room` bytes before the block records at its end.
  explicit GreyBlocks(size_t room = 1 << 20);
  // Appends a W x H block of paper (block i lies after block i + 1, as the
  // driver carves them) and returns it.
  BlockRect* Add(i32 W, i32 H, u8 ground = kTestPaper);
  // The block's grey image and its result once binarized.
  u8* Grey(i32 i);
  u8* Result(i32 i) { return ctx->blocks[i]->pixels; }
  // Fills columns x0..x1 and rows y0..y1 (exclusive ends) of block i.
  void Fill(i32 i, i32 x0, i32 x1, i32 y0, i32 y1, u8 v);
  // A row of glyphs like a 'P' standing on its head: a left stroke, three
  // bars and a right stroke over the first half.
  void DrawGlyphs(i32 i, i32 x, i32 y, i32 count, i32 w, i32 h, i32 pitch, u8 v = kTestInk);
  // Makes block i the state's current image, as the driver does.
  BinarizeState* Select(i32 i);
  // Result pixels that differ from ink where the grey was at most
  // inkAtMost, and from paper where it was at least paperFrom.
  i32 Misread(i32 i, const std::vector<u8>& greyBefore, u8 inkAtMost, u8 paperFrom);
  i32 Width(i32 i) const;
  i32 Height(i32 i) const;

 private:
  size_t used_ = 0;
};
