// The Chinese character classifier over the context's image: a 440-value
// direction feature projected to 64, a two-level pre-classifier picking the
// first-stage prototypes to compare, and a second stage ordering the best
// ten.
#pragma once
#include "records/char_recog_records.h"
#include "records/template_card.h"

inline constexpr i32 kChsDirFea = 440;
inline constexpr i32 kChsProjected = 64;
inline constexpr i32 kChsFirstDims = 32;
inline constexpr i32 kChsProtos = 4;             // per class, in both stages
inline constexpr i32 kChsFirstProtoBytes = 8;    // codebook4 indices
inline constexpr i32 kChsSecondProtoBytes = 32;  // codebook2 indices
inline constexpr i32 kChsCoarseCentres = 32;
inline constexpr i32 kChsFineCentres = 1024;
inline constexpr i32 kChsCentreBytes = 36;  // i8 centre[32], u32 end or count
// Classes below this hold GB2312's first level, its 3,755 common characters
// (one of them too rare to be kept); the others are rarer.
inline constexpr i32 kChsCommonClasses = 3754;
// A rare class's second-stage distance is stretched by this many 128ths, so
// that a common character about as near wins over a rare look-alike.
inline constexpr u32 kChsRarePenalty = 24;

// Four candidate codes and the confidence of the first.
void RecogChs(CharRecogContext* context, CharRecogRecord* record);
// The best code among the given class numbers (0 when nothing was read);
// leaves its confidence in the record.
u16 RecogChsList(CharRecogContext* context, CharRecogRecord* record, const u16* classes, i32 count);

// 1 when the 440-value feature was computed.
i32 GetChsFea(CharRecogContext* context, u8* feature440);
// The pre-classifier record, named apart from the function that reads it.
using ChsPreRecord = ChsPreClassifier;

// The smallest fine-centre distance computed (65,535 when none); the others
// stay 65,535 in fineDist.
u16 ChsPreClassifier(const ChsPreRecord* pre, const i8* feature32, u16* fineDist1024, i32 dims);
u16 ChsPreDisChar(const i8* a, const i8* b, i32 n);
u16 ChsFstDis(const i8* feature32, const u8* proto8, const i8* codebook4, i32 dims);
u16 ChsSndDis(const i8* feature64, const u8* proto32, const i8* codebook2, i32 dims);

struct ChsBest {
  u16 dist;
  u16 cls;
};
ChsBest GetChsFstDis(TemplateCard* card, const u16* fineDist, u16 nearest);
void ChsFstClassifier(TemplateCard* card);
void ChsSndClassifier(TemplateCard* card);
void CalcChsSndDis(TemplateCard* card, i32 n);
i32 ChsSndSort(TemplateCard* card, i32 n);
