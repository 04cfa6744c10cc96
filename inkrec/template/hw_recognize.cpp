// The template engine's entry: checks the request and hands it to the road
// of its kind.
#include "template/hw_recognize.h"

#include "template/hw_engine.h"
#include "template/hw_row.h"

i32 HWRecognize(const u16* ink, attrib* request, void* result) {
  if (request == nullptr || ink == nullptr || result == nullptr) return -1;
  // The count is a signed word: anything below 1 is refused.
  if (request->ram == nullptr || static_cast<i32>(request->nCand) < 1) return -1;
  if (request->kind == HW_KIND_ONE_CHAR) return HWRecognizeOne(ink, request, result);
  if (request->kind == HW_KIND_ROW) return HWRecognizeRow(ink, request, result);
  return -1;
}
