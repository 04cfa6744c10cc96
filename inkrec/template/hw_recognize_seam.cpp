// The template character engine is not in this build yet: requests are checked
// and answered with no candidates, so the wrapper's whole road still runs.
#include "template/hw_model.h"
#include "template/hw_recognize.h"
#include "template/hw_row.h"

// An empty header: no version, so any recognition with it fails cleanly.
const u8 _HWModel[HW_MODEL_HEADER_BYTES] = {};

i32 HWRecognize(const u16* ink, attrib* request, void* result) {
  if (ink == nullptr || request == nullptr || result == nullptr) return -1;
  if (request->ram == nullptr || request->nCand < 1) return -1;
  if (request->kind == HW_KIND_ONE_CHAR) {
    u16* record = static_cast<u16*>(result);
    record[0] = static_cast<u16>(HW_KIND_ONE_CHAR);
    record[1] = 0;
    return 0;
  }
  if (request->kind == HW_KIND_ROW) return HWRecognizeRow(ink, request, result);
  return -1;
}
