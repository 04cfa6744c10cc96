// The handwriting engine's process state: the ink buffer, the writing area,
// the request and the main dictionary. The wrappers set it; the recognisers
// read it.
#pragma once
#include "core/ink.h"
#include "core/qhwr_types.h"
#include "core/types.h"

extern InkPoint* _pInkBuff;
extern i32 s_nPoints;
extern InkRect _rtWritingArea;
extern i32 _sizeRate;
// The height of the writing area that the writing being read stands for,
// in kAreaParts of an ink unit, for the length of one recognition call; 0
// outside one (see core/area_unit.h).
extern i64 _nWritingArea;
extern u32 _nEngineType;
extern QHWRAttribute _attribute;
extern const u8* _pMainDict;
extern u32 _nMainDictSize;  // bytes of the main block; lookups never read past it
extern i16 _bIsQDF;

// Mode word of the request being served; the post-processing reads it, also
// when the word recognisers call it.
extern u32 _nOrgRecMode;
// The wrapper's mode word, stored before each recognition.
extern u32 _zelRecogMode;
// The character being recognised, converted from the ink at the start of
// each call.
extern InkC _udInkC;

void zelSetRecogMode(u32 mode);
u32 zelGetRecogMode();
