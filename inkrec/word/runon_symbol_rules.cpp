/*
 * Corrects a segment whose best candidate is a symbol, using its size, its place, its stroke count
 * and the gaps between strokes. RUNON_SymbolDistRegulation picks a test by code and stroke count;
 * look-alike marks go on to RUNON_Confirm_SymbolSizePos, which may put another code on top. A test
 * can confirm the top candidate, change its distance or leave it alone. Features, boxes and
 * candidates come from globals, so this has to run after the segment is read and before its
 * distances are smoothed.
 */
#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/features.h"
#include "core/top20.h"
#include "disambig/dispatch_tables.h"
#include "word/runon_lattice.h"
#include "word/runon_link_tests.h"
#include "word/runon_position.h"
#include "word/runon_rules.h"

namespace {

constexpr u16 kGrave = 0x60;
constexpr u16 kMiddleDot = 0xB7;
constexpr u16 kIdeographicStop = 0x3002;

struct FetXRange {
  i32 lo;
  i32 hi;
};

FetXRange XRangeOf(const FetStroke& f) {
  FetXRange r{255, 0};
  for (i32 i = 0; i < kFetPoints; ++i) {
    r.lo = f.xy[i].x < r.lo ? f.xy[i].x : r.lo;
    r.hi = f.xy[i].x > r.hi ? f.xy[i].x : r.hi;
  }
  return r;
}

i32 TopDist() { return _udSegCand[0].distance; }
void AddTop(i32 d) { _udSegCand[0].distance += d; }

// The last codes of the current row's best path, 0 where it has none.
u16 BestTail(i32 row, i32 back) {
  if (_pppRes == nullptr) return 0;
  const RUNONPATH& best = *_pppRes[row][0];
  if (best.distance >= kRunonEmptyPath) return 0;
  const i32 len = RUNON_PathLength(&best);
  // back counts from the end: with two codes in the path, 0 gives the second, 1 the first and 2
  // gives 0.
  return len > back ? best.codes[len - 1 - back] : 0;
}

// Shorter segments ending at the same stroke are merged before longer ones, so the two quotes can
// be the very strokes now read as one double quote.
bool EndsWithTwoQuotes(i32 row) { return BestTail(row, 0) == '\'' && BestTail(row, 1) == '\''; }

// Drops the look-alike marks from the top-20 arrays and lets the symbol
// discriminator decide again.
void RedecidePunctuation(const RCCONTEXT* rc, const InkC* inkc) {
  for (u16 code : {u16{','}, kGrave, u16{'\''}}) {
    // i stays put after a removal because the next entry has moved into its place; otherwise two
    // equal codes in a row would leave one behind.
    for (i32 i = 0; i < 20;) {
      if (_ucMinModels[i] != code) {
        ++i;
        continue;
      }
      for (i32 j = i; j + 1 < 20; ++j) {
        _ucMinModels[j] = _ucMinModels[j + 1];
        _cModelInfo[j] = _cModelInfo[j + 1];
      }
      _ucMinModels[19] = 5;
      _cModelInfo[19] = 0;
    }
  }
  PairRec4GeneralSpec(rc, inkc, _pFet, inkc->nStrokes, _cModelInfo[0]);
  const u16 c = _ucMinModels[0];
  if (c != 0 && c != 5) RUNON_Recode(c);
}

i32 SegHeight(i32 e, i32 n, const ZelInk* ink) {
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  return r.segBottom - r.segTop;
}

void Quote(i32 e, i32 n, i32 row, i32 size, const ZelInk* ink) {
  if (n == ink->nStrokes && TopDist() < 700) {
    const InkRect& a = _rtWritingArea;
    const RUNONRECTINFO r = GetRectInfo(e, n, ink);
    // The quote must start in the upper half of the writing area and be under a quarter of its
    // height. In an area from 0 to 100, one from 10 to 30 passes with 100 < 180 and 80 < 100.
    if (a.bottom - a.top < 2 * (a.bottom - r.segTop) && 4 * SegHeight(e, n, ink) < a.bottom - a.top) {
      RUNON_Confirm();
    } else {
      AddTop(256);
    }
  } else if (IsHighPos(e, n, ink) && size == 0) {
    if (EndsWithTwoQuotes(row)) {
      RUNON_Confirm();
    } else {
      _udSegCand[0].distance /= 2;
    }
  } else if (size == 2) {
    AddTop(200);
  } else if (IsLowPos(e, n, ink)) {
    AddTop(100);
  }
}

// A colon after a smiley's eyes keeps its place; after an l it is an i.
void Colon(i32 e, i32 row, const ZelInk* ink) {
  const u16 last = BestTail(row, 0);
  const u16 before = BestTail(row, 1);
  if (OneOf(last, {'>', ',', '/', ')', '.', '}'}) && OneOf(before, {kGrave, '\'', '~', '-'})) {
    const FetXRange a = XRangeOf(_pFet[0]);
    const FetXRange b = XRangeOf(_pFet[1]);
    // Positive when the x ranges are apart, negative when they overlap: 100..110 and 120..130 give
    // 10.
    const i32 gap = (a.lo > b.lo ? a.lo : b.lo) - (a.hi < b.hi ? a.hi : b.hi);
    if (gap - 1 < 20 && TopDist() < 800 && _pFet[1].xy[0].y > _pFet[0].xy[0].y + 30) RUNON_Confirm();
  } else if (last == 'l' && GetSizeType(e, 1, ink, _udSegCand[0].code) != 0) {
    RUNON_Recode('i');
  }
}

}  // namespace

void RUNON_Confirm_SymbolSizePos(i32 e, i32 n, RCCONTEXT* rc, i32 row, const InkC* inkc, const ZelInk* ink) {
  const u16 c = _udSegCand[0].code;
  const i32 size = GetSizeType(e, n, ink, c);
  const bool symbols = (rc->nRecMode & RM_SYMBOL) != 0;
  const bool high = IsHighPos(e, n, ink) != 0;
  const bool low = IsLowPos(e, n, ink) != 0;
  // 0 means no change. Cases that adjust the distance or recode by themselves leave it at 0, and a
  // recoded mark keeps the top distance.
  u16 to = 0;
  switch (c) {
    case '"': Quote(e, n, row, size, ink); break;
    case '\'':
      if (size == 0 && low) to = ',';
      if (size == 1 || size == 2) RedecidePunctuation(rc, inkc);
      break;
    case '-':
      if (symbols && IsUnderBarPos(e, n, ink)) {
        to = '_';
      } else if (IsExtremeHighPos(e, n, ink)) {
        AddTop(200);
      }
      break;
    case '.':
      if (IsSameMode(rc, kMiddleDot) && IsMidPos(e, n, ink)) {
        to = kMiddleDot;
      } else if (high && size == 0) {
        to = '\'';
      }
      break;
    case ':':
    case ';': Colon(e, row, ink); break;
    case '\\':
      if (symbols && high && size == 0) to = kGrave;
      break;
    case kGrave:
      if (size == 2) to = '\\';
      if (size == 0 && low) to = ',';
      break;
    case 0xB0:
      if (IsSameMode(rc, kIdeographicStop) && low) {
        to = kIdeographicStop;
      } else if (ink->nStrokes > 1 && !high) {
        AddTop(768);
      }
      break;
    default:
      if (!OneOf(c, {'(', ')', ',', '/', '<', '>', 'I', '[', ']', 'l', '{', '|', '}'})) break;
      if (size == 0) {
        if (symbols && high) {
          to = '\'';
        } else if (low) {
          to = ',';
        }
      } else if ((size == 1 || size == 2) && c == ',' && symbols) {
        RedecidePunctuation(rc, inkc);
      }
      break;
  }
  if (to != 0 && to != c) RUNON_Recode(to);
}

i32 RUNON_SymbolDistRegulation(i32 e, i32 k, RCCONTEXT* rc, i32 row, const InkC* inkc, const ZelInk* ink,
                               u16* lastCode) {
  const i32 n = k + 1;
  const u16 c = _udSegCand[0].code;
  if (OneOf(c, {'"', '\'', '(', ')',  ',',    '-', '.', '/', ':', ';',
                '<', '>',  'I', '\\', kGrave, 'l', '{', '|', '}', 0xB0})) {
    RUNON_Confirm_SymbolSizePos(e, n, rc, row, inkc, ink);
  } else if (c == '[' || c == ']') {
    if (n == 1) RUNON_Confirm_SymbolSizePos(e, n, rc, row, inkc, ink);
    if (n == 2) RUNON_OverlapedCharRegulation(n);
  } else if (OneOf(c, {'+', '$', 0xA2, 0xA3, 0xA7, 0xAB, 0xBB})) {
    if (n == 2) RUNON_OverlapedCharRegulation(n);
  } else if (c == 0x20A9) {
    if (n == 2 || n == 3) RUNON_OverlapedCharRegulation(n);
  } else if (c == '#' || c == 0xA5) {
    if (n == 4) RUNON_OverlapedCharRegulation(n);
  } else if (OneOf(c, {'%', '*', 0xAE})) {
    if (n == 3) RUNON_OverlapedCharRegulation(n);
  } else if (c == 0xA4) {
    if (n == 3) RUNON_OverlapedCharRegulation(n);
    if (n == 5) {
      const i32 h = SegHeight(e, n, ink) + 1;
      // Strokes e - 4 to e are the five of this sign. Either gap from the first stroke is enough
      // when it is below a fifth of the height: h = 100 needs a gap under 20.
      if (5 * RUNON_GetStrokeGap(ink, e - 4, e - 1) < h || h > 5 * RUNON_GetStrokeGap(ink, e - 4, e - 2)) {
        RUNON_Confirm();
      }
    }
  } else if (c == '=') {
    if (n == 2 && !(rc->nRecMode & RM_SYMBOL)) {
      if (rc->nRecMode & 0x2004000) RUNON_OverlapedCharRegulation(n);
    } else if (n == 2) {
      const FetXRange a = XRangeOf(_pFet[0]);
      const FetXRange b = XRangeOf(_pFet[1]);
      const i32 overlap = (a.hi < b.hi ? a.hi : b.hi) - (a.lo > b.lo ? a.lo : b.lo);
      // The bars of an equals sign lie one above the other.
      if (a.hi - a.lo + 1 > 2 * (overlap + 1)) {
        AddTop(300);
      } else if (TopDist() < 880) {
        RUNON_Confirm();
      }
    }
  } else if (c == 0x20AC) {
    // An '=' as the last code points to the segment one stroke shorter, so strokes 1 and 2 are
    // taken as the bars, and stroke 0 must share more than half of the shorter width with them.
    if (n == 3 && *lastCode == '=' && _pcvtData != nullptr && _pcvtData->nStrokes >= 3) {
      const CvtBox& a = _pcvtData->strokes[0].box;
      const CvtBox& b = _pcvtData->strokes[1].box;
      const CvtBox& d = _pcvtData->strokes[2].box;
      const i32 lo = b.minX < d.minX ? b.minX : d.minX;
      const i32 hi = b.maxX > d.maxX ? b.maxX : d.maxX;
      if (RUNON_GetOverlapRate(a.minX, a.maxX, lo, hi) > 50) RUNON_Confirm();
    }
  } else if (c == 0x2026) {
    if (IsSameMode(rc, kMiddleDot) && (IsMidPos(e, n, ink) || IsHighPos(e, n, ink))) AddTop(200);
  } else if (OneOf(c, {'!', '?', 0xA1, 0xA6, 0xBF})) {
    // The gap is horizontal, so two strokes lying one above the other give a negative value and
    // pass.
    if (n == 2 && TopDist() < 500 && 5 * RUNON_GetStrokeGap(ink, e, e - 1) < SegHeight(e, n, ink) + 1) {
      RUNON_Confirm();
    }
  }
  // Comes last so that it overrides an added penalty: 300 raised by 200 is still under 700 and is
  // confirmed.
  if (EndsWithTwoQuotes(row) && _udSegCand[0].code == '"' && TopDist() < 700) RUNON_Confirm();
  return 1;
}
