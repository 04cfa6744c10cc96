// The preview edge check: is there a long edge along each side of a 320 x 240
// frame? Works only on the bridge's own scratch heap and the frame.
#include <algorithm>
#include <cstdlib>

#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"
#include "java_arrays.h"
#include "natives.h"

namespace {

constexpr i32 kFrameWidth = 320;
constexpr i32 kFrameHeight = 240;
constexpr i64 kFrameBytes = i64{kFrameWidth} * kFrameHeight;
constexpr i32 kEdgeLow = 45;
constexpr i32 kEdgeHigh = 90;
constexpr i32 kEdgePercent = 90;

// Bits 0 to 3 of the mask: left, top, right and bottom strip.
constexpr StripRect kStrips[4] = {
    {0, 28, 0, 240},
    {0, 320, 23, 46},
    {292, 320, 0, 240},
    {0, 320, 194, 217},
};

enum class Side { Absent, Present, NoRoom };

// An edge counts when one connected piece of it runs along more than a third
// of the strip's long side.
bool HasLongPiece(const ComponentRecord* pieces, i32 count, i32 width, i32 height) {
  for (i32 i = 0; i < count; ++i) {
    const ComponentRecord& piece = pieces[i];
    if (width > height ? 3 * (piece.right - piece.left + 1) > width : 3 * (piece.bottom - piece.top + 1) > height)
      return true;
  }
  return false;
}

Side FindSide(const u8* frame, const StripRect& strip) {
  i32 width = 0;
  i32 height = 0;
  u8* crop = ImgExtFit_Track_ROI(frame, kFrameWidth, kFrameHeight, &width, &height, strip);
  if (crop == nullptr) return Side::NoRoom;
  const i32 area = width * height;
  u8* edges = HeapTake(area);
  if (edges == nullptr) return Side::NoRoom;
  std::fill(edges, edges + area, u8{0});
  CannyEdge(crop, edges, kEdgeLow, kEdgeHigh, width, height, kEdgePercent);

  const i64 edgePixels = std::count(edges, edges + area, u8{255});
  Side side = Side::Absent;
  if (3 * edgePixels >= std::max(width, height)) {
    i32 count = 0;
    const ComponentRecord* pieces = CCAnalysis(edges, width, height, &count, 1, 255);
    if (pieces == nullptr) return Side::NoRoom;
    if (HasLongPiece(pieces, count, width, height)) side = Side::Present;
    HeapGive(count * static_cast<i32>(sizeof(ComponentRecord)));
  }
  HeapGive(2 * area);
  return side;
}

i32 FindSides(const u8* frame) {
  i32 mask = 0;
  i32 sides = 0;
  for (i32 bit = 0; bit < 4; ++bit) {
    switch (FindSide(frame, kStrips[bit])) {
      case Side::NoRoom: return 0;
      case Side::Present:
        mask |= 1 << bit;
        ++sides;
        break;
      case Side::Absent: break;
    }
  }
  return sides >= 3 ? 15 : mask;
}

}  // namespace

jint KRD_DetectEdge(JNIEnv* env, jclass, jbyteArray frame) {
  if (!ArrayHolds(env, frame, kFrameBytes)) return 0;
  gtlpHeapHead = static_cast<u8*>(std::malloc(kScratchHeapSize));
  if (gtlpHeapHead == nullptr) return 0;
  gtlHeapStr = 0;
  jbyte* pixels = env->GetByteArrayElements(frame, nullptr);
  i32 mask = 0;
  if (pixels != nullptr) {
    mask = FindSides(reinterpret_cast<const u8*>(pixels));
    env->ReleaseByteArrayElements(frame, pixels, JNI_ABORT);
  } else {
    env->ExceptionClear();
  }
  std::free(gtlpHeapHead);
  gtlpHeapHead = nullptr;
  gtlHeapStr = 0;
  return mask;
}
