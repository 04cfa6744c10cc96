// Re-check of the cutting of mostly Chinese lines.
#pragma once
#include "records/card_records.h"

// Average size and position of a group of characters.
struct CharGeometry {
  i32 width;
  i32 height;
  i32 top;
  i32 bottom;
};

// Cells of a range by class.
struct CharDistribution {
  i32 chinese;
  i32 letters;
  i32 digits;
  i32 others;
};

void GetCharDistribution(const CharCell* cells, i32 from, i32 to, CharDistribution* out);
// 1 with out set to the largest group of sure Chinese characters of the
// range (kind 1), when one dominates.
i32 GetSureCharInfobyClustering(const CharCell* cells, i32 from, i32 to, CharGeometry* out, u8 kind);
// 1 with out the average of the cells of at least minConf.
i32 GetHighConfCharInfo(const CharCell* cells, i32 from, i32 to, CharGeometry* out, u8 kind, i32 minConf);
i32 SimiliarCharInGeometry(CharCell cell, CharGeometry sure);
// Re-reads as Chinese the non-Chinese cells of [from, to) with the size
// and place of the sure characters.
void TurnNonChnChar2ChnChar(EnginePara* para, i32 from, i32 to, CharGeometry sure, CharDistribution dist);
// 1 when the lines [firstLineA, firstLineB) and [firstLineB, endLineB)
// were joined into B as whole Chinese characters.
i32 Combine2ChnLines(EnginePara* para, i32 firstLineA, i32 firstLineB, i32 endLineB);
