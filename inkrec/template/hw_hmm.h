// The HMM model behind the template model, its fine features and the
// verifier. The model is checked whole when it is loaded; the scoring code
// then reads it through the tables without further checks.
#pragma once
#include "core/types.h"

// HWHmmModel header: byte positions of the fields the engine reads.
namespace hwhmm {
constexpr u32 kSize = 0;
constexpr u32 kMagic = 4;
constexpr u32 kComponentCount = 36;
constexpr u32 kCharCount = 40;
constexpr u32 kComponentBits = 44;
constexpr u32 kVerifyBits = 48;
constexpr u32 kShapeScales = 52;  // three u32
constexpr u32 kPenaltyWeight = 64;
constexpr u32 kCurvatureWeight = 524;
constexpr u32 kHasConnectors = 528;
constexpr u32 kVariantLayout = 532;
constexpr u32 kDeviationMode = 536;
constexpr u32 kComponentFrameBytes = 540;
constexpr u32 kVerifyFrameBytes = 544;
constexpr u32 kEmissionLength = 548;
constexpr u32 kConnectorEmissionLength = 556;
constexpr u32 kVerifyAnswer = 1040;
constexpr u32 kAngleMap = 1316;      // u8[360]
constexpr u32 kArctangent = 1676;    // u8[129]
constexpr u32 kTableOffsets = 1872;  // u32[15]
constexpr u32 kHasSites = 1932;
constexpr u32 kHasRadicals = 1933;
constexpr u32 kHeaderBytes = 1936;
constexpr u32 kTableCount = 15;
constexpr u32 kCodebookEntries = 64;
constexpr u32 kStepCodewords = 28;
constexpr u32 kConnectorTables = 16;
constexpr u32 kTransitionPairs = 256;
constexpr u32 kComponentHeaderBytes = 44;
constexpr u32 kMaxComponentStates = 39;
constexpr u32 kMaxChainStates = 228;
constexpr u32 kSiteTableBytes = 256 * 256;
constexpr u32 kSymbols = 36;  // 28 step codes, then 8 pen-up directions
constexpr u32 kNoScore = 65535;
constexpr u32 kMaxCost = 65534;
constexpr u32 kRawMode = 0x800;
}  // namespace hwhmm

// The loader's view of the model: table starts, and the header words the
// scoring reads.
struct HWHmmTables {
  const u8* model;
  const u8* components;        // T1
  const u8* componentOffsets;  // T2
  const u8* radicals[4];       // T9..T12 when byte 1933 is 1; read by the radical matcher
  const u8* charOffsets;       // T5
  const u8* charCodes;         // T6
  const u8* charRecords;       // T7
  const u8* codebook;          // T0
  const u8* shapeCodebook;     // T13, only when kind 3 is coded
  const u8* sites;             // T8
  const u8* connectors;        // T3
  const u8* transitions;       // T4
  u32 size;
  u32 componentCount;
  u32 charCount;
  u32 emissionLength;
  u32 connectorEmissionLength;
  u32 variantLayout;
  u32 hasConnectors;
};

constexpr u32 HW_HMM_MAX_STROKES = 64;
constexpr u32 HW_HMM_POINTS = 1024;
constexpr u32 HW_HMM_MAX_COPY = 1020;
constexpr u32 HW_HMM_MAX_POLYLINE = 1022;
constexpr u32 HW_HMM_MAX_RESAMPLED = 400;
constexpr u32 HW_HMM_FRAME_AREA = 2000;

struct HWPoint16 {
  i16 x;
  i16 y;
};

struct HWStrokeRange {
  u32 start;
  u32 end;
};

// Where every stroke and every resampled point came from.
struct HWFineFeatures {
  u32 strokeEnd[HW_HMM_MAX_STROKES];
  HWStrokeRange ranges[HW_HMM_MAX_STROKES];
  u16 spans[HW_HMM_MAX_RESAMPLED][2];
  u32 strokeCount;
  u32 frameCount;
  // Per polyline point: the step's integer length plus 16 (entry 0 is 0).
  u16 stepLengths[HW_HMM_MAX_POLYLINE];
};

struct HWHmmFeatureContext {
  u8 frames[HW_HMM_FRAME_AREA];
  u32 strokePoints[HW_HMM_MAX_STROKES];
  i32 levelThreshold[8];
  i32 box[4];
  HWPoint16 points[HW_HMM_POINTS];  // the polyline, later the resampled points
  union {
    HWPoint16 copy[HW_HMM_POINTS];  // the stroke copy, later the normalised polyline
    u32 columns[HW_HMM_POINTS];     // the Viterbi's two columns
  } buffer;
  const u16* ink;
  const HWHmmTables* tables;
  HWFineFeatures* record;
  u32 featureOn[6];
  u32 strokeCount;
  u32 pointCount;
  u32 frameCount;
  u32 meanStep;
  u32 featureBits;
  u32 frameBytes;
  u32 deviationMode;
};

// The verifier's scratch, carved from the caller's work memory.
struct HWHmmScratch {
  HWHmmFeatureContext context;
  HWHmmTables tables;
  HWFineFeatures record;
};

// 0 and filled tables for a sound model; 6 for a null pointer, a missing
// magic, or any size, offset, count or record that does not fit the model's
// declared size (the model is then refused whole).
i32 HWX_LoadHmmModel(const u8* model, HWHmmTables* tables);
u32 HWX_HmmTableOffset();

// Index of code in the character index and its record, or -1 and null.
i32 HWX_FindHmmChar(const HWHmmTables* tables, u16 code, const u8** record);
const u8* HWX_NextHmmVariant(const u8* variant, const HWHmmTables* tables);
const u8* HWX_HmmConnectors(const u8* variant);
i32 HWX_HmmHasConnectors(const HWHmmTables* tables);
u32 HWX_HmmVariantStates(const u8* variant, const HWHmmTables* tables);
const u8* HWX_HmmComponent(const u8* componentRecords, u32 id, const u8* componentOffsets);
u32 HWX_HmmChainStates(const HWHmmTables* tables, const u8* ids, u32 n);

// Fine features.
void HWX_HmmSetInput(HWHmmFeatureContext* context, const u16* ink, const HWHmmTables* tables, i32 forVerification);
i32 Apl_ExtractFineFeaturesPlus(HWHmmFeatureContext* context, HWFineFeatures* record);
i32 Apl_ConcatenateStrokesPlus(HWHmmFeatureContext* context, HWFineFeatures* record);
i32 HWX_HmmCopyStrokes(HWPoint16* out, const u16* ink, u32* strokePoints, u32* strokeCount,
                       HWHmmFeatureContext* context);
void HWX_CopyPoints(const HWPoint16* from, HWPoint16* to, u32 n);
i32 HWX_HmmComputeFrames(HWHmmFeatureContext* context);
// Recodes the frames of pen-up strokes, or in raw mode drops them; answers
// the frames left.
u32 AplE_CheckVirtualFtr(u8* frames, u32 frameCount, const HWFineFeatures* record, const HWHmmFeatureContext* context);
i32 HWX_IntLength(i32 dx, i32 dy);
// Vertical level bounds from the normalisation unit.
extern "C" void HWX_HmmSetLevelThresholds(HWHmmFeatureContext* context, i32 unit);  // exported
i32 HWX_AngleDegrees(i32 dx, i32 dy, const u8* arctangent);
i32 HWX_VectorQuantize(const i32* vector, u32 dims, const u8* codebook, u32 entries);

// Scoring.
struct HWHmmState {
  const u8* emission;
  u32 stay;
  u32 leave;
};
// The chain's states in order, with a connector state between components
// when the variant (or null) has connectors; above 228 when it is too long.
u32 HWX_HmmChainStateList(const HWHmmTables* t, const u8* ids, u32 n, const u8* variant, HWHmmState* out);
u32 HWX_HmmViterbi(HWHmmFeatureContext* context, const u8* componentIds, u32 n, const u8* variant);
u32 HWX_HmmCandidateCost(const HWHmmTables* tables, u16 code, HWHmmFeatureContext* context, u32 segmentCount);
u32 HWX_HmmCountSegments(const u8* frames, u32 frameCount, u32 frameBytes);
// exchange: i32 code[n] (-1: not scored) then u32 cost[n]; every cost is
// replaced unless nothing could be scored (then 0 is answered).
u32 HWX_HmmVerify(HWHmmScratch* scratch, const u16* ink, u32* exchange, u32 n, const u8* model);
void HWX_HmmFillUnscored(const i32* codes, u32* costs, u32 n, u32 smallest, u32 largest);
