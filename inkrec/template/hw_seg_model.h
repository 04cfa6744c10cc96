// The segment-sequence recogniser: ink turned into a short string of
// segment symbols (direction class and length level between feature
// points) and matched by dynamic time warping against the symbol strings
// of a separate segment model. The model is checked whole at load.
#pragma once
#include "core/types.h"

// Exported with C names, as the library's interface gives them.
extern "C" {

namespace hwseg {
constexpr u32 kSize = 0;
constexpr u32 kMagic = 4;
constexpr u32 kTemplateCount = 36;
constexpr u32 kHeaderBytes = 44;
constexpr u32 kArctangent = 44;          // u8[132], entry k = atan(k / 128) in degrees
constexpr u32 kAngleThresholds = 176;    // u16[16]
constexpr u32 kLengthThresholds = 208;   // u16[16]
constexpr u32 kDirectionDistance = 240;  // u8[16][16]
constexpr u32 kLengthDistance = 496;     // u8[16][16]
constexpr u32 kTemplateOffsets = 880;    // u32[count], then u16 codes[count]
constexpr u32 kLevels = 16;
constexpr u32 kMaxPoints = 507;
constexpr u32 kMaxStrokes = 64;
constexpr u32 kMaxFeaturePoints = 64;
constexpr u32 kMaxSymbols = kMaxFeaturePoints;
constexpr u32 kMaxTemplateSymbols = 255;
constexpr i32 kExtent = 16383;
constexpr u32 kMaxCands = 30;
constexpr u32 kNoScore = 65535;
}  // namespace hwseg

// The loaded model's view.
struct HWSegModel {
  const u8* model;
  u32 size;
  u32 count;
  const u8* offsets;  // u32[count]
  const u8* codes;    // u16[count], ascending
  // What the segment features read: u8[129] arctangent, u16[16] angle and
  // u16[16] length thresholds.
  const u8* arctangent;
  const u8* angleThresholds;
  const u8* lengthThresholds;
};

struct HWSegPoint {
  i16 x;
  i16 y;
};

// Work of one recognition, all in the caller's memory.
struct HWSegContext {
  HWSegModel model;
  HWSegPoint points[hwseg::kMaxPoints];
  HWSegPoint smoothed[hwseg::kMaxPoints];
  u16 strokeEnd[hwseg::kMaxStrokes];  // one past each stroke's last point
  i16 angle[hwseg::kMaxPoints];       // direction to the next point, -180..180
  u8 turning[hwseg::kMaxPoints];      // change of direction at the point, 0..180
  u8 keep[hwseg::kMaxPoints];
  u16 featurePoint[hwseg::kMaxFeaturePoints];
  u8 direction[hwseg::kMaxSymbols];
  u8 lengthLevel[hwseg::kMaxSymbols];
  u8 symbols[hwseg::kMaxSymbols];
  u32 pointCount;
  u32 strokeCount;
  u32 featureCount;
  u32 symbolCount;
  u32 levels16;  // 1: 16 direction levels by the model's thresholds
  u32 dtw[2][hwseg::kMaxTemplateSymbols + 1];
  u32 best[hwseg::kMaxCands];  // {u16 template, u16 score}
  u32 bestCount;
};

// 0 and the view filled, or 13 for a null pointer, a missing magic, a size
// below the tables, or an offset, code order or template record that does
// not fit the declared size.
i32 HWX_LoadSegModel(const u8* model, HWSegModel* out);
u32 HWX_SegHeaderSize();
// Template index of code, or -1.
i32 HWX_FindSegTemplate(const HWSegModel* model, u16 code);

// Ink (template-engine pairs, any coordinates below 0xFFFF) to the symbol
// string in the context; 0 when nothing of the ink is left, else 1.
i32 HWX_SegFeatures(const u16* ink, HWSegContext* context);
// Copied, smoothed and freed of short strokes; answers the strokes left.
u32 HWX_SegPrepareInk(const u16* ink, HWSegContext* context);
u32 HWX_SegCopyInk(const u16* ink, HWSegContext* context);
void HWX_SegSmooth(HWSegContext* context);
void HWX_SegDropShort(HWSegContext* context);
void HWX_SegShape(HWSegContext* context);
void HWX_SegPointAngles(HWSegContext* context);
void HWX_SegMarkCandidates(HWSegContext* context);
void HWX_SegPickFeaturePoints(HWSegContext* context);
void HWX_SegSegmentCodes(HWSegContext* context);
void HWX_SegSymbols(HWSegContext* context);
i32 HWX_SignedAngle(i32 dx, i32 dy, const u8* arctangent);
i32 HWX_AngleDiff(i32 a, i32 b);
// Level 0..15 of value among 16 ascending thresholds: the nearer of the two
// that bracket it.
u32 HWX_QuantizeLevel(i32 value, const u8* thresholds);
u32 HWX_QuantizeLevelU(u32 value, const u8* thresholds);

// DTW of two symbol strings (both at least one symbol, at most 255): the
// final cost over (length(a) - 1 + length(b)).
u32 HWX_SegDtw(const u8* a, u32 la, const u8* b, u32 lb, const HWSegModel* model, u32 (*work)[256]);
// The same with symbols skipped at 240 per (length level + 1), and the
// matched pairs written to path (at most la + lb entries {i, j}); answers
// the cost and sets *pathLength.
u32 HWX_SegDtwTrace(const u8* a, u32 la, const u8* b, u32 lb, const HWSegModel* model, u8 (*path)[2], u32* pathLength);
// What skipping symbols [from, to) costs.
u32 HWX_SegDtwTail(const u8* s, u32 from, u32 to);
u32 SegRC_GetTmpltScore(const HWSegModel* model, u32 index, const u8* symbols, u32 symbolCount, u32 (*work)[256],
                        u32* variant);
i32 SegRC_CompareDist(const void* a, const void* b);
// Best templates for the context's symbols (or for the codes of a 0-ended
// list): up to n codes, then their scores.
u32 SegRC_FindNNCand(HWSegContext* context, u16* out, u32 n, const u16* codeList);
// Count of codes written; -1 for a null context, ink or out or n outside
// 1..30, -13 for a model that does not load.
i32 HWZ_RecognizeSeg(HWSegContext* context, const u8* model, const u16* ink, u16* out, u32 n, const u16* codeList);

}  // extern "C"
