// Feature strokes, top-20 lists and language contexts drawn in tests.
#pragma once
#include <array>
#include <initializer_list>

#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"

using FetPoints = std::array<BytePoint, kFetPoints>;

FetStroke MakeFet(const FetPoints& pts);
// The twelve points given in order.
FetPoints Pts(std::initializer_list<BytePoint> p);
// Twelve points evenly spaced from (x0, y0) to (x1, y1).
FetPoints FetLine(int x0, int y0, int x1, int y1);
// Fills the top-20 codes in order, the rest empty (code 5, distance 5000);
// distances rise by 10 from 100, flags are 0.
void SetTop20(std::initializer_list<u16> codes);
// Both letter cases asked, with the given European language masks.
RCCONTEXT LangContext(u32 lang1, u32 lang2 = 0);
