#include "hmm_frames.h"

#include <memory>

#include "template/hw_hmm.h"
#include "template/hw_post.h"

namespace hwhmm {

namespace {

constexpr i32 kFrameSide = 255;
constexpr i32 kMaxInk = 2048;

// Label of a polyline point: its stroke (2k) or the gap after stroke k (2k + 1).
u32 PointLabel(const HWFineFeatures& r, u32 point) {
  for (u32 s = 0; s < r.strokeCount; ++s) {
    if (point < r.ranges[s].start) return 2 * s - 1;
    if (point <= r.ranges[s].end) return 2 * s;
  }
  return 2 * r.strokeCount - 1;
}

}  // namespace

bool EngineFrames(const std::vector<u16>& ink, const std::vector<u8>& model, LabelledFrames* out) {
  std::vector<u16> framed(2 * kMaxInk + 4, 0);
  if (HWX_CopyInkToFrame(framed.data(), ink.data(), -1, kMaxInk, kFrameSide) == 0) return false;
  auto scratch = std::make_unique<HWHmmScratch>();
  if (HWX_LoadHmmModel(model.data(), &scratch->tables) != 0) return false;
  HWX_HmmSetInput(&scratch->context, framed.data(), &scratch->tables, 1);
  const i32 frames = Apl_ExtractFineFeaturesPlus(&scratch->context, &scratch->record);
  if (frames <= 0) return false;
  const HWHmmFeatureContext& c = scratch->context;
  const HWFineFeatures& r = scratch->record;
  out->strokes = r.strokeCount;
  out->symbols.assign(c.frames, c.frames + frames);
  out->steps.clear();
  out->labels.clear();
  for (i32 i = 0; i < frames; ++i) {
    const HWPoint16 a = c.points[i + 1];
    const HWPoint16 b = c.points[i + 2];
    out->steps.push_back({b.x - a.x, b.y - a.y});
    // The frame belongs where the middle of its step lies on the polyline.
    const u32 mid = (static_cast<u32>(r.spans[i + 1][0]) + r.spans[i + 2][1] + 1) / 2;
    out->labels.push_back(PointLabel(r, mid));
  }
  return true;
}

}  // namespace hwhmm
