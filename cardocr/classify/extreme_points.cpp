// Contour profiles of a character and their notches: where the outline
// recedes into an opening (the bowl of "u", the gap of "n", the arms of "E").
#include <algorithm>

#include "classify/char_preprocess.h"

namespace {

constexpr i32 kMaxNotches = 8;

struct NotchList {
  i16* pos;
  u8* count;
  bool Full() const { return *count >= kMaxNotches; }
  void Append(i32 i) { pos[(*count)++] = static_cast<i16>(i); }
};

// Valleys (sign +1) or peaks (sign -1) of profile P over n entries. A peak
// scan is the valley scan on -P, reading the entries from n on as 0.
void ScanNotches(const i16* profile, i32 n, i32 sign, bool zeroBeyond, NotchList list) {
  auto P = [&](i32 i) -> i32 { return i >= n ? 0 : sign * profile[i]; };
  const i32 walkEnd = zeroBeyond ? n : n - 1;
  bool armed = false, falling = false;
  i32 lastLow = P(2);
  i32 i = 1;
  while (i < n - 2) {
    if (P(i) < P(i - 1)) {
      if ((falling && P(i) < lastLow) || P(i) < P(i - 1) - 2) armed = true;
      falling = true;
      lastLow = P(i);
    }
    if (P(i) > lastLow + 1) armed = false, falling = false;
    if (i == 1) {
      i++;
      continue;
    }
    const bool steep =
        P(i) < P(i - 1) && (P(i) < P(i - 2) - 2 || (i != 2 && P(i - 2) >= P(i - 1) && P(i) < P(i - 3) - 2));
    if (!steep) {
      if (armed && P(i + 1) > P(i) &&
          (P(i) < P(i + 2) - 2 || (i < n - 3 && P(i + 1) <= P(i + 2) && P(i) < P(i + 3) - 2))) {
        if (*list.count == 0 || i > list.pos[*list.count - 1] + 4) {
          list.Append(i);
          if (list.Full()) return;
        }
      }
      i++;
      continue;
    }
    i32 k = i, j = i + 1;
    bool rise = false;
    for (; j < walkEnd; j++) {
      if (P(j) < P(k)) {
        k = j;
      } else if (P(j) > P(k) + 2 || (P(j) > P(k) && P(j + 1) > P(k) + 2) ||
                 (j < n - 2 && P(j) > P(k) && P(j) <= P(j + 1) && P(j + 2) > P(k) + 2)) {
        rise = true;
        break;
      }
    }
    if (P(j - 1) <= P(k)) k = j - 1;
    if (rise) {
      list.Append(k);
      if (list.Full()) return;
      armed = false, falling = false;
    }
    i = k + 1;
  }
}

// The entries of list that pass keep, in order.
template <typename Keep>
void Filter(i16* pos, u8* count, Keep keep) {
  u8 kept = 0;
  for (u8 i = 0; i < *count; i++) {
    if (keep(pos[i])) pos[kept++] = pos[i];
  }
  *count = kept;
}

}  // namespace

void GetExtremePoints(CharRecogRecord* record, NotchDirection direction, i32 n) {
  const bool vertical = direction == NotchDirection::kVertical;
  const i16* valleys = vertical ? record->lastInkRow : record->lastInkCol;
  const i16* peaks = vertical ? record->firstInkRow : record->firstInkCol;
  NotchList valleyList{vertical ? record->upPos : record->rightPos, vertical ? &record->upCount : &record->rightCount};
  NotchList peakList{vertical ? record->downPos : record->leftPos, vertical ? &record->downCount : &record->leftCount};
  *valleyList.count = 0;
  *peakList.count = 0;
  if (n < 4) return;
  ScanNotches(valleys, n, 1, false, valleyList);
  ScanNotches(peaks, n, -1, true, peakList);
  if (n <= 8) return;
  const i32 mid = n / 2;
  if (*peakList.count == 0 && peaks[mid] > peaks[2] + 1 && peaks[mid] > peaks[n - 3] + 1) peakList.Append(mid);
  if (*valleyList.count == 0 && valleys[mid] < valleys[2] - 1 && valleys[mid] < valleys[n - 3] - 1)
    valleyList.Append(mid);
}

namespace {

// First and last ink position along every column (byColumn) or row; the
// line's length when it holds no ink, and -1.
void FillProfiles(const CharRecogContext* context, bool byColumn, i16* first, i16* last) {
  const i32 w = context->width, h = context->height;
  const i32 lines = byColumn ? w : h, length = byColumn ? h : w;
  std::fill(first, first + 256, static_cast<i16>(0));
  std::fill(last, last + 256, static_cast<i16>(0));
  for (i32 a = 0; a < lines; a++) {
    i32 f = length, l = -1;
    for (i32 b = 0; b < length; b++) {
      const i32 x = byColumn ? a : b, r = byColumn ? b : a;
      if (context->image[r * w + x] != 0) continue;
      if (f == length) f = b;
      l = b;
    }
    first[a] = static_cast<i16>(f);
    last[a] = static_cast<i16>(l);
  }
}

}  // namespace

void GetVertExPoint(CharRecogContext* context, CharRecogRecord* record) {
  const i32 h = context->height;
  FillProfiles(context, true, record->firstInkRow, record->lastInkRow);
  GetExtremePoints(record, NotchDirection::kVertical, context->width);
  if (h > 48) {
    // Shallow notches of a tall character are serif and stroke noise.
    Filter(record->downPos, &record->downCount, [&](i16 p) { return record->firstInkRow[p] > h / 8; });
    Filter(record->upPos, &record->upCount, [&](i16 p) { return h - record->lastInkRow[p] > h / 8; });
  }
}

void GetHoriExPoint(CharRecogContext* context, CharRecogRecord* record) {
  FillProfiles(context, false, record->firstInkCol, record->lastInkCol);
  GetExtremePoints(record, NotchDirection::kHorizontal, context->height);
}

void FindExtremePoint(CharRecogContext* context, CharRecogRecord* record) {
  if (context->image == nullptr || context->width < 1 || context->height < 1 || context->width > 255 ||
      context->height > 255)
    return;
  GetVertExPoint(context, record);
  GetHoriExPoint(context, record);
}
