// The end of a recognition, once the lines are sorted into fields: the crop
// box, the card's corners in the picture, the cropped colour card, the line
// positions in it, the block images, and the last repairs.
#pragma once
#include "records/card_records.h"

inline constexpr size_t kCardBufferSize = 20000000;

// card: the 20,000,000-byte card buffer holding the w x h gray card and the
// thumbnail; sides, border and sideBox: what the border locator found.
// 1, or -1 when there is no room, nothing to crop, or only names.
i32 ReportCard(EnginePara* pPara, CardInfo* in, ResultText* result, ResultImage* image, u8* card, i32 w, i32 h,
               const u8* sides, i16 border, BoundBox sideBox);
