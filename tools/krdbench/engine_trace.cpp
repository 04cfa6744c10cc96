/*
 * Follows each drawn line through the engine's own geometry and compares it with what the engine
 * made of it. KeepLines copies the line boxes while layout runs, so Watch must be called before
 * the recognition, and TraceLines afterwards. TraceLines rebuilds the turned frame and the text
 * area, then maps the corners of the drawn lines into that area with ToArea. From there on, drawn
 * lines, blocks, found lines and recognized lines are compared in one coordinate system, with
 * Holds deciding which lines belong together.
 */
#include "engine_trace.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "frontend/frontend.h"
#include "frontend/image/image_primitives.h"
#include "pipeline/stage_drivers.h"

namespace {

struct Box {
  double left, right, top, bottom;
};

// The frame the blocks were cut from: the picture turned by the skew, of the
// size the engine gave its turned edge map, scaled back up.
struct TurnedFrame {
  int32_t width = KRD_IMAGE_WIDTH;
  int32_t height = KRD_IMAGE_HEIGHT;
};

// Gets the size by running the engine's own RotateEdgeImage on a blank map at a fifth of the
// picture's size and reading what it leaves in info. The turned pixels are thrown away. With a
// skew of 0 the frame is the picture itself.
TurnedFrame FrameOf(int32_t skew) {
  TurnedFrame f;
  if (skew == 0) return f;
  ImageSizeInfo info{};
  info.srcWidth = info.width = KRD_IMAGE_WIDTH;
  info.srcHeight = info.height = KRD_IMAGE_HEIGHT;
  info.factor = 5;
  info.downWidth = KRD_IMAGE_WIDTH / info.factor;
  info.downHeight = KRD_IMAGE_HEIGHT / info.factor;
  std::vector<u8> edge(static_cast<size_t>(info.downWidth) * info.downHeight, 255);
  std::vector<u8> turned(static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT);
  RotateEdgeImage(skew, edge.data(), turned.data(), &info);
  f.width = info.rotWidth;
  f.height = info.rotHeight;
  return f;
}

// The text area as it was before the engine turned it by `direction`.
BoundBox AreaBeforeTurn(BoundBox a, int32_t direction) {
  // These are the sizes of the picture, not of the turned frame. Results are cast to i16, so
  // coordinates must fit that range.
  const i32 W = KRD_IMAGE_WIDTH, H = KRD_IMAGE_HEIGHT;
  auto box = [](i32 l, i32 r, i32 t, i32 b) {
    return BoundBox{static_cast<i16>(l), static_cast<i16>(r), static_cast<i16>(t), static_cast<i16>(b)};
  };
  // Mirroring an axis swaps its two edges, so that left stays below right and top below bottom: at
  // 180, left 100 and right 300 become W - 300 and W - 100.
  if (direction == 90) return box(a.top, a.bottom, H - a.right, H - a.left);
  if (direction == 180) return box(W - a.right, W - a.left, H - a.bottom, H - a.top);
  if (direction == 270) return box(W - a.bottom, W - a.top, a.left, a.right);
  return a;
}

// A picture point (top row first) in the text area's frame, as the layout
// lines are: through the block's turn by `angle`, relative to the area, and
// turned by the text direction.
Point ToArea(Point p, int32_t angle, const TurnedFrame& frame, const BoundBox& area, int32_t direction) {
  const double xs = p.x;
  // Flips the row, because the engine's picture has its bottom row first: row 0 becomes
  // KRD_IMAGE_HEIGHT - 1.
  const double ys = KRD_IMAGE_HEIGHT - 1 - p.y;
  const double c = qCos(angle) / 65536.0;
  const double s = qSin(angle) / 65536.0;
  double X = xs, Y = ys;
  // qCos and qSin are scaled by 65536. When either is within 9 units of zero, the angle is
  // practically a multiple of 90 degrees and the point keeps its picture coordinates.
  if (std::abs(c) * 65536 > 9 && std::abs(s) * 65536 > 9) {
    // Offsets from the picture's centre are doubled, which avoids half pixels; the division by 2
    // comes after the turn. The centre itself lands on (frame.width + 1) / 2, which is 50.5 for a
    // width of 100.
    const double dx = 2 * xs - (KRD_IMAGE_WIDTH - 1);
    const double dy = 2 * ys - (KRD_IMAGE_HEIGHT - 1);
    X = (c * dx + s * dy + frame.width + 1) / 2;
    Y = (-s * dx + c * dy + frame.height + 1) / 2;
  }
  const double x = X - area.left;
  const double y = Y - area.top;
  const double aw = area.right - area.left;
  const double ah = area.bottom - area.top;
  // In an area 400 wide and 200 high, the point (30, 50) becomes (150, 30) at 90, (370, 150) at
  // 180 and (50, 370) at 270.
  if (direction == 90) return Point{ah - y, x};
  if (direction == 180) return Point{aw - x, ah - y};
  if (direction == 270) return Point{y, aw - x};
  return Point{x, y};
}

// Upright box around four corners in any order. For a tilted line it is taller than the line
// itself.
Box Bound(const Point (&p)[4]) {
  Box b{p[0].x, p[0].x, p[0].y, p[0].y};
  for (const Point& q : p) {
    b.left = std::min(b.left, q.x), b.right = std::max(b.right, q.x);
    b.top = std::min(b.top, q.y), b.bottom = std::max(b.bottom, q.y);
  }
  return b;
}

// All four edges count as inside, so a point on a shared edge lies in both blocks; callers stop at
// the first.
bool Inside(double x, double y, const BoundBox& b) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

// Negative when the ranges are apart: 10..20 and 15..40 give 5, 10..20 and 26..30 give -6.
double Overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

// A layout line holds a drawn line when they share at least half the lower
// one's rows and some columns.
bool Holds(const BoundBox& line, const Box& d) {
  // For rows 100..140 against 125..155, the 15 shared rows just reach half of the lower height of
  // 30. Columns that merely touch do not count.
  const double rows = Overlap(line.top, line.bottom, d.top, d.bottom);
  return rows >= 0.5 * std::min<double>(line.bottom - line.top, d.bottom - d.top) &&
         Overlap(line.left, line.right, d.left, d.right) > 0;
}

// Clears first, so the list describes the latest layout only. Boxes are copied by value, which
// keeps them unchanged when recognition later alters the lines.
void KeepLines(const LayoutContext& ctx, void* user) {
  auto& boxes = static_cast<LayoutLines*>(user)->boxes;
  boxes.clear();
  for (int32_t b = 0; b < std::min(ctx.textBlockCount, kMaxBlocks); ++b)
    for (int32_t l = 0; l < std::min(ctx.textBlocks[b]->lineCount, 30); ++l)
      boxes.push_back(ctx.textBlocks[b]->line[l]->box);
}

}  // namespace

// The engine is handed this object's address, so the object must stay alive and in place as long
// as the watcher can be called.
void LayoutLines::Watch() { SetLayoutWatcher(KeepLines, this); }

std::vector<LineTrace> TraceLines(const EnginePara& para, const LayoutLines& found,
                                  const std::vector<LineTruth>& drawn) {
  const LayoutContext& ctx = para.layout;
  const int32_t direction = ctx.textDirection;
  const TurnedFrame frame = FrameOf(ctx.skew);
  const BoundBox area = AreaBeforeTurn(ctx.textArea, direction);
  const int32_t blockCount = std::clamp(ctx.blockCount, 0, kMaxBlocks);

  // Each drawn line through the turn of the block that holds its middle;
  // the largest block's turn when none does.
  int32_t mainAngle = 0;
  // Starting below zero lets even a block of zero area set the angle. Without blocks the angle
  // stays 0.
  double largest = -1;
  for (int32_t b = 0; b < blockCount; ++b) {
    const BoundBox& box = ctx.blocks[b]->box;
    const double size = static_cast<double>(box.right - box.left) * (box.bottom - box.top);
    if (size > largest) largest = size, mainAngle = ctx.blocks[b]->angle;
  }
  std::vector<Box> boxes;
  for (const LineTruth& t : drawn) {
    Box chosen{};
    bool inBlock = false;
    // The pass at b == blockCount is the fallback: it uses mainAngle and accepts without a test,
    // so every drawn line gets a box. With two blocks, passes 0 and 1 test and pass 2 accepts.
    for (int32_t b = 0; b <= blockCount && !inBlock; ++b) {
      const int32_t angle = b < blockCount ? ctx.blocks[b]->angle : mainAngle;
      Point p[4];
      for (int32_t k = 0; k < 4; ++k) p[k] = ToArea(t.corner[k], angle, frame, area, direction);
      chosen = Bound(p);
      inBlock = b == blockCount ||
                Inside((chosen.left + chosen.right) / 2, (chosen.top + chosen.bottom) / 2, ctx.blocks[b]->box);
    }
    boxes.push_back(chosen);
  }

  // The lines recognition ended with, in reading order, with their text.
  std::vector<std::pair<BoundBox, std::u32string>> lines;
  // The index counts lines across all blocks, because lineStart is numbered over the whole card.
  // Keeping index + 1 below kMaxLines makes the next line's start, used as this line's end,
  // readable.
  for (int32_t b = 0, index = 0; b < std::min(ctx.textBlockCount, kMaxBlocks); ++b) {
    const TextBlock* block = ctx.textBlocks[b];
    for (int32_t l = 0; l < std::min(block->lineCount, 30) && index + 1 < kMaxLines; ++l, ++index) {
      std::u32string text;
      // The text ends at the next line's start, the buffer's end or a zero, whichever comes first.
      // Newlines are dropped, so starts 0 and 5 over "Acme\n" give "Acme".
      const int32_t end = std::min(ctx.lineStart[index + 1], kCardTextUnits);
      for (int32_t k = std::max(ctx.lineStart[index], 0); k < end && ctx.cardText[k] != 0; ++k)
        if (ctx.cardText[k] != '\n') text.push_back(ctx.cardText[k]);
      lines.push_back({block->line[l]->box, text});
    }
  }

  std::vector<LineTrace> out(drawn.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& d = boxes[i];
    LineTrace& t = out[i];
    constexpr int32_t kSamples = 20;
    int32_t held = 0;
    // Samples sit in the middle of 20 equal slices: a line from 100 to 300 is probed at 105, 115
    // and so on to 295. If 15 of them lie in blocks, inBlocks is 0.75.
    for (int32_t k = 0; k < kSamples; ++k) {
      const double x = d.left + (d.right - d.left) * (k + 0.5) / kSamples;
      const double y = (d.top + d.bottom) / 2;
      for (int32_t b = 0; b < blockCount; ++b)
        if (Inside(x, y, ctx.blocks[b]->box)) {
          ++held;
          break;
        }
    }
    t.inBlocks = static_cast<double>(held) / kSamples;
    for (const BoundBox& box : found.boxes) {
      if (!Holds(box, d)) continue;
      ++t.lines;
      // Holds requires shared columns, so the drawn width is above zero here. A found line from
      // 300 to 600 covers 0.5 of a drawn line from 100 to 500.
      t.widest = std::max(t.widest, Overlap(box.left, box.right, d.left, d.right) / (d.right - d.left));
      // Keeps the first other drawn line that shares a found line, as an index into `drawn`; later
      // matches do not replace it.
      for (size_t j = 0; j < boxes.size() && t.mergedWith < 0; ++j)
        if (j != i && Holds(box, boxes[j])) t.mergedWith = static_cast<int32_t>(j);
    }
    for (const auto& [box, text] : lines) {
      if (!Holds(box, d)) continue;
      if (!t.read.empty()) t.read += U" | ";
      t.read += text;
    }
  }
  return out;
}
