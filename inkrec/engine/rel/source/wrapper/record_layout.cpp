// The byte layouts of the handwriting engine's records on the 32-bit device.
// The ink and the recognition context hold no pointers and are the same on
// every build; the API's parameter records are checked where pointers are 4
// bytes: on x86_64 they differ only in being built from 8-byte pointers.
#include <cstddef>
#include <cstdint>

#include "core/ink.h"
#include "core/rc_context.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

static_assert(offsetof(ZelInk, nPoints) == 2 && offsetof(ZelInk, strokeStart) == 4 && offsetof(ZelInk, points) == 204 &&
              sizeof(ZelInk) == 10204);
static_assert(offsetof(RCCONTEXT, nRecMode) == 4 && offsetof(RCCONTEXT, nMixMode) == 8 &&
              offsetof(RCCONTEXT, nEuroLang1) == 20 && offsetof(RCCONTEXT, nEuroLang2) == 24 &&
              sizeof(RCCONTEXT) == 28);

#if UINTPTR_MAX == UINT32_MAX
// Parameter 11's block from Java is this record as it stands: the 32-bit
// address, then the size.
static_assert(sizeof(QHWRWorkMemParam) == 8 && offsetof(QHWRWorkMemParam, size) == 4);
static_assert(sizeof(QHWRLogBufferParam) == 8 && offsetof(QHWRLogBufferParam, size) == 4);
static_assert(sizeof(QHWRAttribute) == 16 && offsetof(QHWRAttribute, nMode) == 8 &&
              offsetof(QHWRAttribute, pCands) == 12);
#endif
