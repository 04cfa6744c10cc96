// The QHWR interface as the engine's own code sees it: the public C
// declarations of inkrec/qhwr_api.h with the engine's type names and the
// constants under the names the modules use.
#pragma once
#include "core/ink.h"
#include "core/qhwr_types.h"
#include "core/qlog.h"
#include "core/types.h"
#include "inkrec/qhwr_api.h"

constexpr u32 ENGINE_TAVIK = QHWR_ENGINE_TAVIK;
constexpr u32 ENGINE_SEVERAL = QHWR_ENGINE_SEVERAL;
constexpr u32 ENGINE_HW = QHWR_ENGINE_HW;

constexpr i32 INK_BUFF_POINTS = QHWR_INK_BUFF_POINTS;
constexpr i16 INK_END_X = QHWR_INK_END_X;
constexpr i32 MAX_RESULT_CANDS = QHWR_MAX_RESULT_CANDS;
constexpr i32 MAX_RESULT_CHARS = QHWR_MAX_RESULT_CHARS;
constexpr u32 LANGMODEL_HEADER = QHWR_LANGMODEL_HEADER;
