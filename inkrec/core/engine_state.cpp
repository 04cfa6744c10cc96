// The engine's process state, with the values it has before the first
// QHWRInitialize.
#include "core/engine_state.h"

InkPoint* _pInkBuff = nullptr;
i32 s_nPoints = 0;
InkRect _rtWritingArea = {0, 0, 100, 100};
i32 _sizeRate = 40;
i64 _nWritingArea = 0;
u32 _nEngineType = QHWR_ENGINE_TAVIK;
QHWRAttribute _attribute = {};
const u8* _pMainDict = nullptr;
u32 _nMainDictSize = 0;
i16 _bIsQDF = 1;
u32 _nOrgRecMode = 0;
u32 _zelRecogMode = 0;
InkC _udInkC;

void zelSetRecogMode(u32 mode) { _zelRecogMode = mode; }
u32 zelGetRecogMode() { return _zelRecogMode; }
