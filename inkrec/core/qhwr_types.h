// The recognition request records that the QHWR interface takes and the
// engine keeps.
#pragma once
#include "core/types.h"
#include "inkrec/qhwr_api.h"

static_assert(sizeof(QHWRMode) == 8, "a mode entry is two ints");

struct QHWRAttribute {
  i32* ptype;
  QHWRMode* pMode;
  i32 nMode;
  i32* pCands;
};
