// A small template model that recognises the shapes it was built from: a
// fixed pseudo-random projection to 16 bytes and one plain template per
// sample ink, carrying its code. Range row 0 (mode 0x1) enables them all.
#pragma once
#include <vector>

#include "core/types.h"
#include "hw_model_writer.h"

struct HWSample {
  std::vector<u16> ink;
  u16 code;
};

// The distance back-end the templates are stored for: plain values,
// segments of one dimension with the identity codebook, or 4-bit packed
// pairs whose nibble k stands for 16k + 8.
enum class HWBackEnd { kPlain, kSegmentQuantised, kFourBit };

// edit runs on the writer before the templates are added.
std::vector<u8> HWRecogniserModel(const std::vector<HWSample>& samples, void (*edit)(HWModelWriter&) = nullptr,
                                  HWBackEnd backEnd = HWBackEnd::kPlain);
