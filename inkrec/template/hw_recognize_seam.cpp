// The built-in template model is not in this build yet: an empty header with
// no version, so every recognition with it fails cleanly.
#include "template/hw_model.h"
#include "template/hw_recognize.h"

const u8 _HWModel[HW_MODEL_HEADER_BYTES] = {};
