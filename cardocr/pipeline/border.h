// Finds the card's four edges on the 320 x 240 thumbnail of the deskewed,
// upright card.
#pragma once

#include "pipeline/frontend_records.h"

// Side order of the flags: left, top, right, bottom (1 = found). Found sides
// overwrite their field of `sides` in thumbnail pixels. 0 when a side was
// found, -1 when none, 260 when the scratch heap refused.
i16 BorderLocationImg(const u8* thumb, i32 width, i32 height, u8* flags, BoundBox* sides);
